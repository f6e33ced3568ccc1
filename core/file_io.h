#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillow {

// Why a file could not be read or written: the system's error number (0 when
// there is none to give) and a text for people.
struct FileError {
    int number = 0;
    std::string text;
};

// Sets `content` to the whole content of the regular file `path` (symbolic
// links followed; see RegularFile). Returns why it could not: the texts of
// RegularFile::error(), or the system's message of a failed read. `content`
// is cleared first and holds nothing useful after a failure.
std::optional<FileError> readWholeFile(const std::filesystem::path& path, std::string& content);

// Replaces `target` with a file holding `bytes`: they are written to a new
// temporary file in the target's folder, flushed to the disk and renamed
// over the target, so the target is always either its old self or the
// complete new file. The new file gets `permissions` when given, else the
// usual permissions of a new file (0666 less the umask). The process's umask
// is never changed. On failure the temporary file is removed, the target is
// left as it was, and the returned text says what failed ("cannot create a
// temporary file in FOLDER: ...", "cannot write TEMP: ...", "cannot flush
// TEMP to the disk: ...", "cannot replace TARGET: ...").
std::optional<std::string> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                               std::optional<unsigned> permissions = std::nullopt);

}  // namespace quillow
