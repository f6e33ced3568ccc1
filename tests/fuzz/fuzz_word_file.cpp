// Feeds arbitrary bytes to the word-file operations as the Food category's
// word file: the probe, the count and the fetch of the word numbers the count
// allows, each checked against a plain reading of the record format.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/categories.h"
#include "core/word_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/recording_notices.h"

namespace quillow::fuzzing {
namespace {

using testing::ProgramEnded;
using testing::RecordingNotices;

constexpr CategoryId kFood = 2;
constexpr std::size_t kMaxFetchesInOrder = 64;

// One program folder for the whole run; each input overwrites its one file.
struct Harness {
    ScratchFolder folder;
    RecordingNotices notices;
    Categories categories{notices};
    WordFiles files{folder.path(), notices};
    std::string filePath = (folder.path() / "food.dat").string();

    Harness()
    {
        categories.FindCategoryFile(kFood);
        check(categories.CategoryFileName == "\\food.dat", "the Food category names \\food.dat");
        notices.clear();
    }
};

std::int16_t recordNumber(std::string_view bytes, std::size_t record)
{
    const auto lo = static_cast<unsigned char>(bytes[record * kRecordLength]);
    const auto hi = static_cast<unsigned char>(bytes[record * kRecordLength + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

enum class Outcome { Word, Kept, Ended };

struct Expected {
    Outcome outcome = Outcome::Kept;
    std::string word;
};

// What fetching `wanted` from a file holding `bytes` must give: the word of
// the first record numbered `wanted`, the caller's text kept when the
// records run out first, the end of the program when a record numbered 0 or
// below or above `wanted` comes first or when there is no complete record.
Expected referenceFetch(std::string_view bytes, std::int16_t wanted)
{
    const std::size_t records = bytes.size() / kRecordLength;
    if (records == 0)
        return {Outcome::Ended, {}};
    for (std::size_t k = 0; k < records; ++k) {
        const std::int16_t number = recordNumber(bytes, k);
        if (number <= 0 || number > wanted)
            return {Outcome::Ended, {}};
        if (number != wanted)
            continue;
        std::string word;
        for (std::size_t i = 0; i < kWordTextLength; ++i) {
            const auto plain =
                static_cast<unsigned char>(bytes[k * kRecordLength + 2 + i] ^ ScrambleKey[i % ScrambleKey.size()]);
            if (plain < 32)
                break;
            word.push_back(static_cast<char>(plain));
        }
        return {Outcome::Word, word};
    }
    return {Outcome::Kept, {}};
}

// Every number from 1 up to 64, the last one, and a few spread between;
// always 1, even for a file that counts 0.
std::set<std::int16_t> wordNumbersToFetch(std::int32_t count)
{
    const std::int32_t last = std::clamp<std::int32_t>(count, 1, kMaxWordNumber);
    std::set<std::int16_t> numbers;
    for (std::int32_t g = 1; g <= std::min<std::int32_t>(last, kMaxFetchesInOrder); ++g)
        numbers.insert(static_cast<std::int16_t>(g));
    for (std::int32_t part = 1; part <= 8; ++part)
        numbers.insert(static_cast<std::int16_t>(std::max<std::int32_t>(1, last * part / 8)));
    return numbers;
}

void checkFetch(Harness& h, std::string_view bytes, std::int16_t wanted)
{
    static const std::string kBefore = "(kept)";
    const Expected expected = referenceFetch(bytes, wanted);
    std::string word = kBefore;
    bool ended = false;
    h.notices.clear();
    try {
        h.files.GetWordsFromFile(h.categories.CategoryFileName, wanted, word);
    } catch (const ProgramEnded&) {
        ended = true;
    }

    if (ended) {
        check(expected.outcome == Outcome::Ended, "the fetch ended the program on a readable record");
        check(h.notices.calls == std::vector<std::string>{"beep", "box", "end"},
              "a failed fetch beeps, shows one box, then ends the program");
        const auto& box = h.notices.boxes.front();
        check(box.text == "File is missing or corrupted!", "a failed fetch shows the missing-file text");
        check(box.style == 16, "a failed fetch shows style 16");
        check(box.title == std::optional<std::string>("\\food.dat"), "a failed fetch is titled \\food.dat");
        check(word == kBefore, "a failed fetch leaves the word alone");
        return;
    }
    check(expected.outcome != Outcome::Ended, "the fetch returned where the program must end");
    check(h.notices.calls.empty(), "a fetch that returns shows nothing");
    if (expected.outcome == Outcome::Kept) {
        check(word == kBefore, "a fetch that runs out of records keeps the word");
        return;
    }
    check(word.size() <= kWordTextLength, "a fetched word has at most 15 bytes");
    check(std::none_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }),
          "a fetched word holds no byte below 32");
    check(word == expected.word, "the fetch returns the word of the first record with the number");
}

}  // namespace
}  // namespace quillow::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillow;
    using namespace quillow::fuzzing;
    static Harness h;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeWholeFile(h.filePath.c_str(), bytes);
    const std::size_t records = size / kRecordLength;

    h.notices.clear();
    bool probe = true;
    h.files.CheckCategoryFile(h.categories.CategoryFileName, probe);
    check(h.notices.calls.empty(), "the probe shows nothing");
    check(probe == (records >= 1 && recordNumber(bytes, 0) > 0),
          "the probe accepts exactly a first complete record numbered above 0");

    std::int32_t count = -1;
    h.files.FindMaxWords(h.categories.CategoryFileName, count);
    check(h.notices.calls.empty(), "the count shows nothing");
    check(count >= 0 && static_cast<std::size_t>(count) == records, "the count is the number of complete records");
    check(!probe || count >= 1, "a file the probe accepts counts at least one record");

    for (const std::int16_t wanted : wordNumbersToFetch(count))
        checkFetch(h, bytes, wanted);
    return 0;
}
