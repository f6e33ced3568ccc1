#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "core/file_io.h"
#include "core/regular_file.h"
#include "tests/core/file_io_fixture.h"
#include "tests/support/file_mode.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

// Permissions, the umask and links: POSIX only.

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST_F(FileIoTest, OpenerReportsSizeAndPermissions)
{
    const fs::path file = dir.write("f.txt", "hello");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    RegularFile opened(file);
    ASSERT_TRUE(opened.isOpen());
    EXPECT_EQ(opened.errorNumber(), 0);
    EXPECT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened.permissions(), 0640u);
    std::string rest = "<";
    EXPECT_TRUE(opened.readRest(rest));
    EXPECT_EQ(rest, "<hello");
}

// A writer that changed the process's umask to learn it would, for that
// moment, let every other thread create files with the wrong permissions.
TEST_F(FileIoTest, NewFileGetsTheUsualPermissionsAndTheUmaskStays)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        const ScopedUmask scoped(mask);
        const fs::path target = dir / "new.dat";
        fs::remove(target);
        EXPECT_EQ(writeFileAtomically(target, "bytes"), std::nullopt);
        EXPECT_EQ(TempDir::read(target), "bytes");
        EXPECT_EQ(modeOf(target), 0666u & ~mask) << std::oct << mask;
        EXPECT_EQ(currentUmask(), mask);
    }
}

TEST_F(FileIoTest, ReplacesTheTargetWithGivenOrUsualPermissions)
{
    const ScopedUmask scoped(022);
    const fs::path target = dir.write("old.ini", "old text that is longer");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);

    EXPECT_EQ(writeFileAtomically(target, "new", 0640u), std::nullopt);
    EXPECT_EQ(TempDir::read(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);

    // Without permissions the replacement is a new file like any other.
    EXPECT_EQ(writeFileAtomically(target, "newer"), std::nullopt);
    EXPECT_EQ(TempDir::read(target), "newer");
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(entries(), 1u) << "temporary file left behind";
}

// A dangling link under the target's name is something there: a commit that
// keeps what exists neither follows it nor replaces it.
TEST_F(FileIoTest, CommitThatKeepsTheExistingLeavesADanglingLink)
{
    fs::create_symlink(dir / "nowhere", dir / "dangling.ini");
    AtomicFileWriter writer(dir / "dangling.ini");
    writer.write("new");
    EXPECT_TRUE(writer.commit(AtomicFileWriter::Existing::Keep).has_value());
    EXPECT_EQ(writer.failureNumber(), EEXIST);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(entries(), 1u) << "temporary file left behind";
}

}  // namespace
