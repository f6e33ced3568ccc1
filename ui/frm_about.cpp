#include "frm_about.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "ui/appearance.h"
#include "ui/centring.h"
#include "ui/twips.h"
#include "ui/version.h"

namespace quillow {

namespace {

// The standard dialog font: the dialog face in regular weight.
QFont dialogFont()
{
    QFont font = msSansSerifFont(8.25);
    font.setBold(false);
    return font;
}

QLabel* makeLabel(const char* name, QColor colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

}  // namespace

LineControl::LineControl(double x1, double y1, double x2, double y2, QColor borderColor, int borderWidth,
                         QWidget* parent)
    : QWidget(parent), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_borderColor(borderColor), m_borderWidth(borderWidth)
{
    const int left = px(std::min(x1, x2));
    const int top = px(std::min(y1, y2));
    const int right = px(std::max(x1, x2));
    const int bottom = px(std::max(y1, y2));
    setGeometry(left, top, std::max(right - left, borderWidth), std::max(bottom - top, borderWidth));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::paintEvent(QPaintEvent*)
{
    // Drawn in logical pixels without antialiasing, so a line keeps its
    // full colour and whole-pixel width at any device-pixel ratio.
    QPainter painter(this);
    QPen pen(m_borderColor, m_borderWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double half = m_borderWidth / 2.0;
    const QPointF from(px(m_x1) - x() + (m_x1 == m_x2 ? half : 0.0), px(m_y1) - y() + (m_y1 == m_y2 ? half : 0.0));
    const QPointF to(px(m_x2) - x() + (m_x1 == m_x2 ? half : 0.0), px(m_y2) - y() + (m_y1 == m_y2 ? half : 0.0));
    painter.drawLine(from, to);
}

PictureBox::PictureBox(QIcon picture, QColor background, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture)), m_background(background)
{
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), m_background);
    m_picture.paint(&painter, rect());
}

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(programIcon());
    setFont(dialogFont());
    setFixedSize(px(5748), px(4860));
    const QColor titleColour = colorFromBgr(0x000000C0);
    const QColor versionColour = colorFromBgr(0x00C00000);
    // A white line only shows on a face darker than white; a face of nearly
    // white, as many light themes have, is shaded a little for it, but never
    // so far that the red title falls below the text contrast on it.
    QPalette face = palette();
    const QColor window = face.color(QPalette::Window);
    if (window.lightness() > 224) {
        int shade = 112;
        while (shade > 101 && contrastRatio(titleColour, window.darker(shade)) < kTextContrast)
            --shade;
        face.setColor(QPalette::Window, window.darker(shade));
        setPalette(face);
    }
    // The title and the version keep their colours where they read on the
    // face; on a dark face they take the theme's own text colour.
    const QColor faceColour = palette().color(QPalette::Window);
    const QColor faceText = palette().color(QPalette::WindowText);

    // The icon's rounded corners show the box's own face, not a square.
    Picture1 = new PictureBox(programIcon(), Qt::transparent, this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(480, 360, 384, 384));

    lblTitle = makeLabel("lblTitle", readableColor(titleColour, faceColour, faceText), this);
    lblTitle->setFont(timesNewRomanFont(22.8));
    lblTitle->setGeometry(twipsRect(960, 240, 2292, 588));

    lblVersion = makeLabel("lblVersion", readableColor(versionColour, faceColour, faceText), this);
    lblVersion->setGeometry(twipsRect(3480, 600, 1092, 228));

    // Listed by index; a later line lies over an earlier one, so in the
    // middle rule the grey line shows above the lower half of the wide
    // white one. Each rule is etched: its grey line lies directly above its
    // white one, so the white lines of the upper and lower rules sit one
    // pixel (15 twips) below their grey ones.
    struct LineShape {
        double x1, y1, x2, y2;
        unsigned int bgr;
        int width;
    };
    constexpr LineShape lines[] = {
        {360, 3120, 5520, 3120, 0x00FFFFFF, 2}, {360, 3120, 5520, 3120, 0x00808080, 1},
        {360, 4200, 5520, 4200, 0x00808080, 1}, {360, 4215, 5520, 4215, 0x00FFFFFF, 1},
        {360, 960, 5520, 960, 0x00808080, 1},   {360, 975, 5520, 975, 0x00FFFFFF, 1},
    };
    // On a light face the rules are etched as drawn; on a dark one a grey
    // line would all but vanish, so each line is drawn where it stands out.
    const bool darkFace = faceColour.lightness() < 128;
    for (int i = 0; i < 6; ++i) {
        const LineShape& shape = lines[i];
        const QColor colour =
            darkFace ? readableColor(colorFromBgr(shape.bgr), faceColour, faceText) : colorFromBgr(shape.bgr);
        auto* line = new LineControl(shape.x1, shape.y1, shape.x2, shape.y2, colour, shape.width, this);
        line->setObjectName(QStringLiteral("Line1_%1").arg(i));
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(2280, 4320, 1164, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::onCmdOKClicked);

    onLoad();
    watchFrameExtent(*this, [this] { centreOnScreen(*this); });
}

void frmAbout::onLoad()
{
    centreOnScreen(*this);
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    lblTitle->setText(QStringLiteral("Quillow"));
    // What the box says, for a screen reader as it opens: the focus goes to
    // OK, whose description it reads with it, whether or not it presents the
    // box's own labels.
    const QString text = lblTitle->text() + QStringLiteral(", ") + lblVersion->text();
    setAccessibleDescription(text);
    cmdOK->setAccessibleDescription(text);
}

void frmAbout::onCmdOKClicked()
{
    accept();
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Esc presses OK, as Enter does, instead of the dialog's own reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void showAbout(QWidget* owner)
{
    frmAbout about(owner);
    about.exec();
}

}  // namespace quillow
