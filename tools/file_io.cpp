#include "file_io.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillow {

namespace {

std::string errnoText() { return std::strerror(errno); }

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

void FileDescriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

std::optional<std::string> OpenRegularFile(const std::filesystem::path& path, FileDescriptor& file)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errnoText();
    if (S_ISDIR(st.st_mode))
        return "is a folder";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    // O_NONBLOCK: never wait on a FIFO that replaced the file after the stat.
    file.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return errnoText();
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        file.reset();
        return "is not a regular file";
    }
    return std::nullopt;
}

ssize_t ReadFully(int fd, char* buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, buffer + done, length - done);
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

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& content)
{
    FileDescriptor file;
    if (auto error = OpenRegularFile(path, file))
        return error;
    content.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ReadFully(file.get(), buffer, sizeof buffer);
        if (got < 0)
            return errnoText();
        content.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < sizeof buffer)
            return std::nullopt;
    }
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return "cannot create a temporary file in " + folder.string() + ": " + errnoText();

    std::string failure;
    if (::fchmod(fd, 0666 & ~currentUmask()) != 0 || !writeAll(fd, bytes))
        failure = "cannot write " + temp + ": " + errnoText();
    else if (::fsync(fd) != 0)
        failure = "cannot flush " + temp + " to the disk: " + errnoText();
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot write " + temp + ": " + errnoText();
    if (failure.empty() && ::rename(temp.c_str(), target.c_str()) != 0)
        failure = "cannot replace " + target.string() + ": " + errnoText();
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        return failure;
    }

    // Make the rename itself durable; a folder that cannot be synced does
    // not undo the finished write.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace quillow
