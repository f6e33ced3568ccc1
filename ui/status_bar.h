#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>

namespace quillow {

// The window's status bar: eight panels numbered from 1 at the left. Text
// panels show what the program writes; panel 7 keeps today's date and
// panel 8 the time of day current by themselves. Panels sized to their
// contents are as wide as their text needs but never below their minimum;
// the spring panels share what width is left, each getting the same extra
// width on top of its minimum. The bar keeps the system's own colours
// whatever its parent's, and reads as a status bar to accessibility.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelCount = 8;
    // The panels that keep the date and the time of day.
    static constexpr int kDatePanel = 7;
    static constexpr int kTimePanel = 8;

    explicit StatusBar(QWidget* parent);

    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    QLabel* panel(int panel) const { return m_panels.at(static_cast<std::size_t>(panel - 1)); }

    // Makes a panel sized to its contents at least as wide as the widest of
    // `texts` needs, so that it keeps one width while its text changes among
    // them. Spring panels ignore it.
    void reservePanelWidth(int panel, const QStringList& texts);

    // The width of panel `panel` in twips, as laid out now.
    double panelWidthTwips(int panel) const;

    // The single-shot timer that refreshes the date and time panels. It is
    // aimed at the next change of the minute each time it fires, so it wakes
    // the program once a minute and follows a change of the system clock
    // within a minute.
    const QTimer& clockTimer() const { return m_clock; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutPanels();
    void refreshClock();
    void aimClock();

    std::array<QLabel*, kPanelCount> m_panels{};
    std::array<double, kPanelCount> m_widths{};  // twips
    std::array<QStringList, kPanelCount> m_reserved{};
    QTimer m_clock;
};

}  // namespace quillow
