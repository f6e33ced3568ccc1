#include "frm_rules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>

#include "ui/appearance.h"
#include "ui/centring.h"
#include "ui/twips.h"

namespace quillow {

namespace {

// A printed line as accessibility reads it: a label over the line that
// paints nothing, as the window paints the text itself, so that the
// accessible tree and a screen reader's review hold the rules.
class RulesLine : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

const std::array<QString, 18>& frmRules::lines()
{
    // The wording is the game's own, "If your right" and "before your hung!"
    // included.
    static const std::array<QString, 18> text = {
        QString(),
        QStringLiteral(" Quillow is easy to play, but you have to have a good memory"),
        QStringLiteral(" to become an expert."),
        QString(),
        QStringLiteral(" You can select either Beginner or Advanced level of play."),
        QString(),
        QStringLiteral(" There are nine word categories:"),
        QStringLiteral(" Animals, Food, Holidays, Home, Leisure, Seasons,"),
        QStringLiteral(" Sports, Weather, and Misc"),
        QString(),
        QStringLiteral(" The object of the game is to guess the word before you get hung."),
        QStringLiteral(" At the beginning of play you select the letter you want to guess."),
        QString(),
        QStringLiteral(" If your right the letter is displayed, but if you are wrong?"),
        QString(),
        QStringLiteral(" See if you can guess the word before your hung!"),
        QString(),
        QStringLiteral(" This is a game that interests people of all ages."),
    };
    return text;
}

frmRules::frmRules(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmRules"));
    setWindowTitle(QStringLiteral("Playing the game"));
    setWindowIcon(programIcon());
    // The window takes no keys of its own, so a screen reader tells the
    // player how to leave it as it opens. Orca reads a dialog's labels
    // instead of its description when it has any, so the same text also
    // lies, unpainted, over the blank first line, where it is read first.
    setAccessibleDescription(closeHint());
    setFont(systemFont(9.6));

    QPalette colours = palette();
    colours.setColor(QPalette::Window, colorFromBgr(0x00800000));
    colours.setColor(QPalette::WindowText, colorFromBgr(0x00FFFFFF));
    setPalette(colours);
    setAutoFillBackground(true);

    fitOuterSizeAndCentre();
    watchFrameExtent(*this, [this] { fitOuterSizeAndCentre(); });

    const QFontMetrics metrics(font());
    auto* hint = new RulesLine(closeHint(), this);
    hint->setObjectName(QStringLiteral("closeHint"));
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setGeometry(0, 0, metrics.horizontalAdvance(closeHint()), metrics.height());
    int top = 0;
    for (const QString& line : lines()) {
        if (!line.isEmpty()) {
            auto* label = new RulesLine(line.trimmed(), this);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setGeometry(0, top, metrics.horizontalAdvance(line), metrics.height());
        }
        top += metrics.height();
    }
}

QString frmRules::closeHint()
{
    return QStringLiteral("Close this window with Alt+F4.");
}

void frmRules::fitOuterSizeAndCentre()
{
    const FrameExtent frame = frameExtent(*this);
    setFixedSize(px(kOuterWidth) - frame.width, px(kOuterHeight) - frame.height);
    centreOnScreen(*this);
}

void frmRules::paintEvent(QPaintEvent*)
{
    // Every paint starts again at the top-left corner, so a repaint of any
    // part draws the same text at the same places.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int top = 0;
    for (const QString& line : lines()) {
        if (!line.isEmpty())
            painter.drawText(QPoint(0, top + metrics.ascent()), line);
        top += metrics.height();
    }
}

void frmRules::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void showRules(QWidget* owner)
{
    frmRules rules(owner);
    rules.setWindowModality(Qt::ApplicationModal);
    rules.exec();
}

}  // namespace quillow
