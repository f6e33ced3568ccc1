/*
 * Opens a path read-only if it leads to a regular file, then reads it in sequence or by offset.
 * The constructor checks the type before and after opening, and leaves either a descriptor with
 * size and permissions or an error number. readRest builds on readFully, which moves the
 * descriptor's position; readAt does not move it.
 */
#include "regular_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillow {

RegularFile::RegularFile(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        fail(errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
        return;
    }
    // O_NONBLOCK: never wait on a FIFO that replaced the file after the stat.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        fail(errno);
        return;
    }
    // The path may lead elsewhere since the stat, so the opened descriptor itself is checked; size
    // and permissions come from this second look.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        close();
        fail(ENODEV);
        return;
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_permissions = static_cast<unsigned>(st.st_mode & 07777);
}

RegularFile::~RegularFile()
{
    close();
}

void RegularFile::fail(int errorNumber)
{
    m_errorNumber = errorNumber;
}

std::string RegularFile::error() const
{
    // open() never gives EISDIR or ENODEV for a regular file, so these two
    // numbers only come from the checks above.
    switch (m_errorNumber) {
    case 0: return {};
    case EISDIR: return "is a folder";
    case ENODEV: return "is not a regular file";
    default: return std::strerror(m_errorNumber);
    }
}

ssize_t RegularFile::readFully(char* buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(m_fd, buffer + done, length - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool RegularFile::readAt(std::uint64_t offset, void* buffer, std::size_t length) const
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the file (0) fails too, since the caller needs all `length` bytes.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RegularFile::readRest(std::string& content)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = readFully(buffer, sizeof buffer);
        if (got < 0)
            return false;
        content.append(buffer, static_cast<std::size_t>(got));
        // A block left unfilled means the file has ended; exactly 65536 remaining bytes take a
        // second round, which reads 0.
        if (static_cast<std::size_t>(got) < sizeof buffer)
            return true;
    }
}

void RegularFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a repeated call harmless, such as the destructor's after an explicit close().
    m_fd = -1;
}

}  // namespace quillow
