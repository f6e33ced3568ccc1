#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillow {

// The whole content of the regular file `path` in `content`, or why it
// could not be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& content);

// Replaces `target` with a file holding `bytes`: they are written to a
// temporary file in the target's folder, flushed to the disk and renamed
// over the target, so the target is always either its old self or the
// complete new file. The new file gets the usual permissions (0666 less the
// umask). On failure the temporary file is removed, the target is left as it
// was, and an error text is returned.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace quillow
