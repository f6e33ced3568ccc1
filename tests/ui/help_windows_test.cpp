#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <limits>

#include "ui/centring.h"
#include "ui/frm_about.h"
#include "ui/frm_rules.h"
#include "ui/twips.h"

namespace quillow {
namespace {

struct CentringCase {
    double screenWidth, screenHeight, windowWidth, windowHeight;
    int left, top;
};

TEST(Placing, keepsTheWantedPlaceWhenTheWindowFitsAndOtherwiseMovesUpAndLeftOnlyAsFarAsNeeded)
{
    const struct {
        const char* what;
        QRect area;
        QRect wanted;
        QMargins frame;
        QPoint placed;
        qreal ratio = 1.0;
    } cases[] = {
        {"fits", {0, 0, 1280, 1024}, {119, 122, 575, 404}, {}, {119, 122}},
        {"fits with a frame", {0, 0, 1280, 1024}, {119, 122, 575, 404}, {1, 24, 1, 4}, {119, 122}},
        {"too low at 150 %", {0, 0, 911, 512}, {119, 122, 575, 404}, {}, {119, 108}},
        {"too low with a frame", {0, 0, 911, 512}, {119, 122, 575, 404}, {1, 24, 1, 4}, {119, 104}},
        {"below a panel", {0, 27, 911, 485}, {119, 122, 575, 404}, {}, {119, 108}},
        {"too wide", {0, 0, 600, 800}, {119, 122, 575, 404}, {2, 20, 2, 2}, {23, 122}},
        {"wider than the area", {0, 0, 500, 800}, {119, 122, 575, 404}, {2, 20, 2, 2}, {2, 122}},
        {"taller than the area", {0, 30, 911, 300}, {119, 122, 575, 404}, {0, 20, 0, 0}, {119, 50}},
        // At 150 % a logical 111 + 401 = 512 becomes device 167 + 602 = 769,
        // one row past a 768-row screen: Qt rounds position and size apart.
        {"1366 x 768 at 150 %", {0, 0, 911, 512}, {119, 125, 575, 401}, {}, {119, 110}, 1.5},
        // A 1-pixel border reads as 1 logical pixel but may be 2 device ones.
        {"1366 x 768 at 150 % with a frame", {0, 0, 911, 512}, {119, 125, 575, 401}, {1, 13, 1, 1}, {119, 109}, 1.5},
        // Too tall at 200 %: the title bar's 20 device rows stay on screen.
        {"1280 x 800 at 200 % with a frame", {0, 0, 640, 400}, {119, 125, 575, 401}, {1, 10, 1, 1}, {63, 10}, 2.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedPosition(c.area, c.wanted, c.frame, c.ratio), c.placed) << c.what;
}

TEST(Centring, roundsDifferenceHalfToEvenThenHalvesTowardZero)
{
    const CentringCase cases[] = {
        {11001, 10000, 10000, 10000, 500, 0},
        {11000.5, 11001.5, 10000, 10000, 500, 501},
        {11000, 10000, 10000, 10000, 500, 0},
        {10000, 9995, 10000, 10000, 0, -2},
        {8999, 8999.5, 10000, 10000, -500, -500},
        {1000.5, 0.5, 0, 0, 500, 0},
        // Rounded, not truncated, before halving: a plain cast would give 500.
        {11001.75, 8998.25, 10000, 10000, 501, -501},
        // An out-of-range difference would be undefined behaviour when
        // converted unchecked; it is clamped to the 32-bit range instead.
        {3e10, -3e10, 0, 0, std::numeric_limits<std::int32_t>::max() / 2, std::numeric_limits<std::int32_t>::min() / 2},
        {std::nan(""), 7000, 0, 0, 0, 3500},
    };
    for (const CentringCase& c : cases) {
        const CentredPosition at = centredPosition(c.screenWidth, c.screenHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(at.left, c.left) << "screen width " << c.screenWidth << ", window width " << c.windowWidth;
        EXPECT_EQ(at.top, c.top) << "screen height " << c.screenHeight << ", window height " << c.windowHeight;
    }
}

void expectFixedFrameWithoutMinimiseOrMaximise(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

// The frame's middle lies on the middle of the screen's available area,
// within the pixel lost to rounding.
void expectCentred(const QWidget& window)
{
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_LE(std::abs((frame.left() + frame.right()) - (area.left() + area.right())), 2)
        << window.objectName().toStdString();
    EXPECT_LE(std::abs((frame.top() + frame.bottom()) - (area.top() + area.bottom())), 2)
        << window.objectName().toStdString();
}

// While it lives, runs onOpen on the first modal window that opens. onOpen
// must close it; if it does not, the window is closed after a while so that
// the opener returns, and the test fails.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget&)> onOpen) : m_onOpen(std::move(onOpen))
    {
        m_started.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(10);
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        if (!m_handled) {
            m_handled = true;
            m_onOpen(*modal);
        } else if (m_started.elapsed() > 5000) {
            ADD_FAILURE() << "the modal window stayed open";
            modal->close();
        }
    }

    std::function<void(QWidget&)> m_onOpen;
    QTimer m_poll;
    QElapsedTimer m_started;
    bool m_handled = false;
};

QImage render(QWidget& window)
{
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    window.render(&image);
    return image;
}

bool hasBrightPixelInRows(const QImage& image, int fromRow, int toRow)
{
    for (int y = std::max(fromRow, 0); y < std::min(toRow, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) > 200)
                return true;
    return false;
}

TEST(RulesWindow, loadsWithCaptionFrameSizeAndNavyBackground)
{
    frmRules rules;
    EXPECT_EQ(rules.windowTitle(), "Playing the game");
    expectFixedFrameWithoutMinimiseOrMaximise(rules);
    EXPECT_EQ(rules.palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_TRUE(rules.autoFillBackground());
    // No frame is known before the window is shown: the client area takes
    // the whole outer size.
    EXPECT_EQ(rules.size(), QSize(px(7000), px(5000)));

    rules.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rules));
    // Once shown, the offscreen platform reports a 2-pixel frame, which
    // the window takes out of its client area and then centres again.
    EXPECT_GT(rules.frameGeometry().width(), rules.width());
    EXPECT_EQ(rules.frameGeometry().size(), QSize(px(7000), px(5000)));
    expectCentred(rules);
}

TEST(RulesWindow, keepsTheWordingOfItsEighteenLines)
{
    const std::array<QString, 18> expected = {
        "",
        " Quillow is easy to play, but you have to have a good memory",
        " to become an expert.",
        "",
        " You can select either Beginner or Advanced level of play.",
        "",
        " There are nine word categories:",
        " Animals, Food, Holidays, Home, Leisure, Seasons,",
        " Sports, Weather, and Misc",
        "",
        " The object of the game is to guess the word before you get hung.",
        " At the beginning of play you select the letter you want to guess.",
        "",
        " If your right the letter is displayed, but if you are wrong?",
        "",
        " See if you can guess the word before your hung!",
        "",
        " This is a game that interests people of all ages.",
    };
    EXPECT_EQ(frmRules::lines(), expected);
}

TEST(RulesWindow, printsEachLineInItsOwnBandAndRepaintsIdentically)
{
    frmRules rules;
    const QImage first = render(rules);
    const QImage second = render(rules);
    // A text cursor kept between paints would move the second print down.
    EXPECT_EQ(first, second);

    const int lineHeight = QFontMetrics(rules.font()).height();
    const auto& lines = frmRules::lines();
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(hasBrightPixelInRows(first, i * lineHeight, (i + 1) * lineHeight), !lines[i].isEmpty())
            << "line " << i + 1;
    EXPECT_FALSE(hasBrightPixelInRows(first, 18 * lineHeight, first.height()));
    EXPECT_EQ(first.pixel(first.width() - 1, first.height() - 1), QColor(0, 0, 128).rgb());
    // Lines start at the left edge, after their leading space.
    EXPECT_FALSE(hasBrightPixelInRows(first.copy(0, 0, 2, first.height()), 0, first.height()));
    EXPECT_TRUE(hasBrightPixelInRows(first.copy(0, 0, 20, first.height()), lineHeight, 2 * lineHeight));

    // Repainting only a covered part draws the same pixels there.
    QImage part = first.copy();
    part.fill(Qt::black);
    const QRect covered(100, 3 * lineHeight, 200, 6 * lineHeight);
    rules.render(&part, covered.topLeft(), QRegion(covered));
    EXPECT_EQ(part.copy(covered), first.copy(covered));
}

// The lines are painted, so a screen reader finds them only as labels of
// their own, one a printed line, in order and at the line's place, after
// the unpainted hint on closing the window (it takes no keys).
TEST(RulesWindow, readsAsItsLinesToAScreenReader)
{
    frmRules rules;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&rules);
    ASSERT_NE(window, nullptr);
    QStringList read;
    int lastTop = -1;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child->role() != QAccessible::StaticText)
            continue;
        read << child->text(QAccessible::Name);
        const int top = qobject_cast<QWidget*>(child->object())->geometry().top();
        EXPECT_GT(top, lastTop) << read.last().toStdString();
        lastTop = top;
    }
    QStringList printed{"Close this window with Alt+F4."};
    for (const QString& line : frmRules::lines())
        if (!line.isEmpty())
            printed << line.trimmed();
    EXPECT_EQ(read, printed);
    EXPECT_EQ(window->text(QAccessible::Description), printed.first());
}

