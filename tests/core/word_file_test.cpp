/*
 * Pins down the word file format and its readers with files built byte by byte: the scrambling,
 * the 17-byte record and the answers to damaged files. Tests of probe, count and fetch go through
 * the fixture, which holds one food.dat and records the messages shown. A fetch has three outcomes
 * that the tests keep apart: a word, an unchanged word without a message, and a failure that ends
 * the program.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/word_file.h"
#include "tests/support/platform_files.h"
#include "tests/support/recording_notices.h"
#include "tests/support/temp_dir.h"
#include "tests/core/word_file_test_fixture.h"
#include "tests/support/word_file_fixture.h"

using namespace quillow;
using namespace quillow::testing;
using namespace std::string_literals;

namespace {

// ScrambleText changes its argument in place and also returns the result. Each byte is XORed with
// a key byte, and the sixth byte starts the key again: 'F' (0x46) with '1' (0x31) gives 0x77. A
// second pass with the same key restores the text.
TEST(Scramble, IsSelfInverseAndRepeatsTheKeyFromItsStart)
{
    std::string text = "ABCDEFG";
    const std::string key = "12345";
    const std::string once = ScrambleText(text, key);
    EXPECT_EQ(text, once);
    EXPECT_EQ(once[5], static_cast<char>('F' ^ '1'));
    EXPECT_EQ(once[6], static_cast<char>('G' ^ '2'));
    EXPECT_EQ(ScrambleText(text, key), "ABCDEFG");
    EXPECT_EQ(key, "12345");
}

// A space (0x20) XORed with a digit (0x30 to 0x39) gives 0x10 to 0x19, so unscrambled padding
// after a word reads as codes below 32 and ends it. A key byte outside the digits could turn
// padding into visible characters.
TEST(Scramble, KeyIsFiveDigitsAndSpacePaddingUnscramblesBelow32)
{
    ASSERT_EQ(ScrambleKey.size(), 5u);
    for (const char c : ScrambleKey)
        EXPECT_TRUE(c >= '0' && c <= '9');
    const auto bytes = encodeRecord(1, "CAT");
    EXPECT_EQ(extractWord(parseRecord(bytes.data())), "CAT");
}

TEST_F(WordFileTest, EveryRecordOfAWellFormedFileIsCountedAndFetched)
{
    writeFood({{1, "APPLE"}, {2, "BREAD"}, {3, "ICE CREAM"}, {4, "CHEESE"}});
    EXPECT_TRUE(probe());
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(fetch(1), "APPLE");
    EXPECT_EQ(fetch(3), "ICE CREAM");
    EXPECT_EQ(fetch(4), "CHEESE");
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(WordFileTest, CountDropsATrailingFragment)
{
    // A record takes 17 bytes, so 16 is the longest possible fragment: 4 * 17 + 16 = 84 bytes
    // still count as 4 records.
    const std::pair<std::string, std::int32_t> cases[] = {{"", 4}, {"12345", 4}, {std::string(16, 'x'), 4}};
    for (const auto& [trailing, expected] : cases) {
        writeFood({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}}, trailing);
        EXPECT_EQ(count(), expected) << trailing.size();
    }
    dir.write("food.dat", "");
    EXPECT_EQ(count(), 0);
    std::filesystem::remove(dir / "food.dat");
    EXPECT_EQ(count(), 0);
    // The count never creates the file it looked for.
    EXPECT_FALSE(std::filesystem::exists(dir / "food.dat"));
}

TEST_F(WordFileTest, ProbeWantsARegularFileWhoseFirstNumberIsAboveZero)
{
    // Sixteen bytes of 0x01 would begin with the number 257, so only the missing seventeenth byte
    // makes that case false.
    const std::pair<std::string, bool> cases[] = {
        {wordFileBytes({{1, "PEAR"}}), true},
        {wordFileBytes({{32767, "PEAR"}}), true},
        {wordFileBytes({{0, "PEAR"}, {1, "FIG"}}), false},
        {wordFileBytes({{-1, "PEAR"}}), false},
        {"", false},
        {std::string(16, '\x01'), false},  // no complete record
        {wordFileBytes({{1, "PEAR"}}).substr(0, 16), false},
    };
    for (const auto& [bytes, expected] : cases) {
        dir.write("food.dat", bytes);
        EXPECT_EQ(probe(), expected) << bytes.size();
    }
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(WordFileTest, ProbeRefusesWhatIsNotAFileAndCreatesNothing)
{
    EXPECT_FALSE(probe());
    EXPECT_FALSE(std::filesystem::exists(dir / "food.dat"));
    EXPECT_FALSE(probe(""));  // an empty name names the folder itself

    std::filesystem::create_directory(dir / "food.dat");
    EXPECT_FALSE(probe());
    std::filesystem::remove(dir / "food.dat");

    // A FIFO would block an open for reading; it must never be opened. On
    // Windows a hidden or a system file is no ordinary file, whatever it
    // holds.
    forEachNotOrdinary(dir.path(), "food.dat", wordFileBytes({{1, "PLUM"}}), [&](const NotOrdinary& entry) {
        SCOPED_TRACE(entry.what);
        // expectFetchFailure compares the whole list of calls, so those of the previous entry must
        // go first.
        notices.clear();
        EXPECT_FALSE(probe());
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(fetch(1), std::nullopt);
        expectFetchFailure();
    });

    // A link to a good file counts as that file; a dangling one does not.
    dir.write("real.dat", wordFileBytes({{1, "PLUM"}}));
    if (makeSymlink(dir / "real.dat", dir / "food.dat")) {
        EXPECT_TRUE(probe());
        std::filesystem::remove(dir / "real.dat");
        EXPECT_FALSE(probe());
    }
}

// The fetch scans from the start and gives up at number 3, since that is above 2; the matching
// record behind it is not reached.
TEST_F(WordFileTest, FetchStopsAtARecordNumberedAboveTheWantedOne)
{
    writeFood({{1, "A"}, {3, "C"}, {2, "B"}});
    EXPECT_EQ(fetch(2), std::nullopt);
    expectFetchFailure();
}

// Wanting 2, the first record matches at once. Wanting 1, that same record is already too high, so
// the fetch fails although record 1 follows.
TEST_F(WordFileTest, FetchAcceptsOutOfOrderRecordsOnlyBelowTheWantedNumber)
{
    writeFood({{2, "TWO"}, {1, "ONE"}});
    EXPECT_EQ(fetch(2), "TWO");
    EXPECT_TRUE(notices.calls.empty());
    EXPECT_EQ(fetch(1), std::nullopt);
    expectFetchFailure();
}

// Three records numbered 1 neither match 2 nor exceed it, so the scan runs off the end. That is
// not a failure: the caller's word stays as it was, and the three-byte fragment is ignored.
TEST_F(WordFileTest, FetchPastTheEndKeepsTheWordWithoutAMessage)
{
    writeFood({{1, "A"}, {1, "B"}, {1, "C"}}, "xyz");
    EXPECT_EQ(fetch(2), "PREVIOUS");
    EXPECT_TRUE(notices.calls.empty());
}

// Record 3 is present and intact, but the scan meets the bad number first and fails there.
TEST_F(WordFileTest, FetchFailsOnARecordNumberedZeroOrBelowBeforeTheWantedOne)
{
    for (const std::int16_t bad : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-32768}}) {
        notices.clear();
        writeFood({{1, "A"}, {bad, "B"}, {3, "C"}});
        EXPECT_EQ(fetch(3), std::nullopt) << bad;
        expectFetchFailure();
    }
}

TEST_F(WordFileTest, FetchOfAMissingEmptyOrFolderFileEndsTheProgram)
{
    // Unlike a fetch past the end, these cases offer no complete record at all, and that is a
    // failure; the fragment has 10 of the 17 bytes.
    const auto cases = {std::string("missing"), std::string("empty"), std::string("fragment"), std::string("folder")};
    for (const auto& kind : cases) {
        notices.clear();
        std::filesystem::remove_all(dir / "food.dat");
        if (kind == "empty")
            dir.write("food.dat", "");
        if (kind == "fragment")
            dir.write("food.dat", "0123456789");
        if (kind == "folder")
            std::filesystem::create_directory(dir / "food.dat");
        EXPECT_EQ(fetch(1), std::nullopt) << kind;
        expectFetchFailure();
        // Word files are opened read-only: a missing one is never created.
        if (kind == "missing") {
            EXPECT_FALSE(std::filesystem::exists(dir / "food.dat"));
        }
    }
}

// The 0xE9 case shows that codes compare as unsigned: as a negative char it would fall below 32
// and cut the word to "caf". Some texts are joined from pieces because a hex escape would swallow
// a following B or E.
TEST_F(WordFileTest, ExtractionCutsAtTheFirstCodeBelow32)
{
    // Raw texts: the stored field is scrambled from these plain bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},  // 15 characters, no end mark
        {std::string("\x1F") + "BCDEFGHIJKLMNO", ""},
        {std::string("ABC\x05") + "EFGHIJKLMNO", "ABC"},
        {std::string("JACK-O-LANTERN") + "\x10", "JACK-O-LANTERN"},
        {std::string("caf\xE9\x00", 5) + std::string(10, ' '), "caf\xE9"},
    };
    for (const auto& [plain, expected] : cases) {
        std::string text = plain;
        ScrambleText(text, ScrambleKey);
        // The s suffix keeps the zero byte, so this is record number 1 with the low byte first.
        std::string bytes = "\x01\x00"s;
        bytes += text;
        dir.write("food.dat", bytes);
        EXPECT_EQ(fetch(1), expected);
    }
}

// The fetch reads 16,384 records a block; a fetch that stopped after the
// first block would leave the later words unfetched or report the file bad.
TEST_F(WordFileTest, LastOfALongFileIsFetched)
{
    std::vector<Record> records;
    for (int k = 1; k <= kMaxWordNumber; ++k)
        records.push_back({static_cast<std::int16_t>(k), "W" + std::to_string(k)});
    writeFood(records, "tail");
    EXPECT_EQ(count(), kMaxWordNumber);
    // 16384 is the last record of the first block and 16385 the first of the second.
    for (const std::int16_t number : {std::int16_t{1}, std::int16_t{16384}, std::int16_t{16385}, kMaxWordNumber})
        EXPECT_EQ(fetch(number), "W" + std::to_string(number)) << number;
    EXPECT_TRUE(notices.calls.empty());
}

// The one record loop of the fetch and the word tool: every record once, in
// order, across the 16,384-record block, then the fragment after them.
TEST(RecordWalk, VisitsEachRecordInOrderUntilTheEndOrTheVisitorStops)
{
    TempDir dir;
    std::vector<Record> records;
    for (int k = 1; k <= 16385; ++k)
        records.push_back({static_cast<std::int16_t>(k), "W"});
    const auto path = dir.write("w.dat", wordFileBytes(records, "tail"));
    // The record at which the visitor stops is counted, and a stopped walk reports no fragment,
    // even when it stops on the last record: stopping at 16385 gives fragment 0, not 4.
    const struct {
        std::uint64_t stopAt;  // 0: never
        std::uint64_t records;
        std::uint64_t fragment;
        bool stopped;
    } cases[] = {{0, 16385, 4, false}, {16384, 16384, 0, true}, {16385, 16385, 0, true}, {1, 1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAt);
        RegularFile file(path);
        ASSERT_TRUE(file.isOpen());
        std::uint64_t expected = 1;
        const RecordWalk walk = walkRecords(file, [&](std::uint64_t k, const char* bytes) {
            EXPECT_EQ(k, expected++);
            EXPECT_EQ(static_cast<std::uint64_t>(parseRecord(bytes).WordNumber), k);
            return k != c.stopAt;
        });
        EXPECT_EQ(walk.records, c.records);
        EXPECT_EQ(walk.fragment, c.fragment);
        EXPECT_EQ(walk.stopped, c.stopped);
        EXPECT_EQ(walk.readError, 0);
    }
}

TEST(WordFilePath, LeadingBackslashStandsForTheSeparator)
{
    EXPECT_EQ(wordFilePath("/opt/quillow", "\\animals.dat"), std::filesystem::path("/opt/quillow/animals.dat"));
    EXPECT_EQ(wordFilePath("/opt/quillow", ""), std::filesystem::path("/opt/quillow"));
}

// The game may be installed in a folder of any name; its word files are
// found, counted and fetched there.
TEST(WordFileFolder, WordFilesInAFolderOfAnyNameAreRead)
{
    TempDir dir;
    const std::filesystem::path folder = dir.path() / nonLatinFolderName();
    std::filesystem::create_directory(folder);
    {
        // The inner block closes the stream, so the bytes are in the file before it is read.
        std::ofstream out(folder / "food.dat", std::ios::binary);
        const std::string bytes = wordFileBytes({{1, "APPLE"}, {2, "PEAR"}});
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    RecordingNotices notices;
    const WordFiles files(folder, notices);
    bool usable = false;
    files.CheckCategoryFile("\\food.dat", usable);
    EXPECT_TRUE(usable);
    std::int32_t count = 0;
    files.FindMaxWords("\\food.dat", count);
    EXPECT_EQ(count, 2);
    std::string word;
    files.GetWordsFromFile("\\food.dat", 2, word);
    EXPECT_EQ(word, "PEAR");
    EXPECT_TRUE(notices.calls.empty());
}

}  // namespace
