#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/types.h>

namespace quillow {

// A file opened read-only, and only when it is a regular file (symbolic
// links followed). A folder, FIFO, socket or device is never opened, and a
// FIFO that replaced the file after the check is not waited on. The file is
// closed when the object goes.
class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // Why the file is not open: "is a folder", "is not a regular file" or
    // the system's message; empty when it is open.
    std::string error() const;

    // The system's error number of that failure (ENOENT for a missing file,
    // EISDIR for a folder, ENODEV for another kind of file); 0 when open.
    int errorNumber() const { return m_errorNumber; }

    // The open descriptor, -1 when not open; it stays owned by this object.
    int descriptor() const { return m_fd; }

    // The permission bits (07777) of the file when it was opened.
    unsigned permissions() const { return m_permissions; }

    // The length in bytes when it was opened.
    std::uint64_t size() const { return m_size; }

    // Reads on from the current position until `buffer` is full or the file
    // ends. Returns the bytes read, or -1 on a read error.
    ssize_t readFully(char* buffer, std::size_t length);

    // Fills `buffer` from `offset`; false when the file ends first or a read
    // fails.
    bool readAt(std::uint64_t offset, void* buffer, std::size_t length) const;

    // Appends the rest of the file to `content`. False on a read error,
    // with errno telling why; `content` then holds what was read before it.
    bool readRest(std::string& content);

    void close();

private:
    void fail(int errorNumber);

    int m_fd = -1;
    std::uint64_t m_size = 0;
    unsigned m_permissions = 0;
    // Nothing is allocated on failure, so that a failed open never throws.
    int m_errorNumber = 0;
};

}  // namespace quillow
