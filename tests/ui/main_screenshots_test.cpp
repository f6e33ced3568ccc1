#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTextStream>

#include "main_window_harness.h"
#include "screenshot_harness.h"
#include "tests/support/wait_for_paint.h"
#include "ui/twips.h"

// Pictures of the main window as an X server shows it, at scale 1, 2 and 3,
// each taken on the test's own Xvfb (screenshot_harness.h).

namespace quillow {
namespace {

const QRgb kBoardGreen = qRgb(0, 128, 0);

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
    ASSERT_TRUE(testing::repaintAndWait(h.window.get()));
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    EXPECT_TRUE(h.window->grab().save(dir + "/main@" + scale + "x.png"));
    EXPECT_TRUE(h.window->clientArea()->grab().save(dir + "/client@" + scale + "x.png"));
}

TEST(MainScreenshots, ClientAreaKeepsItsSizeAndDrawingAtEveryScale)
{
    testing::screenshotsAtScales("main", {1, 2, 3}, takeScreenshot, [](const QString& dir, int scale) {
        const QImage client = testing::loadScreenshot(dir + QString("/client@%1x.png").arg(scale));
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
    });
}

// Pops `menu` up, saves its picture as NAME@Sx.png and, in NAME@Sx.txt, one
// line per item: whether it is checked, then its rectangle in logical pixels.
void saveMenu(QMenu* menu, const QString& dir, const QString& name, const QString& scale)
{
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::qWait(100);
    EXPECT_TRUE(menu->grab().save(dir + "/" + name + "@" + scale + "x.png"));
    QFile file(dir + "/" + name + "@" + scale + "x.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&file);
    for (QAction* action : menu->actions()) {
        const QRect r = menu->actionGeometry(action);
        out << (action->isChecked() ? 1 : 0) << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height()
            << '\n';
    }
    menu->hide();
}

// The bars at both levels, the three checkable menus, and a word row with a
// Q, a J and a comma showing.
void takeLookScreenshots(const QString& dir)
{
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    testing::MainWindowHarness h;
    h.settings("[Category]\nFile= 1\n[Settings]\nPlaySound= 0\n");
    h.words("animals", {{1, "QUAY, JIG"}});
    ASSERT_TRUE(h.start());
    h.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
    h.press("QJ");
    QTest::qWait(300);
    EXPECT_TRUE(h.window->clientArea()->grab().save(dir + "/advanced@" + scale + "x.png"));
    h.notices.answers = {IDYES};
    h.window->mnuBeginner_Click();
    ASSERT_EQ(h.panel(1), "Beginner");
    h.press("QJ");
    QTest::qWait(300);
    EXPECT_TRUE(h.window->clientArea()->grab().save(dir + "/beginner@" + scale + "x.png"));

    // The board before and after Tab moves the keyboard focus from A to B.
    h.window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(h.window.get()));
    h.letter(0)->setFocus(Qt::OtherFocusReason);
    QTest::qWait(100);
    EXPECT_TRUE(h.window->clientArea()->grab().save(dir + "/focus-none@" + scale + "x.png"));
    QTest::keyClick(h.letter(0), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), h.letter(1));
    QTest::qWait(100);
    EXPECT_TRUE(h.window->clientArea()->grab().save(dir + "/focus-tab@" + scale + "x.png"));

    saveMenu(h.window->findChild<QMenu*>("mnuSelectGame"), dir, "menu-select", scale);
    saveMenu(h.window->findChild<QMenu*>("mnuLevel"), dir, "menu-level", scale);
    saveMenu(h.window->findChild<QMenu*>("mnuSound"), dir, "menu-sound", scale);
}

struct MenuRow {
    bool checked;
    QRect rect;
};

std::vector<MenuRow> loadMenuRows(const QString& path)
{
    std::vector<MenuRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    while (!file.atEnd()) {
        const QStringList v = QString::fromLatin1(file.readLine()).split(' ', Qt::SkipEmptyParts);
        if (v.size() == 5)
            rows.push_back(
                {v[0].toInt() == 1, QRect(v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].trimmed().toInt())});
    }
    return rows;
}

// Device pixels of letters and lines on the green board: black ink,
// antialiased into the green.
bool isInk(QRgb c)
{
    return qGreen(c) < 96 && qRed(c) < 64 && qBlue(c) < 64;
}

int inkInRow(const QImage& image, int y, int left, int right)
{
    int n = 0;
    for (int x = left; x < right; ++x)
        n += isInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}

