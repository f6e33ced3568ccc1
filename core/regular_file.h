#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quillow {

// A file opened read-only, and only when it is an ordinary file. On POSIX
// that is a regular file, symbolic links followed: a folder, FIFO, socket or
// device is never opened, and a FIFO that replaced the file after the check
// is not waited on. On Windows it is a file that is neither a folder nor
// hidden nor a system file (Accept::Ordinary, the word files' probe), or
// any file that is not a folder (Accept::AnyFile, as the profile functions
// take a settings file); it is opened so that others may still read, write,
// rename or delete it, and a device name (NUL, CON) is refused. The file is
// closed when the object goes.
class RegularFile {
public:
    // Whether a hidden or system file counts (Windows; POSIX has no such
    // files, and both take a regular file alone).
    enum class Accept { Ordinary, AnyFile };

    explicit RegularFile(const std::filesystem::path& path, Accept accept = Accept::Ordinary);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_handle != kNoHandle; }

    // Why the file is not open: "is a folder", "is not a regular file" or
    // the system's message; empty when it is open.
    std::string error() const;

    // The error number (errno values) of that failure: ENOENT for a missing
    // file, EISDIR for a folder, ENODEV for another kind of file (on Windows
    // a hidden or system file, or a device), EACCES when the system refuses;
    // 0 when open.
    int errorNumber() const { return m_errorNumber; }

    // The permission bits (07777) of the file when it was opened. Windows
    // has none: 0444 for a file with the read-only attribute, else 0666.
    unsigned permissions() const { return m_permissions; }

    // Whether this process may change the file, opened from `path`: on POSIX
    // it has a write permission bit (root too is held to that, as a
    // read-only file is read-only for every user) and the system lets this
    // user write it; on Windows it lacks the read-only attribute.
    bool isWritable(const std::filesystem::path& path) const;

    // The length in bytes when it was opened.
    std::uint64_t size() const { return m_size; }

    // Reads on from the current position until `buffer` is full or the file
    // ends. Returns the bytes read, or -1 on a read error (errno telling
    // why).
    std::ptrdiff_t readFully(char* buffer, std::size_t length);

    // One read of up to `length` bytes from `offset`, the current position
    // left alone. Returns the bytes read, 0 at the end of the file, -1 on a
    // read error (errno telling why).
    std::ptrdiff_t readSome(std::uint64_t offset, char* buffer, std::size_t length) const;

    // Fills `buffer` from `offset`; false when the file ends first or a read
    // fails.
    bool readAt(std::uint64_t offset, void* buffer, std::size_t length) const;

    // Where the next bytes that are not a hole of a sparse file start, at
    // `offset` or after it: the file's length when only a hole follows, and
    // `offset` itself when the system cannot tell (Windows never tells).
    std::uint64_t nextData(std::uint64_t offset) const;

    // Appends the rest of the file to `content`. False on a read error,
    // with errno telling why; `content` then holds what was read before it.
    bool readRest(std::string& content);

    // The system's handle of the open file (a descriptor on POSIX, a HANDLE
    // on Windows), kNoHandle when not open; it stays owned by this object.
    std::intptr_t nativeHandle() const { return m_handle; }
    // Both systems use -1 (INVALID_HANDLE_VALUE on Windows) for no file.
    static constexpr std::intptr_t kNoHandle = -1;

    void close();

private:
    void fail(int errorNumber);

    std::intptr_t m_handle = kNoHandle;
    std::uint64_t m_size = 0;
    // Where readFully goes on; kept by the Windows side only, whose
    // positioned reads move the system's own position.
    std::uint64_t m_position = 0;
    unsigned m_permissions = 0;
    // Nothing is allocated on failure, so that a failed open never throws.
    int m_errorNumber = 0;
};

}  // namespace quillow
