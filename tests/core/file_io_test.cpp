#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_io.h"
#include "core/regular_file.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
protected:
    // Sets the umask for one test and restores it after.
    void useUmask(mode_t mask) { m_savedMask = ::umask(mask); }
    ~FileIoTest() override
    {
        if (m_savedMask)
            ::umask(*m_savedMask);
    }

    static unsigned permissionsOf(const fs::path& path)
    {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return static_cast<unsigned>(st.st_mode & 07777);
    }

    static mode_t currentUmask()
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }

    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path()), {}));
    }

    TempDir dir;

private:
    std::optional<mode_t> m_savedMask;
};

TEST_F(FileIoTest, ReadsAWholeFileOfAnyLength)
{
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{200001}}) {
        std::string bytes(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>(i * 7 % 251);
        const fs::path file = dir.write("f.bin", bytes);
        std::string content = "stale";
        EXPECT_EQ(readWholeFile(file, content), std::nullopt) << length;
        EXPECT_EQ(content, bytes) << length;
    }
}

TEST_F(FileIoTest, ReadRefusesWhatIsNoRegularFileWithItsReason)
{
    const fs::path folder = dir / "sub";
    fs::create_directory(folder);
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        fs::path path;
        int number;
        std::string text;
    } cases[] = {
        {dir / "missing", ENOENT, "No such file or directory"},
        {folder, EISDIR, "is a folder"},
        // A FIFO is never opened, so the read does not wait for a writer.
        {fifo, ENODEV, "is not a regular file"},
    };
    for (const auto& c : cases) {
        std::string content = "stale";
        const auto error = readWholeFile(c.path, content);
        ASSERT_TRUE(error.has_value()) << c.path;
        EXPECT_EQ(error->number, c.number) << c.path;
        EXPECT_EQ(error->text, c.text) << c.path;
        EXPECT_TRUE(content.empty()) << c.path;
    }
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
        useUmask(mask);
        const fs::path target = dir / "new.dat";
        fs::remove(target);
        EXPECT_EQ(writeFileAtomically(target, "bytes"), std::nullopt);
        EXPECT_EQ(TempDir::read(target), "bytes");
        EXPECT_EQ(permissionsOf(target), 0666u & ~mask) << std::oct << mask;
        EXPECT_EQ(currentUmask(), mask);
    }
}

TEST_F(FileIoTest, ReplacesTheTargetWithGivenOrUsualPermissions)
{
    useUmask(022);
    const fs::path target = dir.write("old.ini", "old text that is longer");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);

    EXPECT_EQ(writeFileAtomically(target, "new", 0640u), std::nullopt);
    EXPECT_EQ(TempDir::read(target), "new");
    EXPECT_EQ(permissionsOf(target), 0640u);

    // Without permissions the replacement is a new file like any other.
    EXPECT_EQ(writeFileAtomically(target, "newer"), std::nullopt);
    EXPECT_EQ(TempDir::read(target), "newer");
    EXPECT_EQ(permissionsOf(target), 0644u);
    EXPECT_EQ(entries(), 1u) << "temporary file left behind";
}

TEST_F(FileIoTest, FailedWriteKeepsTheTargetAndLeavesNoTemporaryFile)
{
    const fs::path folder = dir / "sub";
    fs::create_directory(folder);

    const auto intoFolder = writeFileAtomically(folder, "bytes");
    ASSERT_TRUE(intoFolder.has_value());
    EXPECT_EQ(intoFolder->rfind("cannot replace " + folder.string(), 0), 0u) << *intoFolder;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));

    const auto noFolder = writeFileAtomically(dir / "none" / "x.dat", "bytes");
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_EQ(noFolder->rfind("cannot create a temporary file in " + (dir / "none").string(), 0), 0u) << *noFolder;

    EXPECT_EQ(entries(), 1u) << "temporary file left behind";
}

// A commit that keeps what exists takes a free name, and leaves whatever lies
// under a taken one (a file, a dangling link) as it was, with no temporary
// file left behind.
TEST_F(FileIoTest, CommitThatKeepsTheExistingTakesOnlyAFreeName)
{
    const auto commitKeeping = [](const fs::path& target) {
        AtomicFileWriter writer(target);
        writer.write("new");
        const auto failure = writer.commit(AtomicFileWriter::Existing::Keep);
        return std::make_pair(failure.has_value(), writer.failureNumber());
    };

    EXPECT_EQ(commitKeeping(dir / "free.ini"), std::make_pair(false, 0));
    EXPECT_EQ(TempDir::read(dir / "free.ini"), "new");

    dir.write("taken.ini", "old");
    EXPECT_EQ(commitKeeping(dir / "taken.ini"), std::make_pair(true, EEXIST));
    EXPECT_EQ(TempDir::read(dir / "taken.ini"), "old");

    fs::create_symlink(dir / "nowhere", dir / "dangling.ini");
    EXPECT_EQ(commitKeeping(dir / "dangling.ini"), std::make_pair(true, EEXIST));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    EXPECT_EQ(entries(), 3u) << "temporary file left behind";
}

