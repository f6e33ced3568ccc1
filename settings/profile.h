#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillow {

// INI profile files, read and written with the behaviour of the Windows
// profile functions.
//
// Format: lines end with LF; a CR before the LF belongs to the line ending.
// A UTF-8 byte-order mark before the first line is skipped when reading and
// kept when writing. A line whose first non-blank character is '[' and that
// holds a ']' later is a section header; the name lies between them. Any
// other line holding '=' is a key line: the key is the text before the
// first '=', the value the text after it. Names and values are taken
// without surrounding blanks (spaces and tabs). A value ends at its first
// NUL byte; one between two single or two double quotation marks is read
// without them. Section and key names match without regard to ASCII case.
// Only the first section of a name counts, and the first key of a name in
// it; lines before the first header belong to no section. Every other line
// (comments, blank lines, lines without '=', binary junk) is kept as it is.
// On Windows a hidden or system settings file is read and written like any
// other, as the profile functions do.

// The value of `key` in `section` of the profile text `content`, or nothing
// when the section or the key is missing. Never fails on any bytes.
std::optional<std::string_view> findProfileValue(std::string_view content, std::string_view section,
                                                 std::string_view key);

// `content` with `key` in `section` set to `value`. Every line but the one
// changed stays byte for byte. The first matching key keeps its text up to
// and including its '=' and its line ending, and gets `value` after the '='.
// A missing key is added as "key=value" after the last non-blank line of
// the section, a missing section as "[section]" and the key line at the end
// of the text. Added lines end like the text's first line (CRLF or LF); a
// last line without a line ending gets one first.
std::string setProfileValue(std::string_view content, std::string_view section, std::string_view key,
                            std::string_view value);

// Both file functions stream the file in blocks: the memory they use does
// not grow with the file or with the length of its lines, and they stop
// reading once they have found what they look for. Neither throws for a
// lack of memory; that counts as a file that cannot be read or written.

// Copies into `returned` the value of `key` in `section` of `file`, or
// `defaultText` without its trailing blanks when the file, the section or
// the key is missing, or the file cannot be read or is no regular file
// (a FIFO, say, is never opened for reading). At most `size` - 1 bytes are
// copied (none when `size` is 0). Returns the number of bytes copied, so 0
// for an empty value.
std::size_t GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultText,
                                    std::string& returned, std::size_t size, const std::filesystem::path& file);

// Sets `key` in `section` of `file` to `value` (see setProfileValue),
// creating the file, its folder, the section and the key as needed; missing
// folders are made with mode 0700 (see makeConfigFolders). A symbolic link
// is followed to its target. The new text goes to a temporary file in the
// same folder, which is flushed to disk and then renamed over the old one,
// keeping the old file's permissions; so a failure at any step leaves the
// old file as it was. Every byte outside the value changed is copied as it
// is (holes of a sparse file stay holes). Temporary files that a killed
// earlier write left beside the file are removed (see AtomicFileWriter).
// Returns false on any failure: the folder cannot be made, the file exists
// but cannot be read, is no regular file or is read-only (no write
// permission bit, or not writable by this user; on Windows the read-only
// attribute; the file is then left as it is), a write fails, or a name or the value holds a line break or NUL (or
// the section a ']', the key a '=' or is empty), which would break the
// format.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file);

}  // namespace quillow
