/*
 * Checks how the category and sound numbers travel between the settings file and the program. Most
 * tests write a settings text into a temporary folder, run LoadSettings or SaveSettings through an
 * Ini, and compare the loaded numbers, the bytes on disk and the calls recorded in notices. An
 * empty recording means that nothing was reported to the user, so the recorder is cleared wherever
 * one test provokes notices more than once. The last test goes through IniSettingsStore instead,
 * with separate folders for the shipped default and the user's file.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/ini.h"
#include "settings/settings.h"
#include "tests/support/platform_files.h"
#include "tests/support/recording_notices.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

using Loaded = std::pair<std::int16_t, std::int16_t>;  // category, sound

// A configuration folder with the module ini pointed at quillow.ini in it.
class SettingsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so ini already has its folder and its notices.
    // The tests that make an Ini of their own repeat this call before saving.
    SettingsTest() { ini.SetIniFileName(); }

    void writeSettings(const std::string& text) { dir.write("quillow.ini", text); }
    std::string settingsText() const { return TempDir::read(dir / "quillow.ini"); }

    // Category and sound as loaded, starting from 99 and 98 so that a value
    // never stored shows.
    Loaded load()
    {
        std::int16_t category = 99;
        std::int16_t sound = 98;
        LoadSettings(ini, category, sound);
        return {category, sound};
    }

    // The order of these three matters: ini is initialised from dir and notices, so it must be
    // declared after both, and it is destroyed before them.
    TempDir dir;
    RecordingNotices notices;
    Ini ini{dir.path(), notices};
};

TEST_F(SettingsTest, readsEachSettingsTextAsANumber)
{
    // 60 characters: 48 zeros, the 7, then 11 more zeros. Cut after 49 characters the number ends
    // at the 7; uncut it would be far out of range and read as 32767, like the 1E10 row.
    const std::string longValue = std::string(48, '0') + "7" + std::string(11, '0');
    // Halves round to the even neighbour (2.5 gives 2, 3.5 gives 4), and numbers outside 16 bits
    // stop at the nearest limit. &HFFFF is taken as a 16-bit pattern, hence -1, and &O17 is octal,
    // 8 + 7 = 15.
    const struct {
        std::string text;
        std::int16_t expected;
    } cases[] = {
        {"3", 3},
        {" 3", 3},
        {"7x", 7},
        {"abc", 0},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-1", -1},
        {"&H10", 16},
        {"&O17", 15},
        {"&HFFFF", -1},
        {"1E1", 10},
        {"1D1", 10},
        {" 1 2", 12},
        {"\t2 ", 2},
        {longValue, 7},  // 7E11 when read whole; the first 49
                         // characters read 7
        {"1E10", 32767},
        {"-1E10", -32768},
        {"32768", 32767},
    };
    for (const auto& c : cases) {
        // Both keys get the same text, so each row checks that the two settings are read by the
        // same rules.
        writeSettings("[Category]\nFile=" + c.text + "\n[Settings]\nPlaySound=" + c.text + "\n");
        EXPECT_EQ(load(), (Loaded{c.expected, c.expected})) << "value: \"" << c.text << "\"";
    }
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(SettingsTest, readsZeroWithoutNoticeWhenFileSectionOrKeyIsMissing)
{
    // No file has been written yet. Getting 0 rather than 99 and 98 shows that a missing value is
    // stored as zero, not skipped.
    EXPECT_EQ(load(), (Loaded{0, 0}));
    writeSettings("[Other]\nFile=3\nPlaySound=1\n");
    EXPECT_EQ(load(), (Loaded{0, 0}));
    writeSettings("[Category]\nx=3\n[Settings]\n");
    EXPECT_EQ(load(), (Loaded{0, 0}));
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(SettingsTest, emptyValueEndsTheProgramAfterItsMessage)
{
    const struct {
        std::string text;
        std::int16_t category;  // as stored before the end
    } cases[] = {
        {"[Category]\nFile=\n[Settings]\nPlaySound=1\n", 99},
        {"[Category]\nFile=   \n[Settings]\nPlaySound=1\n", 99},
        {"[Category]\nFile=3\n[Settings]\nPlaySound=\t\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        notices.clear();
        writeSettings(c.text);
        // Called directly, not through load(), because the exception would discard load()'s locals
        // and with them what was stored before the end. Category is stored first, so the row with
        // an empty PlaySound has already got its 3.
        std::int16_t category = 99;
        std::int16_t sound = 98;
        EXPECT_THROW(LoadSettings(ini, category, sound), ProgramEnded);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(sound, 98);
        EXPECT_EQ(notices.calls, (std::vector<std::string>{"beep", "box", "end"}));
        EXPECT_EQ(notices.boxes,
                  (std::vector<RecordingNotices::Box>{{"A file is missing or corrupted!", 16, "Error - 15"}}));
    }
}

TEST_F(SettingsTest, savesBothValuesWithSignPosition)
{
    SaveSettings(ini, 3, 1);
    EXPECT_EQ(settingsText(), "[Category]\nFile= 3\n[Settings]\nPlaySound= 1\n");
    EXPECT_EQ(load(), (Loaded{3, 1}));

    // A number that is not negative gets a blank where the minus would stand, so 2 is saved as "
    // 2" but -1 without a blank. The spelling of the existing names, the comment and x=1 must
    // survive.
    writeSettings("; mine\n[category]\nFILE=7\nx=1\n[Settings]\nPlaySound=2\n");
    const auto [category, sound] = load();
    SaveSettings(ini, -1, sound);
    EXPECT_EQ(settingsText(), "; mine\n[category]\nFILE=-1\nx=1\n[Settings]\nPlaySound= 2\n");
    EXPECT_EQ(category, 7);
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(SettingsTest, savesIntoAConfigFolderNotMadeYet)
{
    Ini fresh(dir / "home" / ".config", notices);
    fresh.SetIniFileName();
    SaveSettings(fresh, 9, 0);
    EXPECT_EQ(TempDir::read(dir / "home" / ".config" / "quillow.ini"),
              "[Category]\nFile= 9\n[Settings]\nPlaySound= 0\n");
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(SettingsTest, failedWriteOnlyBeepsAndKeepsWhatIsThere)
{
    // A plain file stands where the folder should be, so nothing can be created below it, whatever
    // the user's rights.
    const fs::path notAFolder = dir.write("config", "plain file");
    Ini blocked(notAFolder, notices);
    blocked.SetIniFileName();
    SaveSettings(blocked, 3, 1);
    // One beep for each value: the failed first write does not keep the second from being tried,
    // and neither a box nor an end follows.
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"beep", "beep"}));
    EXPECT_EQ(TempDir::read(notAFolder), "plain file");

    notices.clear();
    fs::create_directory(dir / "quillow.ini");
    SaveSettings(ini, 3, 1);
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"beep", "beep"}));
    EXPECT_TRUE(fs::is_directory(dir / "quillow.ini"));
}

// The writer replaced a read-only file (mode 0444, or on Windows the
// read-only attribute) anyway, breaking a hard link to it; the platform's
// profile writer fails there, as root too.
TEST_F(SettingsTest, readOnlyFileIsNotReplacedAndTheSaveBeeps)
{
    const std::string text = "[Category]\nFile= 2\n[Settings]\nPlaySound= 0\n";
    writeSettings(text);
    const fs::path file = dir / "quillow.ini";
    // The second name raises the link count to 2. A new file renamed over quillow.ini would have
    // another index and a count of 1, which the checks after the save would show.
    fs::create_hard_link(file, dir / "link.ini");
    setReadOnly(file, true);
    const std::optional<FileIdentity> before = identityOf(file);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(before->readOnly);

    SaveSettings(ini, 3, 1);
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"beep", "beep"}));
    EXPECT_EQ(settingsText(), text);
    const std::optional<FileIdentity> after = identityOf(file);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->index, before->index) << "the file was replaced";
    EXPECT_EQ(after->links, 2u) << "the hard link was broken";
    EXPECT_TRUE(after->readOnly);
    // The two entries are quillow.ini and link.ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2) << "a temporary file stayed";

    // Made writable again, the same save goes through.
    notices.clear();
    setReadOnly(file, false);
    SaveSettings(ini, 3, 1);
    EXPECT_TRUE(notices.calls.empty());
    EXPECT_EQ(load(), (Loaded{3, 1}));
}

// The store the game's flow reads and writes: a new user's first load
// starts from the shipped default, and a save writes the file in place of
// it, in the same form as SaveSettings.
TEST(IniSettingsStoreTest, firstLoadCopiesTheDefaultAndASaveWritesTheFile)
{
    TempDir program;
    TempDir home;
    RecordingNotices notices;
    program.write("quillow.ini", "[Category]\nFile= 1\n[Settings]\nPlaySound= 1\n");
    const fs::path config = home / ".config";
    IniSettingsStore store(config, program.path(), notices);

    const SavedSettings loaded = store.load();
    EXPECT_EQ(loaded.category, 1);
    EXPECT_EQ(loaded.sound, 1);
    EXPECT_EQ(TempDir::read(config / "quillow.ini"), "[Category]\nFile= 1\n[Settings]\nPlaySound= 1\n");

    store.save({7, 0});
    EXPECT_EQ(TempDir::read(config / "quillow.ini"), "[Category]\nFile= 7\n[Settings]\nPlaySound= 0\n");
    // The user's own file is never replaced by the default again.
    const SavedSettings again = store.load();
    // Had the default been copied again, this would read 1 and 1.
    EXPECT_EQ(again.category, 7);
    EXPECT_EQ(again.sound, 0);
    EXPECT_TRUE(notices.calls.empty());
}

}  // namespace