// A process id that no process has now: that of a child already reaped.
pid_t goneProcessId()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// Killed writes left their temporary files beside the target for good: 38
// of 300 kills at exit, 1.64 GB for a 20 MB file. The next write removes
// them, and nothing that merely looks like them.
TEST_F(FileIoTest, WriteRemovesTemporaryFilesOfKilledWritesOnly)
{
    const std::string gone = std::to_string(goneProcessId());
    const std::string alive = std::to_string(::getpid());
    const fs::path target = dir.write("quillow.ini", "old");
    const std::vector<std::string> stale = {
        ".quillow.ini.tmp-" + gone + "-0-123456",
        ".quillow.ini.tmp-" + gone + "-17-0",
    };
    const std::vector<std::string> kept = {
        ".quillow.ini.tmp-" + alive + "-0-1",     // a write still running
        ".quillow.ini.tmp-" + gone + "-0-1x",     // not the writer's form
        ".quillow.ini.tmp-" + gone + "-0",        // a number short
        ".quillow.ini.tmp--0-1",                  // no process id
        "quillow.ini.tmp-" + gone + "-0-1",       // no leading dot
        ".other.ini.tmp-" + gone + "-0-1",        // another file's
        ".quillow.ini.tmp-" + gone + "-0-2",      // a folder (made below)
        ".quillow.ini.tmp-" + gone + "-0-3",      // a symbolic link (made below)
        ".quillow.ini.old.tmp-" + gone + "-0-1",  // another name that starts alike
    };
    for (const std::string& name : stale)
        dir.write(name, std::string(1000, 't'));
    for (std::size_t i = 0; i < 6; ++i)
        dir.write(kept[i], "keep");
    fs::create_directory(dir / kept[6]);
    fs::create_symlink(target, dir / kept[7]);
    dir.write(kept[8], "keep");

    EXPECT_EQ(writeFileAtomically(target, "new"), std::nullopt);
    EXPECT_EQ(TempDir::read(target), "new");
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / name))) << name;
    EXPECT_EQ(entries(), 1 + kept.size());
}

// The settings writer builds the new file from ranges of the old one; holes
// stay holes and every byte lands where it belongs.
TEST_F(FileIoTest, WriterCopiesRangesOfAFileAroundNewBytes)
{
    const fs::path source = dir / "source.bin";
    {
        const int fd = ::open(source.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
        ASSERT_EQ(::pwrite(fd, "tail", 4, 1 << 20), 4);  // a hole of about 1 MiB between
        ::close(fd);
    }
    const std::string whole = "head" + std::string((1 << 20) - 4, '\0') + "tail";
    RegularFile in(source);
    ASSERT_TRUE(in.isOpen());
    const struct {
        std::uint64_t cut, resume;
    } cases[] = {{0, 0}, {2, 3}, {4, 1 << 20}, {1 << 19, (1 << 19) + 1}, {whole.size(), whole.size()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cut) + ", " + std::to_string(c.resume));
        const fs::path target = dir / "target.bin";
        AtomicFileWriter out(target);
        EXPECT_TRUE(out.copy(in, 0, c.cut));
        EXPECT_TRUE(out.write("<new>"));
        EXPECT_TRUE(out.copy(in, c.resume));
        EXPECT_EQ(out.commit(), std::nullopt);
        EXPECT_TRUE(TempDir::read(target) == whole.substr(0, c.cut) + "<new>" + whole.substr(c.resume));
    }
    struct stat st {};
    ASSERT_EQ(::stat(source.c_str(), &st), 0);
    if (st.st_blocks * 512 < (1 << 19)) {  // the file system keeps holes
        ASSERT_EQ(::stat((dir / "target.bin").c_str(), &st), 0);
        EXPECT_LT(st.st_blocks * 512, 1 << 19) << "the hole was written out";
    }

    // A range past the end fails the whole write, leaving nothing behind.
    {
        AtomicFileWriter out(dir / "short.bin");
        EXPECT_FALSE(out.copy(in, 0, whole.size() + 1));
        EXPECT_FALSE(out.write("more"));
        EXPECT_TRUE(out.commit().has_value());
    }
    EXPECT_FALSE(fs::exists(dir / "short.bin"));
    EXPECT_EQ(entries(), 2u);
}

}  // namespace
