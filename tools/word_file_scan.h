#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/word_file.h"

namespace quillow {

// Reads the word file at `path` (symbolic links followed) from its start and
// calls `visit(k, record)` for each complete record k = 1, 2, ... until it
// returns false or the file ends (see walkRecords), and sets `scan` to how
// far it got. Returns an error text, and visits nothing more, when the path
// is missing, is not a regular file, or cannot be read.
std::optional<std::string> scanWordFile(const std::filesystem::path& path,
                                        const std::function<bool(std::uint64_t, const WordRecord&)>& visit,
                                        RecordWalk& scan);

// The first thing in a word file that the game cannot rely on.
struct WordFileFault {
    std::uint64_t record = 0;  // from 1
    std::uint64_t offset = 0;  // byte where that record starts
    std::string reason;
};

// The result of checkWordFile: an error text when the file could not be
// read at all, else the first fault, else the number of words.
struct WordFileCheck {
    std::optional<std::string> error;
    std::optional<WordFileFault> fault;
    std::uint64_t words = 0;
};

// The fault of record `k`, or nullopt when it is as the game needs it: k is
// at most 32,767, the record is numbered k, and its word unscrambles to 1 to
// 15 characters, none a control character.
std::optional<std::string> recordFault(std::uint64_t k, const WordRecord& record);

// Checks a whole word file: every record as recordFault, then no trailing
// fragment and at least one record. Reports the first fault in file order.
WordFileCheck checkWordFile(const std::filesystem::path& path);

}  // namespace quillow
