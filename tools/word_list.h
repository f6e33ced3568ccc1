#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillow {

// What is wrong with a word list: the line it was found on (from 1), or 0
// when it concerns the list as a whole, and why.
struct WordListFault {
    std::size_t line = 0;
    std::string reason;
};

// The words of a list in file order, as Windows-1252 bytes, or the first
// fault of the list.
struct WordList {
    std::vector<std::string> words;
    std::optional<WordListFault> fault;
};

// Reads a word list: UTF-8 text, one word a line. Blank lines and lines
// whose first non-blank character is '#' are skipped, spaces, tabs and
// carriage returns around a word are dropped, and a leading UTF-8 byte-order
// mark is ignored. Each word must encode in Windows-1252, hold 1 to 15
// characters, none of them a control character (codes below 32, 127 and the
// C1 controls), and differ from every earlier word in upper case. A list
// holds 1 to 32,767 words. On a fault `words` holds the words before it.
WordList parseWordList(std::string_view text);

// The bytes of a word file holding `words` (Windows-1252, 1 to 15 bytes
// each, at most 32,767 of them) as records 1, 2, 3, ... in order.
std::string wordFileBytes(const std::vector<std::string>& words);

}  // namespace quillow