struct CloseWay {
    const char* name;
    std::function<void(QWidget&)> close;
};

// How To Play handles no keys: Esc and Enter leave it open, and no key
// reaches the window behind it; only the close box closes it.
TEST(RulesWindow, opensModalOverItsOwnerTakesNoKeysAndClosesByItsCloseBox)
{
    QWidget owner;
    int keysBehind = 0;
    class KeyCounter : public QObject {
    public:
        explicit KeyCounter(int& count) : m_count(count) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            m_count += event->type() == QEvent::KeyPress;
            return false;
        }

    private:
        int& m_count;
    } counter(keysBehind);
    owner.installEventFilter(&counter);
    bool seen = false;
    QPointer<QWidget> opened;
    const ModalWatch watch([&](QWidget& window) {
        seen = true;
        opened = &window;
        EXPECT_NE(qobject_cast<frmRules*>(&window), nullptr);
        // Transient for the game's window, on every platform.
        EXPECT_EQ(window.parentWidget(), &owner);
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
        expectCentred(window);
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A})
            QTest::keyClick(&window, key);
        EXPECT_TRUE(window.isVisible()) << "a key closed How To Play";
        window.close();
    });
    showRules(&owner);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(opened.isNull()) << "the window outlived its opener";
    EXPECT_EQ(keysBehind, 0);
}

