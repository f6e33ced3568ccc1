#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/notices.h"
#include "core/regular_file.h"

namespace quillow {

// A word file is a run of 17-byte records with no header: a little-endian
// signed 16-bit record number, then 15 bytes of Windows-1252 text XORed
// with ScrambleKey. Record k (from 1) starts at byte 17 * (k - 1).
inline constexpr std::size_t kRecordLength = 17;
inline constexpr std::size_t kWordTextLength = 15;
inline constexpr std::int16_t kMaxWordNumber = 32767;

// The fixed key of every word file.
extern const std::string ScrambleKey;

struct WordRecord {
    std::int16_t WordNumber = 0;
    std::array<char, kWordTextLength> WordText{};  // as stored: scrambled
};

// XORs each byte of `text` with the key repeated from its first character,
// stores the result in `text` and returns it. Applying it twice with the
// same key gives the text back. `key` must not be empty.
std::string ScrambleText(std::string& text, const std::string& key);

// The record stored in `bytes`, which must hold kRecordLength bytes.
WordRecord parseRecord(const char* bytes);

// The stored form of record `number` holding `word` (Windows-1252, at most
// 15 bytes): the word scrambled with ScrambleKey, then padded with plain
// spaces, which unscramble to codes below 32 and so end the word.
std::array<char, kRecordLength> encodeRecord(std::int16_t number, std::string_view word);

// The word of a record: its text unscrambled, up to the first byte below 32
// or all 15 bytes. May be empty.
std::string extractWord(const WordRecord& record);

// How far a walk over the records of a word file got.
struct RecordWalk {
    std::uint64_t records = 0;   // complete records visited
    std::uint64_t fragment = 0;  // bytes after the last complete record, when the walk reached the end
    bool stopped = false;        // the visitor ended the walk
    int readError = 0;           // the system's error number of a failed read; 0 when none failed
};

// The length in bytes of the blocks a walk over `file` reads: whole records,
// at most 16,384 of them, and no more than the file needs, so that a short
// file costs a small buffer and the longest usable one (32,767 records) two
// reads.
std::size_t recordBlockLength(const RegularFile& file);

// Reads the open word file `file` from its current position (its start when
// just opened) and calls `visit(k, bytes)` for each complete record k = 1,
// 2, ..., `bytes` pointing at its kRecordLength stored bytes (valid during
// the call only), until `visit` returns false, the file ends, or a read
// fails.
template <typename Visit>
RecordWalk walkRecords(RegularFile& file, Visit&& visit)
{
    RecordWalk walk;
    const std::size_t blockLength = recordBlockLength(file);
    // Left uninitialised: every byte looked at was read first. A block that
    // cannot be had counts as a failed read, never as an exception.
    const std::unique_ptr<char[]> block(new (std::nothrow) char[blockLength]);
    if (!block) {
        walk.readError = ENOMEM;
        return walk;
    }
    for (;;) {
        const std::ptrdiff_t got = file.readFully(block.get(), blockLength);
        if (got < 0) {
            walk.readError = errno;
            return walk;
        }
        const auto length = static_cast<std::size_t>(got);
        const char* const end = block.get() + length / kRecordLength * kRecordLength;
        for (const char* bytes = block.get(); bytes != end; bytes += kRecordLength) {
            ++walk.records;
            if (!visit(walk.records, bytes)) {
                walk.stopped = true;
                return walk;
            }
        }
        if (length < blockLength) {
            walk.fragment = length % kRecordLength;
            return walk;
        }
    }
}

// The path named by a word-file literal such as "\animals.dat" in
// `programFolder`: the leading backslash stands for the path separator. An
// empty name names the folder itself.
std::filesystem::path wordFilePath(const std::filesystem::path& programFolder, const std::string& fileName);

// The word-file operations, each on the word file `fileName` names in the
// program's folder (a literal such as "\\animals.dat", see wordFilePath).
// Files are only ever opened read-only, and each operation closes its file
// before it returns.
class WordFiles {
public:
    WordFiles(std::filesystem::path programFolder, Notices& notices);

    // The probe. Sets `result` to true when `fileName` names a regular file
    // (symbolic links followed) whose first complete record is numbered
    // above 0, and to false otherwise: no such file, a folder, FIFO, socket
    // or device (never opened), fewer than 17 bytes, a first number of 0 or
    // below, or a file that cannot be read.
    void CheckCategoryFile(const std::string& fileName, bool& result) const;

    // Sets `MAXWORDS` to the number of complete records of `fileName` (the
    // length divided by 17, a trailing fragment dropped); 0 when the name is
    // empty, or the file is gone or is not a regular file.
    void FindMaxWords(const std::string& fileName, std::int32_t& MAXWORDS) const;

    // Stores the word of the first record numbered `gNum` of `fileName` in
    // `gWord`. When the file ends first, `gWord` keeps its value. An empty
    // name, or a file that cannot be opened or read, holds no complete
    // record, or meets a record numbered 0 or below or above `gNum` first is
    // reported: beep, "File is missing or corrupted!" titled with
    // `fileName`, style 16, then the end of the program.
    void GetWordsFromFile(const std::string& fileName, std::int16_t gNum, std::string& gWord) const;

private:
    // The fetch's failure path: the bad-file notice, then the end of the program.
    void failFetch(const std::string& fileName) const;

    std::filesystem::path m_programFolder;
    Notices& m_notices;
};

}  // namespace quillow
