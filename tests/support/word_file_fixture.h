#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/word_file.h"

namespace quillow::testing {

struct Record {
    std::int16_t number;
    std::string word;  // Windows-1252, at most 15 bytes
};

// The bytes of a word file holding `records` in order, followed by
// `trailing` raw bytes (a fragment, say).
inline std::string wordFileBytes(const std::vector<Record>& records, const std::string& trailing = {})
{
    std::string bytes;
    for (const auto& record : records) {
        const auto encoded = encodeRecord(record.number, record.word);
        bytes.append(encoded.begin(), encoded.end());
    }
    return bytes + trailing;
}

}  // namespace quillow::testing