TEST(AboutBox, loadsWithCaptionClientSizeFrameAndControls)
{
    QWidget owner;
    frmAbout about(&owner);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(383, 324));
    expectFixedFrameWithoutMinimiseOrMaximise(about);
    EXPECT_TRUE(about.windowFlags() & Qt::Dialog);
    EXPECT_EQ(about.parentWidget(), &owner);

    auto* title = about.findChild<QLabel*>("lblTitle");
    auto* version = about.findChild<QLabel*>("lblVersion");
    auto* ok = about.findChild<QPushButton*>("cmdOK");
    auto* picture = about.findChild<QWidget*>("Picture1");
    ASSERT_TRUE(title && version && ok && picture);
    EXPECT_EQ(title->text(), "Quillow");
    EXPECT_EQ(version->text(), "Version 1.0.0");
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_EQ(version->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(about.findChild<QWidget*>(QStringLiteral("Line1_%1").arg(i)), nullptr) << i;
}

TEST(AboutBox, drawsThreeEngravedRulesWhiteAboveGrey)
{
    frmAbout about;
    const QImage image = render(about);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(128, 128, 128);
    struct Row {
        int y;
        QRgb colour;
    };
    // Each rule is engraved, white over grey (945 and 960, 4188 and 4200
    // twips). Across the middle the grey line lies over the top row of the
    // 2-pixel white one.
    const Row rows[] = {{63, white}, {64, grey}, {208, grey}, {209, white}, {279, white}, {280, grey}};
    for (const Row& row : rows) {
        EXPECT_EQ(image.pixel(24, row.y), row.colour) << "row " << row.y;
        EXPECT_EQ(image.pixel(367, row.y), row.colour) << "row " << row.y;
        EXPECT_NE(image.pixel(368, row.y), row.colour) << "row " << row.y << " runs past x 5520";
        EXPECT_NE(image.pixel(23, row.y), row.colour) << "row " << row.y << " starts before x 360";
    }
    const QColor face = image.pixel(200, 66);
    for (int y : {62, 65, 207, 210, 278, 281})
        EXPECT_EQ(image.pixel(200, y), face.rgb()) << "row " << y;
    // The white line stands out from the box's face: without a darker face
    // the light half of each rule is lost on a nearly white background.
    EXPECT_LE(face.lightness(), 224) << "the face behind the rules";
}

