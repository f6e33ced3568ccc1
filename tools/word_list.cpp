/*
 * Turns a UTF-8 word list into the bytes of a word file in two steps. parseWordList trims, encodes
 * and tests one line at a time and stops at the first fault; wordFileBytes then packs the accepted
 * words into numbered records. The second step tests nothing itself and relies on the limits kept
 * by the first.
 */
#include "word_list.h"

#include <unordered_map>

#include "core/codepage.h"
#include "core/word_file.h"

namespace quillow {

namespace {

std::string_view trimBlanks(std::string_view s)
{
    constexpr std::string_view blanks = " \t\r";
    const auto first = s.find_first_not_of(blanks);
    // A line of blanks alone has no first character to keep; past this test the search from the
    // end is sure to find one.
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// "U+0009" for a code point below 0x100.
std::string codePointText(char32_t cp)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("U+00") + digits[(cp >> 4) & 0xF] + digits[cp & 0xF];
}

// The fault of one encoded word, or nullopt when the game can take it.
std::optional<std::string> wordFault(const std::string& word, std::string_view utf8)
{
    // Trimming leaves blanks inside a word alone, so a tab between "a" and "b" is refused here as
    // character 2 (U+0009).
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (isControl1252(c))
            return "character " + std::to_string(i + 1) + " is a control character (" +
                   codePointText(codePointOf1252(c)) + ")";
    }
    // Windows-1252 uses one byte a character, so the size of the encoded word is its length in
    // characters, which the UTF-8 size need not be.
    if (word.size() > kWordTextLength)
        return "\"" + std::string(utf8) + "\" has " + std::to_string(word.size()) +
               " characters; a word has at most 15";
    return std::nullopt;
}

}  // namespace

WordList parseWordList(std::string_view text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom)
        text.remove_prefix(bom.size());

    WordList list;
    std::unordered_map<std::string, std::size_t> lineOfWord;  // upper case -> line
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimBlanks(text.substr(pos, end - pos));
        // Steps over the newline. For a last line without one this lands past the end of the text,
        // which ends the loop.
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so reported numbers match the lines
        // of the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;

        const auto fail = [&](std::string reason) {
            list.fault = WordListFault{lineNumber, std::move(reason)};
            return list;
        };
        std::size_t badIndex = 0;
        const std::optional<std::string> word = encode1252FromUtf8(line, &badIndex);
        if (!word)
            return fail("character " + std::to_string(badIndex + 1) +
                        " is not in the Windows-1252 code page, or the line is not valid UTF-8");
        if (auto fault = wordFault(*word, line))
            return fail(*fault);
        // emplace leaves an existing entry as it is, so on a repeat `earlier` still holds the line
        // where the word first stood.
        const auto [earlier, isNew] = lineOfWord.emplace(upperCase1252(*word), lineNumber);
        if (!isNew)
            return fail("\"" + std::string(line) + "\" repeats the word of line " + std::to_string(earlier->second) +
                        " (words are compared in upper case)");
        // Tested before the word is added: 32,767 words pass, and the next one is the fault.
        if (list.words.size() == static_cast<std::size_t>(kMaxWordNumber))
            return fail("word 32,768: a word file holds at most 32,767 words");
        list.words.push_back(*word);
    }
    if (list.words.empty())
        list.fault = WordListFault{0, "no words: the list holds only blank and comment lines"};
    return list;
}

std::string wordFileBytes(const std::vector<std::string>& words)
{
    std::string bytes;
    bytes.reserve(words.size() * kRecordLength);
    // Raised before each use, so the first record is number 1; 32,767 words just fit the 16-bit
    // type.
    std::int16_t number = 0;
    for (const std::string& word : words) {
        const auto record = encodeRecord(++number, word);
        bytes.append(record.begin(), record.end());
    }
    return bytes;
}

}  // namespace quillow
