/*
 * Checks which folder is picked for the configuration and how a missing chain of folders is made.
 * The first test feeds pairs of XDG_CONFIG_HOME and HOME to configFolder() and compares the path
 * it returns. The others hand paths to makeConfigFolders() and then look at the disk: modes, links
 * and file contents, besides the returned bool. The table tests build a new temporary folder for
 * each row, so rows can reuse names such as "link" and "file".
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "settings/config_folder.h"
#include "tests/support/file_mode.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

// An empty variable counts as unset, and a relative XDG_CONFIG_HOME is passed over: "relative/cfg"
// with HOME "/h" gives "/h/.config". An accepted XDG value is the result itself, while ".config"
// is added to the other two sources.
TEST(ConfigFolderTest, prefersAbsoluteXdgThenHomeThenPasswordEntry)
{
    // The last fallback depends on the machine, so the expected path comes from the running user's
    // own entry. It is copied into a string because a later getpwuid call may overwrite the entry.
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string passwdConfig = std::string(entry->pw_dir) + "/.config";
    const struct {
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {"/x/cfg", "/h", "/x/cfg"},         {"relative/cfg", "/h", "/h/.config"},       {"", "/h", "/h/.config"},
        {std::nullopt, "/h", "/h/.config"}, {std::nullopt, std::nullopt, passwdConfig}, {"", "", passwdConfig},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(configFolder(), c.expected)
            << "XDG_CONFIG_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

// Under an empty umask only the maker's own mode keeps group and others out
// of the folders it makes; the folders on the way that exist keep theirs.
TEST(MakeConfigFoldersTest, makesEachMissingFolderForTheUserAloneAndLeavesTheOthers)
{
    TempDir dir;
    // 0751 here and 0755 below both differ from the 0700 expected of new folders, so tightening an
    // existing one would show.
    fs::permissions(dir.path(), fs::perms(0751));
    fs::create_directory(dir / "home");
    fs::permissions(dir / "home", fs::perms(0755));
    const ScopedUmask mask(0);

    // Three levels are missing below "home", so the folders in between are tested as well as the
    // last one.
    const fs::path deep = dir / "home" / ".config" / "quillow" / "more";
    EXPECT_TRUE(makeConfigFolders(deep));
    for (const fs::path& made : {dir / "home" / ".config", dir / "home" / ".config" / "quillow", deep})
        EXPECT_EQ(modeOf(made), 0700u) << made;
    EXPECT_EQ(modeOf(dir / "home"), 0755u);
    EXPECT_EQ(modeOf(dir.path()), 0751u);

    // A folder that exists is used as it is, whatever its mode.
    fs::permissions(deep, fs::perms(0750));
    EXPECT_TRUE(makeConfigFolders(deep));
    EXPECT_EQ(modeOf(deep), 0750u);
    EXPECT_TRUE(fs::is_empty(deep));
}

// Each row prepares a path and then checks where the folder landed. In the dot-dot row, "a/./../b"
// has to end up as "b" beside "a".
TEST(MakeConfigFoldersTest, reachesTheFolderByAnyWayTheSystemAllows)
{
    const struct {
        const char* what;
        std::function<fs::path(const TempDir&)> prepare;  // returns the folder to make
        std::function<void(const TempDir&)> expectMade;
    } cases[] = {
        {"names of any bytes", [](const TempDir& d) { return d / "caf\xe9" / "\xff\xfe\x01 x"; },
         [](const TempDir& d) { EXPECT_TRUE(fs::is_directory(d / "caf\xe9" / "\xff\xfe\x01 x")); }},
        {"a final slash", [](const TempDir& d) { return fs::path((d / "a" / "b").string() + "/"); },
         [](const TempDir& d) { EXPECT_TRUE(fs::is_directory(d / "a" / "b")); }},
        {"dot and dot-dot", [](const TempDir& d) { return d / "a" / "." / ".." / "b"; },
         [](const TempDir& d) { EXPECT_TRUE(fs::is_directory(d / "b")); }},
        {"a link to a folder on the way",
         [](const TempDir& d) {
             fs::create_directory(d / "real");
             fs::create_directory_symlink("real", d / "link");
             return d / "link" / "sub";
         },
         [](const TempDir& d) {
             // The link must still be a link, with the new folder inside its target, not a real
             // folder put in the link's place.
             EXPECT_TRUE(fs::is_symlink(d / "link"));
             EXPECT_TRUE(fs::is_directory(d / "real" / "sub"));
         }},
        {"a link to a folder as the folder itself",
         [](const TempDir& d) {
             fs::create_directory(d / "real");
             fs::create_directory_symlink("real", d / "link");
             return d / "link";
         },
         [](const TempDir& d) {
             EXPECT_TRUE(fs::is_symlink(d / "link"));
             EXPECT_TRUE(fs::is_empty(d / "real"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both link rows create "link", and creating it a second time in the same folder would
        // throw.
        const TempDir dir;
        EXPECT_TRUE(makeConfigFolders(c.prepare(dir)));
        c.expectMade(dir);
    }
}

// A refusal has to return false and also leave the obstacle as it was.
TEST(MakeConfigFoldersTest, failsWhereSomethingElseStandsInTheWay)
{
    const struct {
        const char* what;
        std::function<fs::path(const TempDir&)> prepare;  // returns the folder to make
    } cases[] = {
        {"a file on the way",
         [](const TempDir& d) {
             d.write("file", "keep");
             return d / "file" / "sub";
         }},
        {"a file as the folder itself",
         [](const TempDir& d) {
             d.write("file", "keep");
             return d / "file";
         }},
        {"a link to a file",
         [](const TempDir& d) {
             d.write("file", "keep");
             fs::create_symlink("file", d / "link");
             return d / "link" / "sub";
         }},
        {"a dangling link on the way",
         [](const TempDir& d) {
             fs::create_symlink("gone", d / "link");
             return d / "link" / "sub";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const fs::path folder = c.prepare(dir);
        EXPECT_FALSE(makeConfigFolders(folder));
        // Creating "gone" would mean the dangling link had been followed to make its target.
        EXPECT_FALSE(fs::exists(dir / "gone"));
        if (fs::exists(dir / "file")) {
            // symlink_status looks at the entry itself, so a link put in the file's place would
            // not pass as the file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "file")));
            EXPECT_EQ(TempDir::read(dir / "file"), "keep");
        }
    }
    // An empty path names no folder to make, and that counts as a failure, not as nothing left to
    // do.
    EXPECT_FALSE(makeConfigFolders({}));
}

}  // namespace
