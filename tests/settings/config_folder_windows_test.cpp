#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "settings/config_folder.h"
#include "tests/support/platform_files.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

// The settings live in the user's roaming application data, which a
// standard user may write (the Windows folder is closed to them); Windows
// names that folder in APPDATA for every process too.
TEST(ConfigFolderWindowsTest, isQuillowInTheRoamingApplicationData)
{
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    ASSERT_NE(appData, nullptr);
    const fs::path folder = configFolder();
    EXPECT_EQ(folder.filename(), fs::path(L"Quillow"));
    EXPECT_TRUE(fs::equivalent(folder.parent_path(), fs::path(appData))) << folder;
}

TEST(ConfigFolderWindowsTest, makesEachMissingFolderOfAnyNameAndFailsWhereAFileStands)
{
    TempDir dir;
    const fs::path deep = dir.path() / nonLatinFolderName() / "Roaming" / "Quillow";
    EXPECT_TRUE(makeConfigFolders(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // A folder that exists is used as it is.
    dir.write("inside.txt", "x");
    EXPECT_TRUE(makeConfigFolders(dir.path()));
    EXPECT_EQ(TempDir::read(dir / "inside.txt"), "x");

    const fs::path file = dir.write("file", "not a folder");
    EXPECT_FALSE(makeConfigFolders(file));
    EXPECT_FALSE(makeConfigFolders(file / "below"));
    EXPECT_EQ(TempDir::read(file), "not a folder");
    EXPECT_FALSE(makeConfigFolders({}));
}

}  // namespace
