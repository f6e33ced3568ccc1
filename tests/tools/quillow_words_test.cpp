/*
 * Runs the command-line word tool as a separate process and judges it by its exit status, its two
 * output streams and the files it leaves behind. quillowWords starts one run and waits for it to
 * end, so a test can build a file and then pass it to list or check in later runs. The fixture
 * gives each test a folder of its own for the list and the output. Expected file bytes come from
 * wordFileBytes, so the tests compare the tool with encodeRecord and do not spell out the
 * scrambled bytes. The last test turns to the word files of the program folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/codepage.h"
#include "core/word_file.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"
#include "tests/support/word_file_fixture.h"

using namespace quillow;
using namespace quillow::testing;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Status is the exit code, or -1 when the tool could not be started or was ended by a signal.
// After a failed start both strings are empty.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built quillow-words (or the copy of it at `tool`) with `args`; its
// output is caught in files of a folder of its own, so the folder under test
// holds only what the tool made. With `memoryCapKiB` the tool runs under a
// shell's `ulimit -v` of that size.
ToolRun quillowWords(const std::vector<std::string>& args, std::optional<unsigned> memoryCapKiB = std::nullopt,
                     const std::string& tool = build_paths::kWordsTool)
{
    const TempDir capture;
    const std::string outFile = capture / "stdout";
    const std::string errFile = capture / "stderr";
    std::vector<std::string> argv;
    // The shell takes the first argument after the script as $0 and the rest as "$@", so the tool
    // and its arguments pass through without further quoting. The && keeps the tool from running
    // uncapped if ulimit fails, and exec puts the tool in the shell's process, so the status
    // waited for is the tool's own.
    if (memoryCapKiB)
        argv = {"/bin/sh", "-c", "ulimit -v " + std::to_string(*memoryCapKiB) + R"( && exec "$0" "$@")"};
    argv.push_back(tool);
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, so argv must stay alive and unchanged until
    // posix_spawn has returned.
    std::vector<char*> cargv;
    cargv.reserve(argv.size());
    for (std::string& arg : argv)
        cargv.push_back(arg.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The two opens happen in the child only, so the test program's own output is untouched. Files
    // rather than pipes also mean that the tool cannot block on a full pipe while the test is
    // still waiting for it.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // The first argument is used as a path with no search of PATH. An error comes back as the
    // return value, not through errno.
    const int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ToolRun run;
    if (spawned != 0)
        return run;
    int status = 0;
    // A signal can interrupt the wait before the tool has ended; EINTR means that it must be
    // started again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit code is defined only after a normal exit, so an abort is reported as -1 and cannot
    // be mistaken for a documented status.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = TempDir::read(outFile);
    run.err = TempDir::read(errFile);
    return run;
}

// Words W1, W2, ... Wn, one a line.
std::string numberedList(int n)
{
    std::string text;
    for (int k = 1; k <= n; ++k)
        text += "W" + std::to_string(k) + "\n";
    return text;
}

// GoogleTest makes a new object for each test, so no list or output carries over from one test to
// the next.
class QuillowWords : public ::testing::Test {
protected:
    std::filesystem::path writeList(const std::string& text) const { return dir.write("list.txt", text); }

    // Folders and leftover temporary files are included, which is how the tests notice anything
    // the tool failed to tidy up. The names are sorted because a directory iterator gives them in
    // no fixed order.
    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must be declared before out, whose initialiser uses it.
    TempDir dir;
    const std::string out = dir / "out.dat";
};

TEST_F(QuillowWords, BuildThenListGivesTheWordsBackAsTheBoardShowsThem)
{
    // The three forms differ only where the tool changes something: build trims and converts but
    // keeps the case, while list prints capitals.
    struct Case {
        std::string line;    // as written in the list, UTF-8
        std::string stored;  // the word in the file, Windows-1252
        std::string listed;  // as list prints it, UTF-8
    };
    // In the accented word the last "e" is a literal of its own because a hex escape takes in
    // every hex digit that follows, and "\xE9e" would be read as one escape.
    const std::vector<Case> cases = {
        {"A", "A", "A"},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},  // fills the field: no end mark
        {"ICE CREAM", "ICE CREAM", "ICE CREAM"},
        {"X-RAY", "X-RAY", "X-RAY"},
        {"CAFÉ", "CAF\xC9", "CAFÉ"},
        {"crème brûlée",
         "cr\xE8me br\xFBl\xE9"
         "e",
         "CRÈME BRÛLÉE"},
        {" \tTRIMMED \r", "TRIMMED", "TRIMMED"},
    };
    // A byte-order mark, comments and blank lines are skipped.
    std::string text = "\xEF\xBB\xBF# comment\n\n   # indented comment\n \t\r\n";
    std::vector<Record> records;
    std::string listed;
    for (const Case& c : cases) {
        text += c.line + "\n";
        // The size is read before the record is added, so the first word gets 1 and the seventh
        // gets 7. Skipped lines of the list use up no number.
        records.push_back({static_cast<std::int16_t>(records.size() + 1), c.stored});
        listed += c.listed + "\n";
    }
    const auto list = writeList(text);

    const ToolRun build = quillowWords({"build", list, out});
    // The steps below read the file just built, so the test stops here if there is none.
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(build.err, "");
    EXPECT_EQ(TempDir::read(out), wordFileBytes(records));
    EXPECT_EQ(quillowWords({"list", out}).out, listed);
    const ToolRun check = quillowWords({"check", out});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "7 words\n");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"list.txt", "out.dat"}));
}

// 32,767 is the largest value of the 16-bit record number. The leading line break in the expected
// ending makes sure that W32766 is a whole line and not the tail of a longer one.
TEST_F(QuillowWords, BuildsTheLargestListTheGameCanUse)
{
    const ToolRun build = quillowWords({"build", writeList(numberedList(32767)), out});
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(quillowWords({"check", out}).out, "32767 words\n");
    EXPECT_THAT(quillowWords({"list", out}).out, ::testing::EndsWith("\nW32766\nW32767\n"));
}

// Each bad list is built twice, first with no output file and then over an existing one, because a
// refusal must neither create a file nor touch an old one.
TEST_F(QuillowWords, BuildRefusesABadListAndLeavesTheOutputAlone)
{
    struct Case {
        std::string name;
        std::string list;
        std::string where;   // ":LINE" or "" for the whole list
        std::string reason;  // start of the reason
    };
    const std::vector<Case> cases = {
        {"too long", "CAT\n# 16 letters:\nABCDEFGHIJKLMNOP\n", ":3", "\"ABCDEFGHIJKLMNOP\" has 16 characters"},
        {"not in the code page", "CAT\nΔELTA\n", ":2", "character 1 is not in the Windows-1252 code page"},
        {"invalid UTF-8", "CAF\xC3\n", ":1", "character 4 is not in the Windows-1252 code page"},
        {"control character", "CAT\nBED\tTIME\n", ":2", "character 4 is a control character (U+0009)"},
        {"C1 control", "CAT\nO\xC2\x81K\n", ":2", "character 2 is a control character (U+0081)"},
        {"duplicate", "CAT\nDOG\n\ncat\n", ":4", "\"cat\" repeats the word of line 1"},
        {"empty list", "# nothing but comments\n\n  \n", "", "no words"},
        {"32,768 words", numberedList(32768), ":32768", "word 32,768: a word file holds at most 32,767 words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = writeList(c.list);
        // The case before left its "old" file here. On the first pass there is nothing to remove,
        // which is not an error.
        std::filesystem::remove(out);

        ToolRun build = quillowWords({"build", list, out});
        EXPECT_EQ(build.status, 1);
        // Only the start of the message is fixed: the list's path, the line if there is one, then
        // the reason. Text after that may change freely.
        EXPECT_THAT(build.err, StartsWith(list.string() + c.where + ": " + c.reason));
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"list.txt"}));

        dir.write("out.dat", "old");
        build = quillowWords({"build", list, out});
        EXPECT_EQ(build.status, 1);
        EXPECT_EQ(TempDir::read(out), "old");
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"list.txt", "out.dat"}));
    }
}

TEST_F(QuillowWords, CheckReportsTheFirstFaultWithItsRecordAndOffset)
{
    struct Case {
        std::string name;
        std::string bytes;
        std::string fault;
    };
    // A record is 17 bytes, a 2-byte number and a 15-byte word, so records 2 and 3 start at bytes
    // 17 and 34. In the out-of-order case records 2 and 3 are both wrong, and the earlier one must
    // be named. The fragment is given its length of 3 because its second byte is zero and would
    // otherwise end the string.
    const std::vector<Case> cases = {
        {"first record numbered 0", wordFileBytes({{0, "CAT"}, {2, "DOG"}}),
         "record 1 at byte 0: numbered 0, expected 1"},
        {"first record numbered -1", wordFileBytes({{-1, "CAT"}}), "record 1 at byte 0: numbered -1, expected 1"},
        {"out of order", wordFileBytes({{1, "CAT"}, {3, "DOG"}, {2, "EMU"}}),
         "record 2 at byte 17: numbered 3, expected 2"},
        {"trailing fragment", wordFileBytes({{1, "CAT"}, {2, "DOG"}}, std::string("\x03\x00\x41", 3)),
         "record 3 at byte 34: trailing fragment of 3 bytes"},
        {"control character first", wordFileBytes({{1, "CAT"}, {2, "\x01OWL"}}),
         "record 2 at byte 17: the word is empty: its first character unscrambles to code 1"},
        {"control character inside", wordFileBytes({{1, "CAT"}, {2, "DOG"}, {3, "E\x7FU"}}),
         "record 3 at byte 34: character 2 unscrambles to code 127"},
        {"empty file", "", "record 1 at byte 0: no record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.write("bad.dat", c.bytes);
        const ToolRun check = quillowWords({"check", file});
        // A fault goes to the error output alone; the word count must not be printed as well.
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.out, "");
        EXPECT_THAT(check.err, StartsWith(file.string() + ": " + c.fault));
    }
}

// Past 32,767 records the numbers no longer fit: the game can never draw
// record 32,768, so the file is refused there.
TEST_F(QuillowWords, CheckRefusesMoreRecordsThanTheGameCanNumber)
{
    std::vector<Record> records;
    // The last k does not fit in 16 bits and wraps to -32768. The tool must still report the
    // count, not a wrong number, at byte 32,767 × 17 = 557,039.
    for (int k = 1; k <= 32768; ++k)
        records.push_back({static_cast<std::int16_t>(k), "W"});
    const auto file = dir.write("big.dat", wordFileBytes(records));
    const ToolRun check = quillowWords({"check", file});
    EXPECT_EQ(check.status, 1);
    EXPECT_THAT(check.err, StartsWith(file.string() + ": record 32768 at byte 557039: more than 32,767 records"));
}

// Exit status 0 goes with help, 2 with a wrong command line and 1 with a file that cannot be read
// or written.
TEST_F(QuillowWords, UsageAndFileErrors)
{
    const std::string missing = dir / "missing.dat";
    const std::string folder = dir / "sub";
    std::filesystem::create_directory(folder);
    const std::string list = writeList("CAT\n");
    const auto locked = dir.write("locked.dat", wordFileBytes({{1, "CAT"}}));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;                  // expected start of the standard output
        std::string err;                  // expected part of the error output
        bool asUnprivilegedUser = false;  // root reads any file
    };
    // Help wins over the other arguments, so "check x.dat --help" succeeds although x.dat does not
    // exist.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: quillow-words COMMAND", ""},
        {{"-h"}, 0, "Usage: quillow-words COMMAND", ""},
        {{"build", "--help"}, 0, "Usage: quillow-words build LIST.txt OUT.dat", ""},
        {{"list", "-h"}, 0, "Usage: quillow-words list FILE.dat", ""},
        {{"check", "x.dat", "--help"}, 0, "Usage: quillow-words check FILE.dat", ""},
        {{}, 2, "", "no command given"},
        {{"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        {{"build", list}, 2, "", "build takes 2 files, got 1"},
        {{"check", missing, missing}, 2, "", "check takes 1 file, got 2"},
        {{"list", "--bogus", missing}, 2, "", "unknown option '--bogus'"},
        {{"check", missing}, 1, "", missing + ": No such file or directory"},
        {{"list", folder}, 1, "", folder + ": is a folder"},
        {{"build", missing, dir / "x.dat"}, 1, "", missing + ": No such file or directory"},
        {{"build", list, dir / "no" / "x.dat"}, 1, "", "cannot create a temporary file in " + (dir / "no").string()},
        {{"build", list, folder}, 1, "", "cannot replace " + folder},
        {{"check", locked}, 1, "", locked.string() + ": Permission denied", true},
    };
    // The unprivileged user runs a copy of the tool, since the build folder
    // need not be open to it.
    const TempDir tools;
    const std::string tool = tools / "quillow-words";
    std::filesystem::copy_file(build_paths::kWordsTool, tool);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // The program is a parameter so that the same checks serve both the built tool and its
        // copy. An empty expected text matches whatever was printed.
        const auto expectRun = [&](const std::string& program) {
            const ToolRun run = quillowWords(c.args, std::nullopt, program);
            EXPECT_EQ(run.status, c.status);
            EXPECT_THAT(run.out, StartsWith(c.out));
            EXPECT_THAT(run.err, HasSubstr(c.err));
            // A wrong command line must also point the user to the help.
            if (c.status == 2) {
                EXPECT_THAT(run.err, HasSubstr("--help"));
            }
        };
        if (c.asUnprivilegedUser)
            runAsUnprivilegedUser({tools.path(), dir.path()}, [&] { expectRun(tool); });
        else
            expectRun(build_paths::kWordsTool);
    }
    // No output and no temporary file is left behind.
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"list.txt", "locked.dat", "sub"}));
}

// Reading a list larger than the memory the tool may use threw an uncaught
// std::bad_alloc, and the tool aborted instead of exiting 1 as documented.
TEST_F(QuillowWords, BuildExitsOneOnAListItCannotHoldInMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any memory cap leaves";
#endif
    const auto list = writeList("");
    // The file grows to 1 GiB of zero bytes, four times the 256 MiB (256 × 1024 KiB) that the tool
    // is allowed below.
    std::filesystem::resize_file(list, std::uintmax_t{1} << 30);  // sparse: no disk used
    const ToolRun build = quillowWords({"build", list, out}, 256 * 1024);
    EXPECT_EQ(build.status, 1) << build.err;
    EXPECT_THAT(build.err, HasSubstr(list.string() + ": the list is too large to hold in memory"));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"list.txt"}));
}

// The nine word files of the program folder are those of the committed
// lists: they pass the check and hold each list's words in order.
TEST(BuiltWordFiles, PassTheCheckAndHoldTheirLists)
{
    for (const char* name :
         {"animals", "food", "holidays", "home", "leisure", "seasons", "sports", "weather", "misc"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file =
            std::filesystem::path(build_paths::kProgramDir) / (std::string(name) + ".dat");
#ifndef QUILLOW_DATA_BUILT
        // When the build promises the data, this check is compiled out and a missing file fails
        // the test at the check command. Otherwise the first missing file skips the whole test,
        // not just that name.
        if (!std::filesystem::exists(file))
            GTEST_SKIP() << "the word files are not part of this build";
#endif
        const ToolRun check = quillowWords({"check", file});
        EXPECT_EQ(check.status, 0) << check.err;

        std::string expected;
        // The expected text is worked out from the list by the same rules that build follows: trim
        // blanks, tabs and carriage returns, and pass over empty lines and comments.
        std::istringstream source(
            TempDir::read(std::filesystem::path(build_paths::kWordLists) / (std::string(name) + ".txt")));
        for (std::string line; std::getline(source, line);) {
            const auto first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos || line[first] == '#')
                continue;
            // The length is last + 1 - first: for "  OAK \r" that is 4 + 1 - 2 = 3.
            const std::string word =
                encode1252FromUtf8(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first)).value();
            // Capitals are made while each character is still one Windows-1252 byte, and only then
            // is the word turned into UTF-8, the form in which list prints it.
            expected += utf8From1252(upperCase1252(word)) + "\n";
        }
        EXPECT_EQ(quillowWords({"list", file}).out, expected);
    }
}

}  // namespace
