// The game's own drawings in any theme: its lettering reads at 4.5:1 on what
// lies behind it, and the default light theme draws exactly as before.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "tests/ui/main_window_harness.h"
#include "ui/appearance.h"
#include "ui/frm_about.h"
#include "ui/shape.h"

using namespace quillow;

namespace {

TEST(Contrast, isTheWcagRatioOfTheLuminances)
{
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor("#777777"), QColor("#777777"), 1.0},
        {QColor("#767676"), Qt::white, 4.54},  // the lightest grey that passes on white
        {QColor("#1e1e28"), QColor("#efefef"), 14.36},
        {QColor("#c00000"), QColor("#d5d5d5"), 4.41},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01)
            << c.a.name().toStdString() << " " << c.b.name().toStdString();
}

TEST(Contrast, readableColourKeepsTheGivenOneThenTheFallbackThenBlackOrWhite)
{
    const QColor red("#c00000");
    EXPECT_EQ(readableColor(red, Qt::white, Qt::black), red);
    EXPECT_EQ(readableColor(red, QColor("#353535"), QColor("#eeeeec")), QColor("#eeeeec"));
    EXPECT_EQ(readableColor(red, QColor("#353535"), QColor("#303030")), QColor(Qt::white));
    EXPECT_EQ(readableColor(red, QColor("#f0f0f0"), QColor("#e0e0e0")), red);
    EXPECT_EQ(readableColor(QColor("#ff8080"), QColor("#f0f0f0"), QColor("#e0e0e0")), QColor(Qt::black));
}

QImage render(const QIcon& icon, QSize size, qreal ratio, const QColor& ground)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(), size));
    return image;
}

// The highest contrast of any pixel against `ground` in the rows from `top`.
double lettering(const QImage& image, int top, const QColor& ground)
{
    double best = 1;
    for (int y = top; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), ground));
    return best;
}

// Where the drawn lettering reads, the picture is the very same one.
TEST(Pictures, areDrawnAsBeforeWhereTheirLetteringReads)
{
    const QColor light("#efefef");
    for (const char* name : {"animals", "misc", "newgame", "exit"}) {
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            EXPECT_EQ(render(pictureIcon(name, light, Qt::black), {55, 38}, ratio, light),
                      render(pictureIcon(name), {55, 38}, ratio, light))
                << name << " at " << ratio;
        }
    }
}

// A theme's ground (toolbar or dialog face) and its text colour.
struct Ground {
    const char* name;
    QColor ground;
    QColor text;
};

void PrintTo(const Ground& g, std::ostream* os)
{
    *os << g.name << " (" << g.text.name().toStdString() << " on " << g.ground.name().toStdString() << ")";
}

std::string groundName(const ::testing::TestParamInfo<Ground>& info)
{
    return info.param.name;
}

class PicturesOnAGround : public ::testing::TestWithParam<Ground> {};

TEST_P(PicturesOnAGround, letterTheirNamesReadably)
{
    const Ground& g = GetParam();
    for (const char* name :
         {"animals", "food", "holidays", "home", "leisure", "seasons", "sports", "weather", "misc"}) {
        const QImage image = render(pictureIcon(name, g.ground, g.text), {55, 38}, 2.0, g.ground);
        // The name is lettered below the picture's drawing.
        EXPECT_GE(lettering(image, 2 * 26, g.ground), kTextContrast) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PicturesOnAGround,
                         ::testing::Values(Ground{"light", QColor("#efefef"), Qt::black},
                                           Ground{"adwaitaDark", QColor("#353535"), QColor("#eeeeec")},
                                           Ground{"black", Qt::black, Qt::white},
                                           Ground{"darkWithoutAReadableText", QColor("#202020"), QColor("#303030")}),
                         groundName);

class AboutOnAFace : public ::testing::TestWithParam<Ground> {};

TEST_P(AboutOnAFace, titleAndVersionRead)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, GetParam().ground);
    palette.setColor(QPalette::WindowText, GetParam().text);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    {
        frmAbout about(nullptr);
        const QColor face = about.palette().color(QPalette::Window);
        for (QLabel* label : {about.findChild<QLabel*>("lblTitle"), about.findChild<QLabel*>("lblVersion")})
            EXPECT_GE(contrastRatio(label->palette().color(QPalette::WindowText), face), kTextContrast)
                << label->objectName().toStdString();
    }
    QApplication::setPalette(before);
}

INSTANTIATE_TEST_SUITE_P(Themes, AboutOnAFace,
                         ::testing::Values(Ground{"fusionLight", QColor("#efefef"), Qt::black},
                                           Ground{"white", Qt::white, Qt::black},
                                           Ground{"adwaitaDark", QColor("#353535"), QColor("#eeeeec")},
                                           Ground{"black", Qt::black, Qt::white}),
                         groundName);

// On a light face the title and the version keep their own colours.
TEST(AboutOnALightFace, keepsItsRedTitleAndBlueVersion)
{
    frmAbout about(nullptr);
    EXPECT_EQ(about.findChild<QLabel*>("lblTitle")->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->palette().color(QPalette::WindowText), QColor(0, 0, 192));
}

// A palette as a settings tool gives it: every role from a window colour and
// a text colour, buttons and bases alike.
QPalette themePalette(const QColor& window, const QColor& text)
{
    QPalette palette(text, window, window.lighter(130), window.darker(130), window.darker(110), text, text, window,
                     window);
    palette.setColor(QPalette::ButtonText, text);
    return palette;
}

