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

#include "ui/appearance.h"
#include "ui/frm_about.h"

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

}  // namespace
