#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/word_file.h"

namespace quillow {

// How far a scan of a word file got.
struct WordFileScan {
    std::uint64_t records = 0;   // complete records visited
    std::uint64_t fragment = 0;  // bytes after the last complete record, when the scan reached the end
    bool stopped = false;        // the visitor ended the scan early
};

// Reads the word file at `path` (symbolic links followed) from its start and
// calls `visit(k, record)` for each complete record k = 1, 2, ... until it
// returns false or the file ends. Returns an error text, and visits nothing
// more, when the path is missing, is not a regular file, or cannot be read.
std::optional<std::string> ScanWordFile(const std::filesystem::path& path,
                                        const std::function<bool(std::uint64_t, const WordRecord&)>& visit,
                                        WordFileScan& scan);

// The first thing in a word file that the game cannot rely on.
struct WordFileFault {
    std::uint64_t record = 0;  // from 1
    std::uint64_t offset = 0;  // byte where that record starts
    std::string reason;
};

// The result of CheckWordFile: an error text when the file could not be
// read at all, else the first fault, else the number of words.
struct WordFileCheck {
    std::optional<std::string> error;
    std::optional<WordFileFault> fault;
    std::uint64_t words = 0;
};

// The fault of record `k`, or nullopt when it is as the game needs it: k is
// at most 32,767, the record is numbered k, and its word unscrambles to 1 to
// 15 characters, none a control character.
std::optional<std::string> RecordFault(std::uint64_t k, const WordRecord& record);

// Checks a whole word file: every record as RecordFault, then no trailing
// fragment and at least one record. Reports the first fault in file order.
WordFileCheck CheckWordFile(const std::filesystem::path& path);

}  // namespace quillow
