#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/first_start.h"
#include "tests/settings/first_start_fixture.h"
#include "tests/support/platform_files.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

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

// What lies under the settings file's name is the user's, whatever it holds.
TEST_F(FirstStart, aFileOrFolderUnderTheSettingsNameIsLeftAsItIs)
{
    program.write("quillow.ini", kDefault);
    for (const std::string& text :
         {std::string("[Category]\nFile= 4\n"), std::string(), std::string("\0\xFF[Cat", 6)}) {
        config.write("quillow.ini", text);
        EXPECT_EQ(install(), DefaultSettingsCopy::UserFileKept);
        EXPECT_EQ(TempDir::read(settingsFile()), text);
        EXPECT_EQ(namesIn(config.path()), std::set<std::string>{"quillow.ini"});
    }
    fs::remove(settingsFile());
    fs::create_directory(settingsFile());
    EXPECT_EQ(install(), DefaultSettingsCopy::UserFileKept);
    EXPECT_TRUE(fs::is_empty(settingsFile()));
}

// A user profile of any name: the default lands in a settings folder that
// does not exist yet, its missing folders made on the way.
TEST_F(FirstStart, theDefaultReachesASettingsFolderOfAnyName)
{
    program.write("quillow.ini", kDefault);
    const fs::path settings = config.path() / nonLatinFolderName() / "Quillow" / "quillow.ini";
    EXPECT_EQ(installDefaultSettings(defaultFile(), settings), DefaultSettingsCopy::Copied);
    EXPECT_EQ(TempDir::read(settings), kDefault);
    EXPECT_EQ(installDefaultSettings(defaultFile(), settings), DefaultSettingsCopy::UserFileKept);
}

}  // namespace
