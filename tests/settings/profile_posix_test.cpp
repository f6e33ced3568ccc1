#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

#include "settings/profile.h"
#include "tests/settings/profile_fixture.h"
#include "tests/support/file_mode.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

// FIFOs, modes, other users, file-size limits and links: POSIX only.

// Without the regular-file check a FIFO would block the start for ever.
TEST_F(ProfileTest, readsDefaultFromAFifo)
{
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(readFile(), std::nullopt);
    EXPECT_FALSE(WritePrivateProfileString("Category", "File", " 3", file));
    EXPECT_TRUE(fs::is_fifo(file));
}

// Without a mode of its own the writer made its folders 0755 under the usual
// umask, while the first start made them 0700; under an empty umask only the
// writer's own mode keeps group and others out.
TEST_F(ProfileTest, createsMissingFoldersForTheUserAlone)
{
    fs::permissions(dir.path(), fs::perms(0751));
    const ScopedUmask mask(0);
    const fs::path nested = dir / "a" / "b" / "quillow.ini";
    ASSERT_TRUE(WritePrivateProfileString("Category", "File", " 3", nested));
    EXPECT_EQ(TempDir::read(nested), "[Category]\nFile= 3\n");
    for (const fs::path& made : {dir / "a", dir / "a" / "b"})
        EXPECT_EQ(modeOf(made), 0700u) << made;
    EXPECT_EQ(modeOf(dir.path()), 0751u);
}

// A file its owner may not write, though others may (mode 0466), in a folder
// the owner may write: without the writer's check of this user's own access
// the new text was renamed over it. Root may write any file, so this runs as
// an ordinary user.
TEST_F(ProfileTest, leavesAFileThisUserMayNotWriteAsItIs)
{
    const std::string old = "[Category]\nFile=1\n";
    dir.write("quillow.ini", old);
    fs::permissions(file, fs::perms(0466));
    runAsUnprivilegedUser({dir.path()}, [&] {
        EXPECT_FALSE(WritePrivateProfileString("Category", "File", " 3", file));
        EXPECT_EQ(TempDir::read(file), old);
        EXPECT_EQ(modeOf(file), 0466u);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "temporary file left behind";
    });
}

// A writer that truncates the file and then writes in place loses the old
// settings when the disk fills up; the limit on file size stands in for a
// full disk and stops root too.
TEST_F(ProfileTest, keepsOldFileWhenNewTextCannotBeWrittenInFull)
{
    const std::string old = "[Category]\nFile=1\n; " + std::string(8192, 'c') + "\n";
    dir.write("quillow.ini", old);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1024;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WritePrivateProfileString("Category", "File", " 3", file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(TempDir::read(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "temporary file left behind";
}

TEST_F(ProfileTest, keepsPermissionsAndSymbolicLink)
{
    const fs::path real = dir.write("real.ini", "[Category]\nFile=1\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, file);

    ASSERT_TRUE(WritePrivateProfileString("Category", "File", " 3", file));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(TempDir::read(real), "[Category]\nFile= 3\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