// Sets the application's palette for the life of the object, as a settings
// tool does while the game runs, and lets the game see the change.
class LivePalette {
public:
    LivePalette() : m_before(QApplication::palette()) {}
    const QPalette& before() const { return m_before; }
    ~LivePalette() { QApplication::setPalette(m_before); }
    void set(const QPalette& palette)
    {
        QApplication::setPalette(palette);
        settle();
    }
    // The tool gives every widget the new palette as its own, as qt6ct's
    // live switch does, and tells each widget the theme changed.
    void resetWidgets(const QPalette& palette)
    {
        QApplication::setPalette(palette);
        // Every role marked as set, as a widget's own palette.
        const QPalette own = systemPalette();
        for (QWidget* widget : QApplication::allWidgets()) {
            widget->setPalette(own);
            QEvent change(QEvent::ThemeChange);
            QCoreApplication::sendEvent(widget, &change);
        }
        settle();
    }
    // The change reaches the widgets as posted events, and the game answers
    // with a posted event of its own.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private:
    QPalette m_before;
};

const QPalette kDark = themePalette(QColor("#353535"), QColor("#eeeeec"));
const QPalette kBlack = themePalette(Qt::black, Qt::white);

// A box left open through a switch recolours itself; before this it kept
// its start-up colours, red on a near-black face.
TEST(AboutAcrossALiveSwitch, recoloursItsLabelsAndRulesAndComesBackAsItWas)
{
    LivePalette theme;
    frmAbout about(nullptr);
    const QImage light = about.grab().toImage();
    for (const QPalette& palette : {kDark, kBlack}) {
        theme.set(palette);
        const QColor face = about.palette().color(QPalette::Window);
        EXPECT_EQ(face, palette.color(QPalette::Window));
        for (const char* name : {"lblTitle", "lblVersion"})
            EXPECT_GE(contrastRatio(about.findChild<QLabel*>(name)->palette().color(QPalette::WindowText), face),
                      kTextContrast)
                << name << " on " << face.name().toStdString();
        for (int i = 0; i < 6; ++i) {
            auto* line = about.findChild<ShapeWidget*>(QStringLiteral("Line1_%1").arg(i));
            EXPECT_GE(contrastRatio(line->color(), face), kTextContrast) << "Line1_" << i;
        }
    }
    theme.set(QPalette(theme.before()));
    EXPECT_EQ(about.grab().toImage(), light);
}

class MainWindowAcrossALiveSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.words("animals", {{1, "CAT"}});
        h.settings("[Category]\nFile= 1\n[Settings]\nPlaySound= 0\n");
        ASSERT_TRUE(h.start());
        h.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
    }

    // The colours the game keeps whatever the theme.
    void expectBoardColours()
    {
        EXPECT_EQ(h.window->clientArea()->palette().color(QPalette::Window), QColor(0, 128, 0)) << "the board";
        EXPECT_EQ(h.label("Label2")->palette().color(QPalette::WindowText), QColor(192, 0, 0)) << "the title";
        EXPECT_EQ(h.label("lblStatus")->palette().color(QPalette::WindowText), QColor(255, 255, 0)) << "the status";
        EXPECT_EQ(h.label("Label3")->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    // Every toolbar button shows on the bar, none in an overflow menu.
    void expectToolBarFits()
    {
        auto* bar = h.find<QToolBar>("tbToolBar");
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            QWidget* button = bar->widgetForAction(action);
            EXPECT_TRUE(button->isVisible() && bar->rect().contains(button->geometry()))
                << action->objectName().toStdString();
        }
    }

    quillow::testing::MainWindowHarness h;
    LivePalette theme;
};

TEST_F(MainWindowAcrossALiveSwitch, followsTheNewPaletteAndKeepsTheBoardsOwnColours)
{
    for (const QPalette& palette : {kDark, kBlack, QPalette(theme.before())}) {
        for (const bool reset : {false, true}) {
            if (reset)
                theme.resetWidgets(palette);
            else
                theme.set(palette);
            const QColor window = palette.color(QPalette::Window);
            SCOPED_TRACE(window.name().toStdString() + (reset ? ", widgets given the palette" : ""));
            EXPECT_EQ(h.find<QToolBar>("tbToolBar")->palette().color(QPalette::Window), window);
            EXPECT_EQ(h.statusBar()->palette().color(QPalette::Window), window);
            EXPECT_EQ(h.statusBar()->panel(2)->palette().color(QPalette::WindowText),
                      palette.color(QPalette::WindowText));
            expectBoardColours();
            expectToolBarFits();
        }
    }
}

// Light, dark and back: the window is drawn exactly as it was at start.
TEST_F(MainWindowAcrossALiveSwitch, drawsTheLightThemeAsBeforeAfterARoundTrip)
{
    // The status bar's clock may turn meanwhile; all above it is compared.
    const auto picture = [this] {
        const QImage whole = h.window->grab().toImage();
        return whole.copy(0, 0, whole.width(), h.statusBar()->mapTo(h.window.get(), QPoint(0, 0)).y());
    };
    const QImage light = picture();
    theme.resetWidgets(kDark);
    EXPECT_NE(picture(), light);
    theme.resetWidgets(QPalette(theme.before()));
    EXPECT_EQ(picture(), light);
}

// A new style brings its own toolbar margins and spacing; with them the
// last button fell into an overflow menu.
TEST_F(MainWindowAcrossALiveSwitch, keepsEveryToolbarButtonOnTheBarAfterAStyleChange)
{
    for (const char* style : {"Windows", "Fusion"}) {
        QApplication::setStyle(QStyleFactory::create(style));
        LivePalette::settle();
        expectToolBarFits();
    }
}

}  // namespace