TEST(AboutBox, drawsThePictureOnItsLightGreyGroundAtItsOwnSize)
{
    frmAbout about;
    const QImage image = render(about);
    const QRect picture(px(480), px(360), 32, 32);
    EXPECT_EQ(about.findChild<QWidget*>("Picture1")->geometry(), picture);
    const QRgb lightGrey = qRgb(192, 192, 192);
    // The icon's rounded corners show the picture box's own ground.
    for (const QPoint corner : {picture.topLeft(), picture.topRight(), picture.bottomLeft(), picture.bottomRight()})
        EXPECT_EQ(image.pixel(corner), lightGrey) << corner.x() << ", " << corner.y();
    const QColor face = image.pixel(200, 66);
    for (const QPoint outside :
         {picture.topLeft() - QPoint(1, 0), picture.topLeft() - QPoint(0, 1), picture.bottomLeft() + QPoint(0, 1)})
        EXPECT_EQ(image.pixel(outside), face.rgb()) << outside.x() << ", " << outside.y();
}

TEST(AboutBox, opensFreshOverItsOwnerEachTimeAndClosesByOkEnterEscOrCloseBox)
{
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    const struct {
        CloseWay way;
        int okClicks;
    } cases[] = {
        {{"OK", [](QWidget& box) { box.findChild<QPushButton*>("cmdOK")->click(); }}, 1},
        {{"Enter", [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); }}, 1},
        {{"Esc", [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); }}, 1},
        {{"close box", [](QWidget& box) { box.close(); }}, 0},
    };
    for (const auto& c : cases) {
        bool seen = false;
        QPointer<QWidget> opened;
        const ModalWatch watch([&](QWidget& box) {
            seen = true;
            opened = &box;
            EXPECT_NE(qobject_cast<frmAbout*>(&box), nullptr);
            EXPECT_EQ(box.parentWidget(), &owner);
            EXPECT_TRUE(box.isModal());
            EXPECT_EQ(box.findChild<QLabel*>("lblTitle")->text(), "Quillow");
            EXPECT_EQ(box.findChild<QLabel*>("lblVersion")->text(), "Version 1.0.0");
            // Centred on the screen, not over the owner.
            expectCentred(box);
            QSignalSpy clicks(box.findChild<QPushButton*>("cmdOK"), &QPushButton::clicked);
            c.way.close(box);
            EXPECT_EQ(clicks.count(), c.okClicks) << c.way.name;
        });
        showAbout(&owner);
        EXPECT_TRUE(seen) << c.way.name;
        EXPECT_TRUE(opened.isNull()) << c.way.name << ": the box outlived its opener";
    }
}

}  // namespace
}  // namespace quillow
