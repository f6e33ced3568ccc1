#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/profile.h"
#include "tests/settings/profile_fixture.h"
#include "tests/support/platform_files.h"
#include "tests/support/temp_dir.h"

using namespace quillow;
using namespace quillow::testing;
using namespace std::string_literals;

namespace {

namespace fs = std::filesystem;

// One settings file before, what Category/File reads as, and the exact bytes
// after writing File= 3. Every line but the one written must survive.
struct FileCase {
    const char* name;
    std::optional<std::string> before;   // nullopt: no file
    std::optional<std::string> readsAs;  // nullopt: key missing
    std::string after;
};

std::vector<FileCase> fileCases()
{
    const std::string junk = "\0\x01\xff[\0]=\0\x7f\x80"s;
    const std::string longLine(100000, 'x');
    const std::string equalsRun(100000, '=');
    return {
        {"no file", std::nullopt, std::nullopt, "[Category]\nFile= 3\n"},
        {"empty file", "", std::nullopt, "[Category]\nFile= 3\n"},
        {"other sections, keys and comments kept; names in any case; first key replaced",
         "; settings\n[Other]\nFile=9\n\n[CATEGORY]\nx=1\n  file = 7 ; old\nFile=8\n[Settings]\nPlaySound=1\n",
         "7 ; old", "; settings\n[Other]\nFile=9\n\n[CATEGORY]\nx=1\n  file = 3\nFile=8\n[Settings]\nPlaySound=1\n"},
        {"section name in another case, key in another case", "[category]\nFILE=7\n", "7", "[category]\nFILE= 3\n"},
        {"missing key goes before the blank lines that end its section",
         "[Category]\nx=1\n\n\n[Settings]\nPlaySound=1\n", std::nullopt,
         "[Category]\nx=1\nFile= 3\n\n\n[Settings]\nPlaySound=1\n"},
        {"missing key in a last section without final newline", "[Category]\nx=1", std::nullopt,
         "[Category]\nx=1\nFile= 3\n"},
        {"missing section after a last line without newline", "[Other]\nk=v", std::nullopt,
         "[Other]\nk=v\n[Category]\nFile= 3\n"},
        {"key without newline at the end", "[Category]\nFile=4", "4", "[Category]\nFile= 3"},
        {"only the first of two sections of the name counts", "[Category]\nx=1\n[ category ]\nFile=5\n", std::nullopt,
         "[Category]\nx=1\nFile= 3\n[ category ]\nFile=5\n"},
        {"keys before any section belong to none", "File=6\n[Category]\n", std::nullopt,
         "File=6\n[Category]\nFile= 3\n"},
        {"CRLF line ends kept and used for new lines", "[Category]\r\nFile=1\r\n[Other]\r\nk=v\r\n", "1",
         "[Category]\r\nFile= 3\r\n[Other]\r\nk=v\r\n"},
        {"CRLF file gets CRLF lines added", "[Other]\r\nk=v\r\n", std::nullopt,
         "[Other]\r\nk=v\r\n[Category]\r\nFile= 3\r\n"},
        {"byte-order mark before the first section", "\xEF\xBB\xBF[Category]\nFile=1\n", "1",
         "\xEF\xBB\xBF[Category]\nFile= 3\n"},
        {"key without '=' is no key", "[Category]\nFile\n", std::nullopt, "[Category]\nFile\nFile= 3\n"},
        {"value blanks trimmed, cut at NUL", "[Category]\nFile=\t 12 \0 34\nx=2\n"s, "12",
         "[Category]\nFile= 3\nx=2\n"},
        {"binary junk with NULs around the section", junk + "\n[Category]\n" + junk + "\nFile=4\n" + junk, "4",
         junk + "\n[Category]\n" + junk + "\nFile= 3\n" + junk},
        {"100 kB lines", longLine + "\n[Category]\nFile=6\n" + equalsRun, "6",
         longLine + "\n[Category]\nFile= 3\n" + equalsRun},
        // A CR taken for a line ending here glued the new key onto the header line.
        {"CR at the very end is no line ending", "[Category]\r", std::nullopt, "[Category]\r\nFile= 3\n"},
        // The profile functions return a quoted value without its quotation
        // marks; File="7" read as 0 here.
        {"a value between quotation marks is read without them", "[Category]\nFile=\"7\"\n", "7",
         "[Category]\nFile= 3\n"},
        {"quotation marks that do not pair stay", "[Category]\nFile='7\"\n", "'7\"", "[Category]\nFile= 3\n"},
        {"header without ']' is no header", "[Category\nFile=6\n", std::nullopt,
         "[Category\nFile=6\n[Category]\nFile= 3\n"},
    };
}

TEST_F(ProfileTest, readsAndWritesEachFileShape)
{
    for (const auto& c : fileCases()) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        if (c.before)
            dir.write("quillow.ini", *c.before);
        EXPECT_EQ(readFile(), c.readsAs);
        ASSERT_TRUE(WritePrivateProfileString("Category", "File", " 3", file));
        EXPECT_EQ(TempDir::read(file), c.after);
        EXPECT_EQ(readFile(), "3");
    }
}