TEST(MainScreenshots, StandardBarsMenuMarksAndClearWordRowAtEveryScale)
{
    testing::screenshotsAtScales("look", {1, 2, 3}, takeLookScreenshots, [](const QString& dir, int scale) {
        const auto shot = [&](const char* name) {
            return testing::loadScreenshot(dir + QString("/%1@%2x.png").arg(name).arg(scale));
        };
        const QImage advanced = shot("advanced");
        const QImage beginner = shot("beginner");
        ASSERT_EQ(advanced.size(), QSize(px(8628), px(5736)) * scale) << "scale " << scale;
        ASSERT_EQ(beginner.size(), advanced.size()) << "scale " << scale;

        // The toolbar and the status bar are drawn in the system's colours:
        // not one pixel of either is the board's green.
        const int toolBarBottom = px(732) * scale;
        const int statusTop = (px(5736) - px(312)) * scale;
        int green = 0;
        for (int y = 0; y < advanced.height(); ++y) {
            if (y >= toolBarBottom && y < statusTop)
                continue;
            for (int x = 0; x < advanced.width(); ++x)
                green += advanced.pixel(x, y) == kBoardGreen ? 1 : 0;
        }
        EXPECT_EQ(green, 0) << "board-green pixels in the toolbar or status bar, scale " << scale;
        EXPECT_EQ(advanced.pixel(px(8000) * scale, px(3000) * scale), kBoardGreen) << "the board, scale " << scale;

        // Panel 1 keeps its width when the level changes: everything right
        // of it up to the date panel is the same, pixel for pixel.
        const int panel1End = px(1100) * scale;
        const int datePanel = px(852 + 1724 + 965 + 516 + 965 + 516) * scale;
        int moved = 0;
        for (int y = statusTop; y < advanced.height(); ++y)
            for (int x = panel1End; x < datePanel; ++x)
                moved += advanced.pixel(x, y) != beginner.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(moved, 0) << "status-bar pixels that moved with the level, scale " << scale;
        // The level panel itself did change.
        int changed = 0;
        for (int y = statusTop; y < advanced.height(); ++y)
            for (int x = 0; x < panel1End; ++x)
                changed += advanced.pixel(x, y) != beginner.pixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 0) << "panel 1 shows the same text at both levels, scale " << scale;

        // The word row: Q, J and the comma stay above the underlines, with at
        // least one logical pixel of board between. The top of the
        // underlines is found in the place of the still hidden U.
        const int underlineLeft = px(1681 + 360) * scale;
        const int underlineRight = px(1921 + 360) * scale;
        int underlineTop = -1;
        for (int y = px(4080) * scale; y < px(4500) * scale && underlineTop < 0; ++y) {
            if (inkInRow(advanced, y, underlineLeft, underlineRight) >= (underlineRight - underlineLeft) * 3 / 4)
                underlineTop = y;
        }
        ASSERT_GT(underlineTop, 0) << "no underline found, scale " << scale;
        for (const int place : {0, 4, 6}) {  // Q, the comma, J
            const int left = px(1680 + 360 * place) * scale;
            const int right = px(1680 + 360 * place + 255) * scale;
            EXPECT_GT(inkInRow(advanced, underlineTop - 6 * scale, left, right) +
                          inkInRow(advanced, underlineTop - 10 * scale, left, right),
                      0)
                << "nothing drawn in place " << place << ", scale " << scale;
            // The found letters keep their underlines; the comma, shown from
            // the start, has none, and nothing of it may reach their level.
            const int below = place == 4 ? underlineTop + 3 * scale : underlineTop;
            for (int y = underlineTop - scale; y < below; ++y)
                EXPECT_EQ(inkInRow(advanced, y, left, right), 0)
                    << "place " << place << " reaches row " << y << " (underlines from " << underlineTop << "), scale "
                    << scale;
        }

        // Keyboard focus shows on the board: Tab to B draws a ring round
        // its face, at least along most of its edge.
        const QImage before = shot("focus-none");
        const QImage after = shot("focus-tab");
        const QRect b(twipsRect(4440 + 240, 2040, 252, 252).topLeft() * scale,
                      twipsRect(4440 + 240, 2040, 252, 252).size() * scale);
        int ring = 0;
        for (int y = b.top(); y <= b.bottom(); ++y)
            for (int x = b.left(); x <= b.right(); ++x)
                ring += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        EXPECT_GE(ring, 2 * b.width()) << "pixels that show the focus on B, scale " << scale;

        // Checkable menu items: only the checked one shows a mark; the
        // others leave their indicator column blank.
        for (const char* menu : {"menu-select", "menu-level", "menu-sound"}) {
            const QImage image = shot(menu);
            const auto rows = loadMenuRows(dir + QString("/%1@%2x.txt").arg(menu).arg(scale));
            ASSERT_FALSE(rows.empty()) << menu;
            int checkedRows = 0;
            for (const MenuRow& row : rows) {
                const QRect r(row.rect.topLeft() * scale, row.rect.size() * scale);
                const QRgb background = image.pixel(r.left() + scale, r.center().y());
                int marked = 0;
                const int columnEnd = r.left() + std::min(r.height(), 20 * scale);
                for (int y = r.top() + scale; y < r.bottom() - scale; ++y)
                    for (int x = r.left() + 2 * scale; x < columnEnd; ++x)
                        marked += image.pixel(x, y) != background ? 1 : 0;
                if (row.checked) {
                    ++checkedRows;
                    EXPECT_GT(marked, 0) << menu << ": no mark on the checked item at y " << row.rect.y();
                } else {
                    EXPECT_EQ(marked, 0) << menu << ": indicator pixels on an unchecked item at y " << row.rect.y()
                                         << ", scale " << scale;
                }
            }
            EXPECT_EQ(checkedRows, 1) << menu;
        }
    });
}

}  // namespace
}  // namespace quillow
