#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTest>

#include "main_window_harness.h"
#include "tests/support/own_xvfb.h"
#include "tests/support/wait_for_paint.h"
#include "ui/twips.h"

// Pictures of the main window as an X server shows it, at scale 1, 2 and 3.
// The test starts its own Xvfb, runs this executable again on it (with
// QUILLOW_MAIN_SCREENSHOT_DIR set, which makes the same test take the
// picture instead), checks the pictures and stops its server.

namespace quillow {
namespace {

constexpr const char* kShotDirVariable = "QUILLOW_MAIN_SCREENSHOT_DIR";

// A game in progress: LLAMA with L found and two wrong letters.
void takeScreenshot(const QString& dir)
{
    testing::MainWindowHarness h;
    h.settings("[Category]\nFile= 1\n[Settings]\nPlaySound= 0\n");
    h.words("animals", {{1, "LLAMA"}});
    ASSERT_TRUE(h.start());
    h.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
    h.press("LQZ");
    ASSERT_EQ(h.places(), "LL___..........") << "L found";
    ASSERT_EQ(h.partsShown(), 2) << "Q and Z wrong";
    ASSERT_TRUE(testing::RepaintAndWait(h.window.get()));
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    EXPECT_TRUE(h.window->grab().save(dir + "/main@" + scale + "x.png"));
    EXPECT_TRUE(h.window->clientArea()->grab().save(dir + "/client@" + scale + "x.png"));
}

QImage load(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

TEST(MainScreenshots, ClientAreaKeepsItsSizeAndDrawingAtEveryScale)
{
    const QString shotDir = qEnvironmentVariable(kShotDirVariable);
    if (!shotDir.isEmpty()) {
        takeScreenshot(shotDir);
        return;
    }

    testing::OwnXvfb server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const QString dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screenshots/main");
    ASSERT_TRUE(QDir().mkpath(dir));

    for (int scale : {1, 2, 3}) {
        QString output;
        ASSERT_EQ(testing::RerunOnDisplay(server.display(), scale, kShotDirVariable, dir,
                                          "MainScreenshots.ClientAreaKeepsItsSizeAndDrawingAtEveryScale", output),
                  0)
            << "scale " << scale << "\n"
            << output.toStdString();

        const QImage client = load(dir + QString("/client@%1x.png").arg(scale));
        ASSERT_EQ(client.size(), QSize(px(8628), px(5736)) * scale) << "scale " << scale;
        // The green board, the blue gallows post and a black figure line,
        // each at its place in device pixels.
        EXPECT_EQ(client.pixel(px(8000) * scale, px(3000) * scale), qRgb(0, 128, 0));
        EXPECT_EQ(client.pixel(px(1441) * scale, px(2500) * scale), qRgb(0, 0, 192));
        EXPECT_EQ(client.pixel(px(2881) * scale, px(2500) * scale), qRgb(0, 0, 0));
        // Sharp edges: at every scale the post's edge goes from blue to green
        // within a device pixel or two, not over a blurred ramp.
        const int y = px(2500) * scale;
        int ramp = 0;
        for (int x = px(1441 - 150) * scale; x < px(1441) * scale; ++x) {
            const QRgb c = client.pixel(x, y);
            ramp += (c != qRgb(0, 128, 0) && c != qRgb(0, 0, 192)) ? 1 : 0;
        }
        EXPECT_LE(ramp, 2) << "scale " << scale;
        // The toolbar's pictures are drawn (by Qt's SVG icon engine, a
        // plugin): the apple of Food alone gives hundreds of red pixels.
        int red = 0;
        for (int yy = 0; yy < 44 * scale; ++yy)
            for (int x = 0; x < client.width(); ++x) {
                const QRgb c = client.pixel(x, yy);
                red += (qRed(c) > 178 && qGreen(c) < 90 && qBlue(c) < 90) ? 1 : 0;
            }
        EXPECT_GT(red, 150 * scale * scale) << "scale " << scale;
    }
}

}  // namespace
}  // namespace quillow
