#include <gtest/gtest.h>

#include <string>

#include "core/file_io.h"
#include "core/regular_file.h"
#include "tests/support/platform_files.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

// File attributes: Windows only.

// A read-only file is left as its owner asked, though Windows would let the
// rename replace it; the writer's temporary file goes with the failure.
TEST(FileIoWindowsTest, ReadOnlyTargetIsNotReplaced)
{
    TempDir dir;
    const fs::path target = dir.write("quillow.ini", "old");
    setReadOnly(target, true);
    RegularFile opened(target);
    ASSERT_TRUE(opened.isOpen());
    EXPECT_EQ(opened.permissions(), 0444u);
    EXPECT_FALSE(opened.isWritable(target));
    opened.close();

    AtomicFileWriter writer(target);
    writer.write("new");
    const auto failure = writer.commit();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->rfind("cannot replace ", 0), 0u) << *failure;
    EXPECT_EQ(writer.failureNumber(), EACCES);
    EXPECT_EQ(TempDir::read(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "temporary file left behind";

    setReadOnly(target, false);
    EXPECT_EQ(writeFileAtomically(target, "new"), std::nullopt);
    EXPECT_EQ(TempDir::read(target), "new");
}

// The probe refuses a hidden file, the settings side reads it, as the
// profile functions do; a replaced hidden file stays hidden.
TEST(FileIoWindowsTest, HiddenFileIsNoOrdinaryFileButStaysHiddenWhenReplaced)
{
    TempDir dir;
    const fs::path target = dir.write("quillow.ini", "old");
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(RegularFile(target).errorNumber(), ENODEV);
    EXPECT_TRUE(RegularFile(target, RegularFile::Accept::AnyFile).isOpen());

    EXPECT_EQ(writeFileAtomically(target, "new"), std::nullopt);
    EXPECT_EQ(TempDir::read(target), "new");
    EXPECT_NE(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
