#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>

#include "ui/geometry.h"
#include "tests/support/file_mode.h"
#include "tests/support/scoped_env.h"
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

// Points XDG_CONFIG_HOME and HOME somewhere for one test and puts them back.
struct ConfigEnvironment {
    ConfigEnvironment(const std::string& configFolder, const std::string& homeFolder)
        : xdg("XDG_CONFIG_HOME", configFolder), home("HOME", homeFolder)
    {
    }
    ScopedEnv xdg;
    ScopedEnv home;
};

std::string storedLeft(const std::filesystem::path& file)
{
    const std::string text = TempDir::read(file);
    const std::size_t at = text.find("MainLeft=");
    return at == std::string::npos ? std::string() : text.substr(at + 9, text.find('\n', at) - at - 9);
}

TEST(GeometryTest, convenienceWriterUsesQuillowStoreInTheConfigFolder)
{
    TempDir dir;
    // Folder names of any bytes: the second is not valid UTF-8, and must not
    // be replaced by another name on the way to the store.
    for (const std::string name : {"config", "conf\xff\xfeig"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path config = dir / name;
        ConfigEnvironment env(config.string(), (dir / "home").string());
        EXPECT_EQ(geometryFile(), config / "Quillow" / "Quillow.conf");
        writeWindowGeometry(false, 1200, 900, 6000, 4500);
        ASSERT_TRUE(std::filesystem::is_regular_file(config / "Quillow" / "Quillow.conf"));
        QSettings store(QString::fromStdString((config / "Quillow" / "Quillow.conf").string()), QSettings::IniFormat);
        if (name == "config") {
            store.beginGroup("Settings");
            EXPECT_EQ(store.value("MainLeft").toString(), "1200");
            EXPECT_EQ(store.value("MainTop").toString(), "900");
            EXPECT_EQ(store.value("MainWidth").toString(), "6000");
            EXPECT_EQ(store.value("MainHeight").toString(), "4500");
        }
        EXPECT_EQ(storedLeft(config / "Quillow" / "Quillow.conf"), "1200");
    }
    // Only what the writer made is there: no stray folder under a changed name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// The store's folders were made with the umask's mode, so the configuration
// folder came out 0755 when the window was the first to make it; under an
// empty umask only the writer's own mode keeps group and others out.
TEST(GeometryTest, missingFoldersAreMadeForTheUserAlone)
{
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0751));
    const std::filesystem::path config = dir / "home" / ".config";
    ConfigEnvironment env(config.string(), (dir / "home").string());
    const ScopedUmask mask(0);
    writeWindowGeometry(false, 1200, 900, 6000, 4500);
    EXPECT_EQ(storedLeft(config / "Quillow" / "Quillow.conf"), "1200");
    for (const std::filesystem::path& made : {dir / "home", config, config / "Quillow"})
        EXPECT_EQ(modeOf(made), 0700u) << made;
    EXPECT_EQ(modeOf(dir.path()), 0751u);
}

// The geometry went under the working folder while the settings file went
// to ~/.config.
TEST(GeometryTest, relativeXdgConfigHomeIsIgnored)
{
    TempDir dir;
    ConfigEnvironment env("relative/config", (dir / "home").string());
    EXPECT_EQ(geometryFile(), dir / "home" / ".config" / "Quillow" / "Quillow.conf");
    writeWindowGeometry(false, 15, 30, 45, 60);
    EXPECT_EQ(storedLeft(dir / "home" / ".config" / "Quillow" / "Quillow.conf"), "15");
}

// The store reads its file before writing it, and a FIFO there held the
// game at exit for ever; anything but a regular file is left alone.
TEST(GeometryTest, skipsAStoreThatIsNoRegularFile)
{
    TempDir dir;
    ConfigEnvironment env(dir.path().string(), (dir / "home").string());
    const std::filesystem::path file = geometryFile();
    std::filesystem::create_directories(file.parent_path());
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<bool()> stillThere;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, [&] { return std::filesystem::is_fifo(file); }},
        {"folder", [&] { std::filesystem::create_directory(file); },
         [&] { return std::filesystem::is_directory(file) && std::filesystem::is_empty(file); }},
        {"link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink(dir / "pipe", file);
         },
         [&] { return std::filesystem::is_symlink(file) && std::filesystem::is_fifo(dir / "pipe"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        std::filesystem::remove(dir / "pipe");
        c.make();
        writeWindowGeometry(false, 1200, 900, 6000, 4500);
        EXPECT_TRUE(c.stillThere());
    }
    // Once the file is regular again the store is written.
    std::filesystem::remove(file);
    writeWindowGeometry(false, 1200, 900, 6000, 4500);
    EXPECT_EQ(storedLeft(file), "1200");
}

// The store takes a lock file beside its file. A FIFO there held the
// lock's read for ever, and a folder or a link to nothing made the store
// retry for ever: Exit never ended. The geometry is skipped instead.
TEST(GeometryTest, skipsTheStoreWhenItsLockCanNeverBeTaken)
{
    TempDir dir;
    ConfigEnvironment env(dir.path().string(), (dir / "home").string());
    const std::filesystem::path file = geometryFile();
    std::filesystem::path lock = file;
    lock += ".lock";
    std::filesystem::create_directories(file.parent_path());
    const struct {
        const char* name;
        std::function<void()> make;
        // Lets a writer stuck on the lock go on, so that a failing test ends.
        std::function<void()> unstick;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         [&] {
             // The writer waits in open() for a writer on the other end.
             const int end = ::open(lock.c_str(), O_WRONLY | O_NONBLOCK);
             std::filesystem::remove(lock);
             if (end >= 0)
                 ::close(end);
         }},
        {"folder", [&] { std::filesystem::create_directory(lock); }, [&] { std::filesystem::remove(lock); }},
        {"link to nothing", [&] { std::filesystem::create_symlink(dir / "nothing", lock); },
         [&] { std::filesystem::remove(lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        c.make();
        auto writing = std::async(std::launch::async, [] { writeWindowGeometry(false, 1200, 900, 6000, 4500); });
        if (writing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the geometry writer waited on the lock for more than 5 s";
            c.unstick();
            writing.wait();
        }
        std::filesystem::remove(lock);
    }
    // With the lock gone the store is written again.
    std::filesystem::remove(file);
    writeWindowGeometry(false, 1200, 900, 6000, 4500);
    EXPECT_EQ(storedLeft(file), "1200");
}

}  // namespace
