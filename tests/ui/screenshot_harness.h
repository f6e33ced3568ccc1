#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>

#include "tests/support/own_xvfb.h"

namespace quillow::testing {

// Set in the run of a test on its own Xvfb: the folder its pictures go to.
inline constexpr const char* kScreenshotDirVariable = "QUILLOW_SCREENSHOT_DIR";

// Plays both parts of the running test's check of pictures as an X server
// shows them. Run again on the test's own server, this executable finds the
// folder in kScreenshotDirVariable and `take(dir)` saves the pictures there.
// Otherwise it starts its own Xvfb, makes the folder "../screenshots/NAME"
// beside the executable, runs the running test again on the server once for
// each of `scales` (as QT_SCALE_FACTOR), calls `check(dir, scale)` after each
// run, and stops its server. A server that does not start, a run that fails
// or a fatal failure in `check` ends the test there.
inline void screenshotsAtScales(const QString& name, std::initializer_list<int> scales,
                                const std::function<void(const QString& dir)>& take,
                                const std::function<void(const QString& dir, int scale)>& check)
{
    const QString shotDir = qEnvironmentVariable(kScreenshotDirVariable);
    if (!shotDir.isEmpty()) {
        take(shotDir);
        return;
    }

    OwnXvfb server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const QString dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screenshots/" + name);
    ASSERT_TRUE(QDir().mkpath(dir));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString testName = QString::fromUtf8(test->test_suite_name()) + "." + QString::fromUtf8(test->name());

    for (const int scale : scales) {
        QString output;
        ASSERT_EQ(rerunOnDisplay(server.display(), scale, kScreenshotDirVariable, dir, testName, output), 0)
            << "scale " << scale << "\n"
            << output.toStdString();
        check(dir, scale);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A saved picture, as 32-bit RGB whatever format it was saved in.
inline QImage loadScreenshot(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

}  // namespace quillow::testing
