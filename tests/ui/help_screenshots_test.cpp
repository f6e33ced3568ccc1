#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ui/frm_about.h"
#include "ui/frm_rules.h"
#include "ui/twips.h"
#include "screenshot_harness.h"
#include "tests/support/wait_for_paint.h"

// Pictures of the How To Play window and the About box as an X server shows
// them, at scale 1 and 2, each taken on the test's own Xvfb
// (screenshot_harness.h).

namespace quillow {
namespace {

// Saves the window's client area and the whole screen once the modal window
// is up and has painted itself on the server, then closes it.
void saveWhenModalOpens(const QString& dir, const QString& name)
{
    QTimer::singleShot(0, [dir, name] {
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr) << name.toStdString();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(testing::repaintAndWait(window)) << name.toStdString();
        EXPECT_TRUE(window->grab().save(dir + "/" + name + ".png"));
        EXPECT_TRUE(window->screen()->grabWindow(0).save(dir + "/" + name + "-screen.png"));
        window->close();
    });
}

void takeScreenshots(const QString& dir)
{
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    QWidget owner;
    saveWhenModalOpens(dir, "rules@" + scale + "x");
    showRules(&owner);
    saveWhenModalOpens(dir, "about@" + scale + "x");
    showAbout(&owner);
}

int countPixels(const QImage& image, const std::function<bool(QRgb)>& wanted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += wanted(image.pixel(x, y)) ? 1 : 0;
    return count;
}

TEST(HelpScreenshots, savesBothWindowsAtScaleOneAndTwoOnOwnXvfb)
{
    testing::screenshotsAtScales("help", {1, 2}, takeScreenshots, [](const QString& dir, int scale) {
        const QString suffix = QString("@%1x").arg(scale);
        // With no window manager on the server there is no frame, so the
        // client area is the whole 7000 x 5000 twips.
        const QImage rules = testing::loadScreenshot(dir + "/rules" + suffix + ".png");
        EXPECT_EQ(rules.size(), QSize(px(7000), px(5000)) * scale);
        EXPECT_EQ(rules.pixel(rules.width() - 1, rules.height() - 1), qRgb(0, 0, 128));
        EXPECT_GT(countPixels(rules, [](QRgb c) { return c == qRgb(255, 255, 255); }), 500 * scale * scale);

        const QImage about = testing::loadScreenshot(dir + "/about" + suffix + ".png");
        EXPECT_EQ(about.size(), QSize(383, 324) * scale);
        const auto darkRed = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 60 && qBlue(c) < 60; };
        EXPECT_GT(countPixels(about, darkRed), 100 * scale * scale) << "the red title";
        // The upper and lower rules, white above grey, each line `scale`
        // device rows; the picture's 32 x 32 light grey ground at (32, 24).
        const struct {
            int row;
            QRgb colour;
        } engraved[] = {{63, qRgb(255, 255, 255)},
                        {64, qRgb(128, 128, 128)},
                        {279, qRgb(255, 255, 255)},
                        {280, qRgb(128, 128, 128)}};
        for (const auto& rule : engraved)
            for (int y = rule.row * scale; y < (rule.row + 1) * scale; ++y)
                EXPECT_EQ(about.pixel(200 * scale, y), rule.colour) << "device row " << y << suffix.toStdString();
        const QRgb lightGrey = qRgb(192, 192, 192);
        EXPECT_EQ(about.pixel(32 * scale, 24 * scale), lightGrey) << suffix.toStdString();
        EXPECT_EQ(about.pixel(64 * scale - 1, 56 * scale - 1), lightGrey) << suffix.toStdString();
        EXPECT_NE(about.pixel(32 * scale - 1, 24 * scale), lightGrey) << suffix.toStdString();
        EXPECT_NE(about.pixel(32 * scale, 56 * scale), lightGrey) << suffix.toStdString();
    });
}

}  // namespace
}  // namespace quillow
