/*
 * Runs the first-start copy against real files, folders, links, FIFOs and modes. Each test plants
 * a state on disk, calls the copy, then compares both the returned result and what is on disk
 * afterwards, since a refusal must also leave nothing behind. The two table-driven tests make
 * fresh folders for each case. Cases that depend on denied permissions run through
 * runAsUnprivilegedUser, because root passes such checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include <sys/stat.h>

#include "settings/first_start.h"
#include "tests/settings/first_start_fixture.h"
#include "tests/support/file_mode.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

// Modes, links, FIFOs and other users: POSIX only.

// Under an empty umask only the first start's own mode keeps group and
// others out of the folders it makes.
TEST_F(FirstStart, missingFoldersOnTheWayAreMadeForTheUserAlone)
{
    program.write("quillow.ini", kDefault);
    // Set apart from the 0700 expected of new folders; with equal modes the last check could not
    // tell an untouched folder from a tightened one.
    fs::permissions(config.path(), fs::perms(0755));
    const ScopedUmask mask(0);
    // Neither "home" nor ".config" exists yet, so the copy has to make two levels, and both are
    // checked below.
    const fs::path deep = config / "home" / ".config";
    EXPECT_EQ(installDefaultSettings(defaultFile(), deep / "quillow.ini"), DefaultSettingsCopy::Copied);
    EXPECT_EQ(TempDir::read(deep / "quillow.ini"), kDefault);
    for (const fs::path& made : {config / "home", deep})
        EXPECT_EQ(modeOf(made), 0700u) << made;
    // The folder that was there keeps its mode.
    EXPECT_EQ(modeOf(config.path()), 0755u);
}

TEST_F(FirstStart, defaultsReachedThroughALinkAreCopied)
{
    const fs::path real = program.write("shipped.ini", kDefault);
    fs::create_symlink(real, defaultFile());
    EXPECT_EQ(install(), DefaultSettingsCopy::Copied);
    EXPECT_EQ(TempDir::read(settingsFile()), kDefault);
    // Reading follows links, so the content check alone would also pass for a copied link;
    // symlink_status looks at the entry itself.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settingsFile())));
}

TEST_F(FirstStart, withoutAUsableDefaultNothingIsCreated)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // given the default's path
        bool asUnprivilegedUser;                    // root reads any file
    };
    // Each entry plants something different under the default's name. The link's target is
    // missing, a blocking open of the FIFO for reading would wait for a writer, and the large file
    // holds 1 << 20 = 1048576 bytes.
    const Case cases[] = {
        {"no default", [](const fs::path&) {}, false},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("gone.ini", f); }, false},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false},
        {"a file far too large", [](const fs::path& f) { writeFile(f, std::string(1 << 20, 'x')); }, false},
        {"an unreadable file",
         [](const fs::path& f) {
             // Written before the mode is cleared, as an ordinary user could not open it for
             // writing afterwards.
             writeFile(f, kDefault);
             fs::permissions(f, fs::perms::none);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir programFolder;
        TempDir home;
        const fs::path settings = home / ".config" / "quillow.ini";
        c.make(programFolder / "quillow.ini");
        // Kept as one callable so that both branches below make the same checks, whichever user
        // runs them.
        const auto expectNothingCreated = [&] {
            EXPECT_EQ(installDefaultSettings(programFolder / "quillow.ini", settings), DefaultSettingsCopy::NoDefault);
            // Not even the configuration folder appears, where it could.
            EXPECT_TRUE(fs::is_empty(home.path()));
        };
        if (c.asUnprivilegedUser)
            runAsUnprivilegedUser({programFolder.path(), home.path()}, expectNothingCreated);
        else
            expectNothingCreated();
    }
}

TEST_F(FirstStart, aFolderThatCannotBeMadeOrWrittenFailsWithoutATrace)
{
    program.write("quillow.ini", kDefault);
    // A file where the configuration folder should be.
    config.write("config", "not a folder");
    // The parent of the settings path is a regular file here, so no folder can be made in its
    // place.
    EXPECT_EQ(installDefaultSettings(defaultFile(), config / "config" / "quillow.ini"), DefaultSettingsCopy::Failed);
    EXPECT_EQ(TempDir::read(config / "config"), "not a folder");

    // A folder this user may not write into; root writes into any folder.
    const fs::path locked = config / "locked";
    fs::create_directory(locked);
    // Read and execute without write is mode 0500: the owner can still list and enter the folder,
    // which the emptiness check needs, but cannot add entries.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    runAsUnprivilegedUser({program.path(), config.path()}, [&] {
        // The first call needs only a new file in the locked folder, the second a new folder
        // inside it; both must fail.
        EXPECT_EQ(installDefaultSettings(defaultFile(), locked / "quillow.ini"), DefaultSettingsCopy::Failed);
        EXPECT_EQ(installDefaultSettings(defaultFile(), locked / "deeper" / "quillow.ini"),
                  DefaultSettingsCopy::Failed);
        EXPECT_TRUE(fs::is_empty(locked));
    });
}

TEST_F(FirstStart, anythingUnderTheSettingsNameIsLeftAsItIs)
{
    // Without the check a link would be followed or replaced; a user's file
    // or folder is in first_start_test.cpp.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<void(const fs::path&)> expectUnchanged;
    };
    // The returned check holds its own copy of the text, so it stays valid after the argument is
    // gone.
    const auto holds = [](const std::string& text) {
        return [text](const fs::path& file) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            EXPECT_EQ(TempDir::read(file), text);
        };
    };
    const Case cases[] = {
        {"an unreadable file",
         [](const fs::path& f) {
             // File= 3 differs from the default's File= 1, so an overwrite would show in the
             // content.
             writeFile(f, "[Category]\nFile= 3\n");
             fs::permissions(f, fs::perms::none);
         },
         [&](const fs::path& f) {
             // The mode is compared first, because the next line changes it to let an ordinary
             // user read the content.
             EXPECT_EQ(modeOf(f), 0u);
             fs::permissions(f, fs::perms::owner_read);
             holds("[Category]\nFile= 3\n")(f);
         }},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("nowhere.ini", f); },
         [](const fs::path& f) {
             // Writing through the link would create nowhere.ini, and replacing the link would
             // fail the first check.
             EXPECT_TRUE(fs::is_symlink(f));
             EXPECT_EQ(fs::read_symlink(f), "nowhere.ini");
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
        // Taken after the case is planted, so mine.ini counts as present and any leftover file
        // would show as an extra name.
        const std::set<std::string> before = namesIn(folder.path());
        // With a usable default in place, the result below must come from what stands under the
        // settings name.
        program.write("quillow.ini", kDefault);
        EXPECT_EQ(installDefaultSettings(defaultFile(), file), DefaultSettingsCopy::UserFileKept);
        c.expectUnchanged(file);
        EXPECT_EQ(namesIn(folder.path()), before);
    }
}

}  // namespace
