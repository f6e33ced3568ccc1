#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace quillow {

// Owns an open file descriptor and closes it when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// Opens `path` read-only when it is a regular file (symbolic links
// followed). Otherwise returns why not: the system's error text, "is a
// folder" or "is not a regular file"; nothing else is opened then.
std::optional<std::string> OpenRegularFile(const std::filesystem::path& path, FileDescriptor& file);

// Reads from `fd` until `length` bytes are in or the file ends. Returns the
// bytes read, or -1 on a read error (errno tells which).
ssize_t ReadFully(int fd, char* buffer, std::size_t length);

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
