/*
 * Checks the copying of the program's default settings to the user's settings file when the
 * program first starts. Each test sets up a default and a destination, calls
 * installDefaultSettings(), and compares both the returned DefaultSettingsCopy value and what is
 * then on disk. The fixture provides the usual pair of folders, while the table tests make new
 * temporary folders for each row so that no leftovers carry over. Entries that may be links are
 * examined with symlink_status, which reports the entry itself and not its target.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <sys/stat.h>

#include "settings/first_start.h"
#include "tests/support/file_mode.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

// The copy is compared with this byte for byte, so even the spaces after "=" have to survive.
const std::string kDefault = "[Category]\nFile= 1\n[Settings]\nPlaySound= 1\n";

// Writes exactly the bytes of the view, NULs included, in binary mode. An empty view still creates
// the file, which the empty-file row relies on.
void writeFile(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every name in `folder`, hidden ones included.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    // The iterator leaves out "." and "..", and the set makes the unspecified listing order
    // irrelevant to comparisons.
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A program folder holding the default, and a configuration folder.
class FirstStart : public ::testing::Test {
protected:
    fs::path defaultFile() const { return program / "quillow.ini"; }
    fs::path settingsFile() const { return config / "quillow.ini"; }
    // Neither file exists until a test writes it, so a test chooses its starting state before
    // calling this.
    DefaultSettingsCopy install() { return installDefaultSettings(defaultFile(), settingsFile()); }

    TempDir program;
    TempDir config;
};

TEST_F(FirstStart, aMissingSettingsFileGetsTheDefaultsBytes)
{
    program.write("quillow.ini", kDefault);
    EXPECT_EQ(install(), DefaultSettingsCopy::Copied);
    EXPECT_EQ(TempDir::read(settingsFile()), kDefault);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settingsFile())));
    // No staging or temporary file is left beside it.
    EXPECT_EQ(namesIn(config.path()), std::set<std::string>{"quillow.ini"});
    // The program's own file stays as it was.
    EXPECT_EQ(TempDir::read(defaultFile()), kDefault);
}

// Under an empty umask only the first start's own mode keeps group and
// others out of the folders it makes.
TEST_F(FirstStart, missingFoldersOnTheWayAreMadeForTheUserAlone)
{
    program.write("quillow.ini", kDefault);
    // 0755 differs from the 0700 given to new folders, so a change to the existing folder's mode
    // would be noticed.
    fs::permissions(config.path(), fs::perms(0755));
    const ScopedUmask mask(0);
    const fs::path deep = config / "home" / ".config";
    EXPECT_EQ(installDefaultSettings(defaultFile(), deep / "quillow.ini"), DefaultSettingsCopy::Copied);
    EXPECT_EQ(TempDir::read(deep / "quillow.ini"), kDefault);
    for (const fs::path& made : {config / "home", deep})
        EXPECT_EQ(modeOf(made), 0700u) << made;
    // The folder that was there keeps its mode.
    EXPECT_EQ(modeOf(config.path()), 0755u);
}

// The result must be a regular file with the target's bytes, not a second link that would tie the
// user's settings to the program's file.
TEST_F(FirstStart, defaultsReachedThroughALinkAreCopied)
{
    const fs::path real = program.write("shipped.ini", kDefault);
    fs::create_symlink(real, defaultFile());
    EXPECT_EQ(install(), DefaultSettingsCopy::Copied);
    EXPECT_EQ(TempDir::read(settingsFile()), kDefault);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settingsFile())));
}

// Whatever the entry is, the answer is UserFileKept, even for entries that cannot be read as
// settings. The FIFO row also guards against opening the entry: a blocking open for reading would
// wait for a writer and hang the test.
TEST_F(FirstStart, anythingUnderTheSettingsNameIsLeftAsItIs)
{
    // Without the check a user's file would be replaced by the default, and
    // a link would be followed or replaced.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<void(const fs::path&)> expectUnchanged;
    };
    // Builds a check for a regular file with the given text. The inner lambda captures the text by
    // value because it outlives the argument it was built from.
    const auto holds = [](const std::string& text) {
        return [text](const fs::path& file) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            EXPECT_EQ(TempDir::read(file), text);
        };
    };
    // The damaged text is built with an explicit length of 6, since its first byte is a NUL and
    // would otherwise end the string at length 0.
    const Case cases[] = {
        {"a user's file", [](const fs::path& f) { writeFile(f, "[Category]\nFile= 4\n"); },
         holds("[Category]\nFile= 4\n")},
        {"an empty file", [](const fs::path& f) { writeFile(f, ""); }, holds("")},
        {"a damaged file", [](const fs::path& f) { writeFile(f, std::string("\0\xFF[Cat", 6)); },
         holds(std::string("\0\xFF[Cat", 6))},
        {"an unreadable file",
         [](const fs::path& f) {
             writeFile(f, "[Category]\nFile= 3\n");
             fs::permissions(f, fs::perms::none);
         },
         [&](const fs::path& f) {
             // The mode is checked before anything else, because the next line has to grant read
             // permission for the content to be compared.
             EXPECT_EQ(modeOf(f), 0u);
             fs::permissions(f, fs::perms::owner_read);
             holds("[Category]\nFile= 3\n")(f);
         }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); },
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_directory(fs::symlink_status(f)));
             EXPECT_TRUE(fs::is_empty(f));
         }},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("nowhere.ini", f); },
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(f));
             EXPECT_EQ(fs::read_symlink(f), "nowhere.ini");
             // A copy written through the link would have created this target.
             EXPECT_FALSE(fs::exists(f.parent_path() / "nowhere.ini"));
         }},
        {"a link to a file",
         [](const fs::path& f) {
             writeFile(f.parent_path() / "mine.ini", "[Category]\nFile= 5\n");
             fs::create_symlink("mine.ini", f);
         },
         [](const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(f));
             EXPECT_EQ(TempDir::read(f.parent_path() / "mine.ini"), "[Category]\nFile= 5\n");
         }},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         [](const fs::path& f) { EXPECT_EQ(fs::symlink_status(f).type(), fs::file_type::fifo); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const fs::path file = folder / "quillow.ini";
        c.make(file);
        // Taken after the entry is made, since a row may add more than one name: the link to a
        // file leaves both "mine.ini" and "quillow.ini".
        const std::set<std::string> before = namesIn(folder.path());
        // A good default is in place for every row, so only the existing entry can be the reason
        // that nothing is copied.
        program.write("quillow.ini", kDefault);
        EXPECT_EQ(installDefaultSettings(defaultFile(), file), DefaultSettingsCopy::UserFileKept);
        c.expectUnchanged(file);
        EXPECT_EQ(namesIn(folder.path()), before);
    }
}

// A default that is absent, not a readable regular file, or too large (1 << 20 is 1048576 bytes
// here) gives NoDefault.
TEST_F(FirstStart, withoutAUsableDefaultNothingIsCreated)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // given the default's path
        bool asUnprivilegedUser;                    // root reads any file
    };
    const Case cases[] = {
        {"no default", [](const fs::path&) {}, false},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("gone.ini", f); }, false},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false},
        {"a file far too large", [](const fs::path& f) { writeFile(f, std::string(1 << 20, 'x')); }, false},
        {"an unreadable file",
         [](const fs::path& f) {
             writeFile(f, kDefault);
             fs::permissions(f, fs::perms::none);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir programFolder;
        TempDir home;
        // ".config" does not exist yet, so the default has to be found usable before any folder is
        // made; otherwise an empty ".config" would be left in "home".
        const fs::path settings = home / ".config" / "quillow.ini";
        c.make(programFolder / "quillow.ini");
        const auto expectNothingCreated = [&] {
            EXPECT_EQ(installDefaultSettings(programFolder / "quillow.ini", settings), DefaultSettingsCopy::NoDefault);
            // Not even the configuration folder appears, where it could.
            EXPECT_TRUE(fs::is_empty(home.path()));
        };
        // Only the unreadable row depends on permissions; the other five give the same result for
        // any user.
        if (c.asUnprivilegedUser)
            runAsUnprivilegedUser({programFolder.path(), home.path()}, expectNothingCreated);
        else
            expectNothingCreated();
    }
}

// The default is good throughout, so these failures come from the destination alone and must be
// reported as Failed, not NoDefault.
TEST_F(FirstStart, aFolderThatCannotBeMadeOrWrittenFailsWithoutATrace)
{
    program.write("quillow.ini", kDefault);
    // A file where the configuration folder should be.
    config.write("config", "not a folder");
    EXPECT_EQ(installDefaultSettings(defaultFile(), config / "config" / "quillow.ini"), DefaultSettingsCopy::Failed);
    EXPECT_EQ(TempDir::read(config / "config"), "not a folder");

    // A folder this user may not write into; root writes into any folder.
    const fs::path locked = config / "locked";
    fs::create_directory(locked);
    // Without write permission no entry can be added, while read and execute still let the final
    // check list the folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    runAsUnprivilegedUser({program.path(), config.path()}, [&] {
        // The first call finds its folder but cannot create the file in it; the second already
        // fails at making "deeper".
        EXPECT_EQ(installDefaultSettings(defaultFile(), locked / "quillow.ini"), DefaultSettingsCopy::Failed);
        EXPECT_EQ(installDefaultSettings(defaultFile(), locked / "deeper" / "quillow.ini"),
                  DefaultSettingsCopy::Failed);
        // Covers both calls at once: neither a partial file nor a new folder may remain.
        EXPECT_TRUE(fs::is_empty(locked));
    });
}

}  // namespace
