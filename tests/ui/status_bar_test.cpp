#include <gtest/gtest.h>

#include <QDateTime>
#include <QWidget>

#include "ui/status_bar.h"
#include "ui/twips.h"

using namespace quillow;

namespace {

TEST(StatusBarClock, WakesOnceAMinuteJustAfterTheMinuteTurns)
{
    QWidget window;
    StatusBar bar(&window);
    const QDateTime now = QDateTime::currentDateTime();
    const QTimer& clock = bar.clockTimer();
    ASSERT_TRUE(clock.isActive());
    // A repeating one-second timer wakes the program sixty times a minute.
    EXPECT_TRUE(clock.isSingleShot());
    const int remaining = clock.remainingTime();
    EXPECT_GT(remaining, 0);
    EXPECT_LE(remaining, 60 * 1000 + 20);
    // Aimed at the next minute, not a minute from now.
    const QDateTime wake = now.addMSecs(remaining);
    const int intoMinute = wake.time().second() * 1000 + wake.time().msec();
    EXPECT_TRUE(intoMinute < 500 || intoMinute > 59500) << "wakes " << intoMinute << " ms into a minute";
}

TEST(StatusBarClock, ShowsTheTimeInHoursAndMinutes)
{
    QWidget window;
    StatusBar bar(&window);
    const QString time = bar.panelText(8);
    EXPECT_FALSE(time.isEmpty());
    // Seconds would make a minute's refresh show a stale time.
    EXPECT_EQ(time.count(':'), 1) << time.toStdString();
}

TEST(StatusBarPanels, ReservedTextsKeepAFitPanelAtOneWidth)
{
    QWidget window;
    StatusBar bar(&window);
    bar.setGeometry(0, 0, px(8628), px(312));
    bar.reservePanelWidth(1, {"Beginner", "Advanced"});
    bar.setPanelText(1, "Advanced");
    const double advanced = bar.panelWidthTwips(1);
    const double spring = bar.panelWidthTwips(2);
    bar.setPanelText(1, "Beginner");
    EXPECT_DOUBLE_EQ(bar.panelWidthTwips(1), advanced);
    EXPECT_DOUBLE_EQ(bar.panelWidthTwips(2), spring);
    EXPECT_GE(advanced, 850);
    // A text wider than the reserved ones still widens the panel.
    bar.setPanelText(1, "A much longer level name");
    EXPECT_GT(bar.panelWidthTwips(1), advanced);
}

}  // namespace
