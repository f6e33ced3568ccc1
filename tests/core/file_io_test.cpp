#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/file_io.h"
#include "core/regular_file.h"
#include "tests/support/platform_files.h"
#include "tests/core/file_io_fixture.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

namespace fs = std::filesystem;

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
    struct Case {
        fs::path path;
        int number;
        std::string text;
    };
    const auto expectRefused = [](const Case& c) {
        std::string content = "stale";
        const auto error = readWholeFile(c.path, content);
        ASSERT_TRUE(error.has_value()) << c.path;
        EXPECT_EQ(error->number, c.number) << c.path;
        EXPECT_EQ(error->text, c.text) << c.path;
        EXPECT_TRUE(content.empty()) << c.path;
    };
    expectRefused({dir / "missing", ENOENT, "No such file or directory"});
    expectRefused({folder, EISDIR, "is a folder"});
    // A FIFO is never opened, so the read does not wait for a writer; a
    // hidden or system file is no ordinary file on Windows.
    forEachNotOrdinary(dir.path(), "other", "bytes", [&](const NotOrdinary& entry) {
        SCOPED_TRACE(entry.what);
        expectRefused({entry.path, ENODEV, "is not a regular file"});
    });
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
// under a taken one (a file, a folder) as it was, with no temporary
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

    fs::create_directory(dir / "folder.ini");
    EXPECT_EQ(commitKeeping(dir / "folder.ini"), std::make_pair(true, EEXIST));
    EXPECT_TRUE(fs::is_empty(dir / "folder.ini"));

    EXPECT_EQ(entries(), 3u) << "temporary file left behind";
}

// Killed writes left their temporary files beside the target for good: 38
// of 300 kills at exit, 1.64 GB for a 20 MB file. The next write removes
// them, and nothing that merely looks like them.
TEST_F(FileIoTest, WriteRemovesTemporaryFilesOfKilledWritesOnly)
{
    const std::string gone = std::to_string(goneProcessId());
    const std::string alive = std::to_string(ownProcessId());
    const fs::path target = dir.write("quillow.ini", "old");
    const std::vector<std::string> stale = {
        ".quillow.ini.tmp-" + gone + "-0-123456",
        ".quillow.ini.tmp-" + gone + "-17-0",
    };
    std::vector<std::string> kept = {
        ".quillow.ini.tmp-" + alive + "-0-1",     // a write still running
        ".quillow.ini.tmp-" + gone + "-0-1x",     // not the writer's form
        ".quillow.ini.tmp-" + gone + "-0",        // a number short
        ".quillow.ini.tmp--0-1",                  // no process id
        "quillow.ini.tmp-" + gone + "-0-1",       // no leading dot
        ".other.ini.tmp-" + gone + "-0-1",        // another file's
        ".quillow.ini.tmp-" + gone + "-0-2",      // a folder (made below)
        ".quillow.ini.old.tmp-" + gone + "-0-1",  // another name that starts alike
    };
    ASSERT_NE(gone, "0");
    for (const std::string& name : stale)
        dir.write(name, std::string(1000, 't'));
    for (std::size_t i = 0; i < 6; ++i)
        dir.write(kept[i], "keep");
    fs::create_directory(dir / kept[6]);
    dir.write(kept[7], "keep");
    // A symbolic link, where links can be made.
    const std::string link = ".quillow.ini.tmp-" + gone + "-0-3";
    if (makeSymlink(target, dir / link))
        kept.push_back(link);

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
        std::ofstream out(source, std::ios::binary);
        out.write("head", 4);
        out.seekp(1 << 20);  // a hole of about 1 MiB between, where the file system keeps holes
        out.write("tail", 4);
        ASSERT_TRUE(out.good());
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
    const auto sourceBytes = allocatedBytes(source);
    if (sourceBytes && *sourceBytes < (1 << 19)) {  // the file system keeps holes
        const auto targetBytes = allocatedBytes(dir / "target.bin");
        ASSERT_TRUE(targetBytes.has_value());
        EXPECT_LT(*targetBytes, 1u << 19) << "the hole was written out";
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

// A program, word or settings folder may carry any name the system allows;
// a round trip through an ANSI code page would lose these letters on Windows.
TEST_F(FileIoTest, WritesAndReadsInAFolderOfAnyName)
{
    const fs::path folder = dir.path() / nonLatinFolderName();
    fs::create_directory(folder);
    const fs::path target = folder / "quillow.ini";
    EXPECT_EQ(writeFileAtomically(target, "first"), std::nullopt);
    EXPECT_EQ(writeFileAtomically(target, "second"), std::nullopt);
    std::string content;
    EXPECT_EQ(readWholeFile(target, content), std::nullopt);
    EXPECT_EQ(content, "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "temporary file left behind";
}

}  // namespace
