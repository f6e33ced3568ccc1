#include "word_file.h"

#include "regular_file.h"

#include <algorithm>
#include <climits>

namespace quillow {

const std::string ScrambleKey = "52719";

namespace {

constexpr std::size_t kRecordsPerBlock = 16384;

std::int16_t recordNumber(const char* bytes)
{
    const auto lo = static_cast<unsigned char>(bytes[0]);
    const auto hi = static_cast<unsigned char>(bytes[1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace

std::size_t recordBlockLength(const RegularFile& file)
{
    const auto fileRecords = static_cast<std::size_t>(file.size() / kRecordLength) + 1;
    return kRecordLength * std::min(kRecordsPerBlock, fileRecords);
}

std::string ScrambleText(std::string& text, const std::string& key)
{
    const std::size_t keyLength = key.size();
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(text[i] ^ key[i % keyLength]);
    return text;
}

WordRecord parseRecord(const char* bytes)
{
    WordRecord record;
    record.WordNumber = recordNumber(bytes);
    std::copy_n(bytes + 2, kWordTextLength, record.WordText.begin());
    return record;
}

std::array<char, kRecordLength> encodeRecord(std::int16_t number, std::string_view word)
{
    // Only the word is scrambled. The plain spaces after it unscramble to
    // codes 16..25 (a space XOR a digit), which end the word.
    std::string text(word.substr(0, kWordTextLength));
    ScrambleText(text, ScrambleKey);
    text.resize(kWordTextLength, ' ');

    std::array<char, kRecordLength> bytes{};
    const auto value = static_cast<std::uint16_t>(number);
    bytes[0] = static_cast<char>(value & 0xFF);
    bytes[1] = static_cast<char>(value >> 8);
    std::copy(text.begin(), text.end(), bytes.begin() + 2);
    return bytes;
}

std::string extractWord(const WordRecord& record)
{
    std::string text(record.WordText.begin(), record.WordText.end());
    ScrambleText(text, ScrambleKey);
    const auto end = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    return std::string(text.begin(), end);
}

std::filesystem::path wordFilePath(const std::filesystem::path& programFolder, const std::string& fileName)
{
    if (fileName.empty())
        return programFolder;
    std::string name = fileName;
    if (name.front() == '\\')
        name.erase(0, 1);
    return programFolder / name;
}

WordFiles::WordFiles(std::filesystem::path programFolder, Notices& notices)
    : m_programFolder(std::move(programFolder)), m_notices(notices)
{
}

void WordFiles::CheckCategoryFile(const std::string& fileName, bool& result) const
{
    result = false;
    if (fileName.empty())
        return;
    RegularFile file(wordFilePath(m_programFolder, fileName));
    if (!file.isOpen())
        return;
    char bytes[kRecordLength];
    if (file.readFully(bytes, kRecordLength) != static_cast<std::ptrdiff_t>(kRecordLength))
        return;
    result = parseRecord(bytes).WordNumber > 0;
}

void WordFiles::FindMaxWords(const std::string& fileName, std::int32_t& MAXWORDS) const
{
    MAXWORDS = 0;
    if (fileName.empty())
        return;
    RegularFile file(wordFilePath(m_programFolder, fileName));
    if (!file.isOpen())
        return;
    const std::uint64_t records = file.size() / kRecordLength;
    MAXWORDS = static_cast<std::int32_t>(std::min<std::uint64_t>(records, INT32_MAX));
}

void WordFiles::GetWordsFromFile(const std::string& fileName, std::int16_t gNum, std::string& gWord) const
{
    if (fileName.empty()) {
        failFetch(fileName);
        return;
    }
    RegularFile file(wordFilePath(m_programFolder, fileName));
    // No record can carry a number of 0 or below, so no such word exists.
    if (!file.isOpen() || gNum <= 0) {
        file.close();
        failFetch(fileName);
        return;
    }

    // Only the numbers are decoded on the way, with one test a record: a
    // number from 1 to gNum - 1 lets the walk go on; anything else is either
    // the wanted word or a damaged file.
    const auto below = static_cast<std::uint16_t>(gNum - 1);
    bool found = false;
    const RecordWalk walk = walkRecords(file, [&](std::uint64_t, const char* bytes) {
        const std::int16_t number = recordNumber(bytes);
        if (static_cast<std::uint16_t>(number - 1) < below)
            return true;
        if (number == gNum) {
            gWord = extractWord(parseRecord(bytes));
            found = true;
        }
        return false;
    });
    // The file ended before the wanted number: gWord keeps its value, unless
    // the file held no complete record at all and so cannot supply a word.
    const bool endedCleanly = !walk.stopped && walk.readError == 0 && walk.records > 0;
    if (found || endedCleanly)
        return;
    file.close();
    failFetch(fileName);
}

void WordFiles::failFetch(const std::string& fileName) const
{
    reportBadFile(m_notices, fileName);
    m_notices.endProgram();
}

}  // namespace quillow
