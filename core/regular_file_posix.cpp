/*
 * Opens a path only when it is a regular file, and reads it through the descriptor kept in
 * m_handle. The constructor leaves either an open handle with its size and permissions, or no
 * handle and an error number. readFully goes on from the descriptor's own position, while readSome
 * takes an offset and leaves that position alone.
 */
#include "core/regular_file.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillow {

namespace {

int descriptorOf(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, Accept)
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        fail(errno);
        return;
    }
    m_handle = fd;
    // The path may name another file since the stat, so the descriptor itself is checked, and the
    // size and permissions below come from this second look.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        close();
        fail(ENODEV);
        return;
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_permissions = static_cast<unsigned>(st.st_mode & 07777);
}

bool RegularFile::isWritable(const std::filesystem::path& path) const
{
    return (m_permissions & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::ptrdiff_t RegularFile::readFully(char* buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(descriptorOf(m_handle), buffer + done, length - done);
        if (n < 0) {
            // A signal came before this read got any bytes, so trying again loses nothing.
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(done);
}

std::ptrdiff_t RegularFile::readSome(std::uint64_t offset, char* buffer, std::size_t length) const
{
    for (;;) {
        const ssize_t got = ::pread(descriptorOf(m_handle), buffer, length, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

std::uint64_t RegularFile::nextData(std::uint64_t offset) const
{
    const int fd = descriptorOf(m_handle);
    const off_t data = ::lseek(fd, static_cast<off_t>(offset), SEEK_DATA);
    // With offset 5000 in a hole and data from 8192 on, this gives 8192; inside data it gives the
    // offset itself.
    if (data >= 0)
        return std::max(offset, static_cast<std::uint64_t>(data));
    struct stat st {};
    // No data after `offset`: the rest is a hole up to the end.
    if (errno == ENXIO && ::fstat(fd, &st) == 0)
        return std::max(offset, static_cast<std::uint64_t>(st.st_size));
    return offset;
}

void RegularFile::close()
{
    if (m_handle != kNoHandle)
        ::close(descriptorOf(m_handle));
    // The reset makes a second call harmless, such as the destructor's after an explicit close;
    // the number could by then belong to another open file.
    m_handle = kNoHandle;
}

}  // namespace quillow