TEST_F(ProfileTest, copiesAtMostSizeLessOneAndCountsWhatItCopied)
{
    dir.write("quillow.ini", "[Category]\nFile=abcdefgh\n");
    EXPECT_EQ(readFile(5), "abcd");
    EXPECT_EQ(readFile(1), "");
    EXPECT_EQ(readFile(0), "");

    std::string value;
    EXPECT_EQ(GetPrivateProfileString("Category", "Missing", "0  \t", value, 50, file), 1u);
    EXPECT_EQ(value, "0");

    EXPECT_EQ(readText("[Category]\nFile=\n"), "");
    EXPECT_EQ(readText("[Category]\nFile= \t \n"), "");
}

TEST_F(ProfileTest, readsDefaultFromAFolder)
{
    fs::create_directory(file);
    EXPECT_EQ(readFile(), std::nullopt);
}

// A settings folder of any name: the file is made, read and changed there.
TEST_F(ProfileTest, readsAndWritesInAFolderOfAnyName)
{
    file = dir.path() / nonLatinFolderName() / "quillow.ini";
    ASSERT_TRUE(WritePrivateProfileString("Category", "File", " 3", file));
    ASSERT_TRUE(WritePrivateProfileString("Settings", "PlaySound", " 1", file));
    EXPECT_EQ(readFile(), "3");
    EXPECT_EQ(TempDir::read(file), "[Category]\nFile= 3\n[Settings]\nPlaySound= 1\n");
}

// A read-only file (mode 0444, or the read-only attribute) is left as it is.
TEST_F(ProfileTest, leavesAReadOnlyFileAsItIs)
{
    const std::string old = "[Category]\nFile=1\n";
    dir.write("quillow.ini", old);
    setReadOnly(file, true);
    EXPECT_FALSE(WritePrivateProfileString("Category", "File", " 3", file));
    EXPECT_EQ(TempDir::read(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "temporary file left behind";
    setReadOnly(file, false);
}

// Root writes through permissions, so the failures are made with things that
// root cannot write through either.
TEST_F(ProfileTest, failsWithoutTouchingWhatIsThere)
{
    const fs::path notAFolder = dir.write("config", "not a folder");
    EXPECT_FALSE(WritePrivateProfileString("Category", "File", " 3", notAFolder / "quillow.ini"));
    EXPECT_EQ(TempDir::read(notAFolder), "not a folder");

    fs::create_directory(file);
    EXPECT_FALSE(WritePrivateProfileString("Category", "File", " 3", file));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
}

// The file is read in blocks of 64 KiB. A CR at the end of one block and its
// LF at the start of the next, or a name, '=' or value cut in two, must read
// as if the file were one piece.
TEST_F(ProfileTest, readsAndWritesAcrossTheReadBlockBoundary)
{
    constexpr std::size_t kBlock = 65536;
    const std::string tail = "\r\n[Category]\r\nFile = 7 \r\n[Settings]\r\nPlaySound=1";
    const std::size_t head = std::string("; ").size();
    // Every byte of the tail up to the value lands on the boundary once.
    for (std::size_t at = 0; at <= tail.find('7') + 2; ++at) {
        const std::string filler(kBlock - head - at, 'c');
        std::string text = "; ";
        text += filler;
        text += tail;
        SCOPED_TRACE("boundary before byte " + std::to_string(at) + " of the tail");
        EXPECT_EQ(readText(text), "7");
        std::string sound;
        EXPECT_EQ(GetPrivateProfileString("settings", "playsound", "0", sound, 50, file), 1u);
        EXPECT_EQ(sound, "1");
        ASSERT_TRUE(WritePrivateProfileString("Category", "File", " 3", file));
        EXPECT_EQ(TempDir::read(file), "; " + filler + "\r\n[Category]\r\nFile = 3\r\n[Settings]\r\nPlaySound=1");
        ASSERT_TRUE(WritePrivateProfileString("Settings", "Other", "x", file));
        EXPECT_EQ(TempDir::read(file),
                  "; " + filler + "\r\n[Category]\r\nFile = 3\r\n[Settings]\r\nPlaySound=1\r\nOther=x\r\n");
    }
}

// A line break in a name or value would write lines of its own into the file.
TEST_F(ProfileTest, refusesTextThatWouldBreakTheFormat)
{
    dir.write("quillow.ini", "[Category]\nFile=1\n");
    const struct {
        std::string section, key, value;
    } cases[] = {
        {"Category", "File", " 3\n[Evil]"}, {"Category", "File", " 3\r"}, {"Category", "File", " 3\0"s},
        {"Cat]egory", "File", " 3"},        {"", "File", " 3"},           {"Category", "Fi=le", " 3"},
        {"Category", "[File", " 3"},        {"Category", "", " 3"},       {"Category", " File", " 3"},
        {"Cate\ngory", "File", " 3"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file)) << c.section << "/" << c.key;
        EXPECT_EQ(TempDir::read(file), "[Category]\nFile=1\n");
    }
}

}  // namespace
