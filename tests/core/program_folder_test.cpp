#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "core/program_folder.h"
#include "tests/support/platform_files.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

// The game finds its word files beside itself: a copy of a program in a
// folder of any name finds that folder, its name intact (a round trip
// through an ANSI code page would turn these letters into '?').
TEST(ProgramFolderTest, aProgramFindsTheFolderItWasStartedFrom)
{
    // The probe is built beside this test.
    const fs::path original = fs::exists(programFolder() / "program_folder_probe.exe")
                                  ? programFolder() / "program_folder_probe.exe"
                                  : programFolder() / "program_folder_probe";
    ASSERT_TRUE(fs::exists(original)) << original;

    TempDir dir;
    const fs::path folder = dir.path() / nonLatinFolderName();
    fs::create_directory(folder);
    const fs::path copy = folder / original.filename();
    fs::copy_file(original, copy);
    ASSERT_EQ(runProgram(copy), 0);

    std::ifstream in(folder / "reported-folder", std::ios::binary);
    ASSERT_TRUE(in.is_open()) << "nothing reported in the copy's folder";
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    fs::path::string_type name(bytes.size() / sizeof(fs::path::value_type), fs::path::value_type{});
    std::copy_n(bytes.data(), name.size() * sizeof(fs::path::value_type), reinterpret_cast<char*>(name.data()));
    const fs::path reported(name);
    EXPECT_EQ(reported.filename(), nonLatinFolderName());
    EXPECT_TRUE(fs::equivalent(reported, folder)) << reported;
}

}  // namespace
