#include "status_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QStyleOption>

#include "appearance.h"
#include "twips.h"

namespace quillow {

namespace {

enum class Sizing { Fit, Spring };

struct PanelSpec {
    Sizing sizing;
    double minimumTwips;
    Qt::Alignment alignment;
    const char* text;
};

constexpr std::array<PanelSpec, StatusBar::kPanelCount> kPanels = {{
    {Sizing::Fit, 850, Qt::AlignCenter, ""},
    {Sizing::Spring, 1400, Qt::AlignCenter, ""},
    {Sizing::Spring, 641, Qt::AlignRight | Qt::AlignVCenter, "Games"},
    {Sizing::Fit, 500, Qt::AlignLeft | Qt::AlignVCenter, ""},
    {Sizing::Spring, 641, Qt::AlignRight | Qt::AlignVCenter, "Wins"},
    {Sizing::Fit, 500, Qt::AlignLeft | Qt::AlignVCenter, ""},
    {Sizing::Spring, 1085, Qt::AlignCenter, ""},
    {Sizing::Spring, 1035, Qt::AlignCenter, ""},
}};

// The corner at the right end of the bar that no panel takes.
constexpr double kCornerTwips = 322;
// Room a panel needs beside its text for its inset border and padding.
constexpr double kTextPaddingPx = 14;
// The clock fires this long after the minute turns, so that it never finds
// the old minute still current.
constexpr int kClockLateMs = 20;

// A plain widget reads as a container to accessibility; screen readers look
// for the status-bar role when asked to read the status bar.
QAccessibleInterface* statusBarAccessible(const QString&, QObject* object)
{
    if (auto* bar = qobject_cast<StatusBar*>(object))
        return new QAccessibleWidget(bar, QAccessible::StatusBar);
    return nullptr;
}

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(statusBarAccessible), true);
    (void)factoryInstalled;
    setObjectName("sbStatusBar");
    // The standard control's look: the window colour and window text of the
    // system, not the board's green it lies on.
    setPalette(systemPalette());
    setAutoFillBackground(true);
    // The standard dialog font, in regular weight.
    QFont font = msSansSerifFont(8.25);
    font.setBold(false);
    setFont(font);
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kPanels[static_cast<std::size_t>(i)].text), this);
        label->setObjectName(QStringLiteral("sbStatusBar_%1").arg(i + 1));
        label->setAlignment(kPanels[static_cast<std::size_t>(i)].alignment);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setIndent(3);
        m_panels[static_cast<std::size_t>(i)] = label;
    }
    m_clock.setSingleShot(true);
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, &StatusBar::refreshClock);
    refreshClock();
}

void StatusBar::reservePanelWidth(int panel, const QStringList& texts)
{
    m_reserved.at(static_cast<std::size_t>(panel - 1)) = texts;
    layoutPanels();
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    this->panel(panel)->setText(text);
    layoutPanels();
}

QString StatusBar::panelText(int panel) const
{
    return this->panel(panel)->text();
}

double StatusBar::panelWidthTwips(int panel) const
{
    return m_widths.at(static_cast<std::size_t>(panel - 1));
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    layoutPanels();
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, width(), 0);
}

void StatusBar::layoutPanels()
{
    double fixed = 0;
    double springMinimum = 0;
    int springs = 0;
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        if (kPanels[i].sizing == Sizing::Fit) {
            const QFontMetrics metrics = m_panels[i]->fontMetrics();
            int textPx = metrics.horizontalAdvance(m_panels[i]->text());
            for (const QString& reserved : m_reserved[i])
                textPx = std::max(textPx, metrics.horizontalAdvance(reserved));
            m_widths[i] = std::max(kPanels[i].minimumTwips, twips(textPx + kTextPaddingPx));
            fixed += m_widths[i];
        } else {
            springMinimum += kPanels[i].minimumTwips;
            ++springs;
        }
    }
    const double extra = std::max(0.0, (twips(width()) - kCornerTwips - fixed - springMinimum) / springs);
    double left = 0;
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        if (kPanels[i].sizing == Sizing::Spring)
            m_widths[i] = kPanels[i].minimumTwips + extra;
        const int x = px(left);
        m_panels[i]->setGeometry(x + 1, 2, px(left + m_widths[i]) - x - 2, height() - 3);
        left += m_widths[i];
    }
}

void StatusBar::refreshClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    // Hours and minutes only, in the user's own order and clock.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss")).remove(QStringLiteral(".ss"));
    const QString time = locale.toString(now.time(), format);
    if (panelText(kDatePanel) != date)
        setPanelText(kDatePanel, date);
    if (panelText(kTimePanel) != time)
        setPanelText(kTimePanel, time);
    aimClock();
}

void StatusBar::aimClock()
{
    // Aimed afresh from the wall clock at every wake-up: the timer itself
    // runs on a steady clock, which a change of the system time or a suspend
    // leaves behind.
    const QTime now = QTime::currentTime();
    const int intoMinute = now.second() * 1000 + now.msec();
    m_clock.start(60 * 1000 - intoMinute + kClockLateMs);
}

}  // namespace quillow
