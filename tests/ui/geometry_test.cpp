#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include "ui/geometry.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

TEST(GeometryTest, textIsShortestFormOfTheSingleValue)
{
    const struct {
        double twips;
        const char* expected;
    } cases[] = {
        {1788, "1788"}, {1788.5, "1788.5"}, {-15, "-15"},         {0, "0"},
        {-0.0, "0"},    {1788.3, "1788.3"}, {1234567, "1234567"}, {12345678, "1.234568E+07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometryText(c.twips).toStdString(), c.expected) << c.twips;
}

TEST(GeometryTest, writesFourValuesAsTextUnlessMinimised)
{
    TempDir dir;
    const QString path = QString::fromStdString((dir / "store.ini").string());
    {
        QSettings store(path, QSettings::IniFormat);
        writeWindowGeometry(store, true, 1788, -15, 7200, 5400);
        EXPECT_TRUE(store.allKeys().isEmpty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "store.ini"));
    {
        QSettings store(path, QSettings::IniFormat);
        writeWindowGeometry(store, false, 1788, -15, 7200.5, 5400);
    }
    const std::string text = TempDir::read(dir / "store.ini");
    EXPECT_EQ(text, "[Settings]\nMainHeight=5400\nMainLeft=1788\nMainTop=-15\nMainWidth=7200.5\n");
}

TEST(GeometryTest, convenienceWriterUsesQuillowUserStore)
{
    TempDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.path().string()));
    writeWindowGeometry(false, 1200, 900, 6000, 4500);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Quillow", "Quillow");
    EXPECT_EQ(store.fileName().toStdString(), (dir / "Quillow" / "Quillow.conf").string());
    store.beginGroup("Settings");
    EXPECT_EQ(store.value("MainLeft").toString(), "1200");
    EXPECT_EQ(store.value("MainTop").toString(), "900");
    EXPECT_EQ(store.value("MainWidth").toString(), "6000");
    EXPECT_EQ(store.value("MainHeight").toString(), "4500");
}

}  // namespace
