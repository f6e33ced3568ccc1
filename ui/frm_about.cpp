#include "frm_about.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <utility>

#include "ui/appearance.h"
#include "ui/centring.h"
#include "ui/shape.h"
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

QLabel* makeLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

void setTextColour(QWidget& widget, const QColor& colour)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, colour);
    widget.setPalette(colours);
}

const QColor kTitleColour = colorFromBgr(0x000000C0);
const QColor kVersionColour = colorFromBgr(0x00C00000);

// The program icon's own size: the picture box sizes itself to it.
constexpr QSize kPictureSize(32, 32);

struct LineShape {
    double x1, y1, x2, y2;
    unsigned int bgr;
    int width;
};

// Listed by index; a later line lies over an earlier one, so in the middle
// rule the grey line covers the upper half of the wide white one. Each rule
// is engraved: its white line lies directly above its grey one.
constexpr LineShape kLines[] = {
    {360, 3120, 5520, 3120, 0x00FFFFFF, 2}, {360, 3120, 5520, 3120, 0x00808080, 1},
    {360, 4200, 5520, 4200, 0x00808080, 1}, {360, 4188, 5520, 4188, 0x00FFFFFF, 1},
    {360, 960, 5520, 960, 0x00808080, 1},   {360, 945, 5520, 945, 0x00FFFFFF, 1},
};

}  // namespace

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
    // The icon on its light grey ground, at the picture's own 32 x 32.
    Picture1 = new PictureBox(programIcon(), colorFromBgr(0x00C0C0C0), this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(QRect(QPoint(px(480), px(360)), kPictureSize));

    lblTitle = makeLabel("lblTitle", this);
    lblTitle->setFont(timesNewRomanFont(22.8));
    lblTitle->setGeometry(twipsRect(960, 240, 2292, 588));

    lblVersion = makeLabel("lblVersion", this);
    lblVersion->setGeometry(twipsRect(3480, 600, 1092, 228));

    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        const LineShape& shape = kLines[i];
        Line1[i] = ShapeWidget::rule(this, QStringLiteral("Line1_%1").arg(i), {shape.x1, shape.y1},
                                     {shape.x2, shape.y2}, shape.width, colorFromBgr(shape.bgr));
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(2280, 4320, 1164, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::onCmdOKClicked);

    applyColours();
    // The desktop's colours may change while the box is open.
    watchAppearance(*this, [this] { applyColours(); });
    onLoad();
    watchFrameExtent(*this, [this] { centreOnScreen(*this); });
}

void frmAbout::applyColours()
{
    // The face follows the desktop's palette as it is now, not as it was
    // when the box opened.
    QPalette face = QApplication::palette(this);
    const QColor window = face.color(QPalette::Window);
    // A white line only shows on a face darker than white; a face of nearly
    // white, as many light themes have, is shaded a little for it, but never
    // so far that the red title falls below the text contrast on it.
    if (window.lightness() > 224) {
        int shade = 112;
        while (shade > 101 && contrastRatio(kTitleColour, window.darker(shade)) < kTextContrast)
            --shade;
        face.setColor(QPalette::Window, window.darker(shade));
    }
    setPalette(face);
    // A settings tool may have given every widget the new palette as its
    // own; the box's controls inherit the face again, as at start.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->setPalette(QPalette());
    // The title and the version keep their colours where they read on the
    // face; on a dark face they take the theme's own text colour.
    const QColor faceColour = face.color(QPalette::Window);
    const QColor faceText = face.color(QPalette::WindowText);
    setTextColour(*lblTitle, readableColor(kTitleColour, faceColour, faceText));
    setTextColour(*lblVersion, readableColor(kVersionColour, faceColour, faceText));
    // On a light face the rules are engraved as drawn; on a dark one a grey
    // line would all but vanish, so each line is drawn where it stands out.
    const bool darkFace = faceColour.lightness() < 128;
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        const QColor drawn = colorFromBgr(kLines[i].bgr);
        Line1[i]->setColor(darkFace ? readableColor(drawn, faceColour, faceText) : drawn);
    }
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
