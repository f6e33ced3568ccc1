/*
 * Reads a regular file whole into a string, and replaces a file by way of a temporary one. Both
 * functions return nullopt on success and an error text on failure. The write keeps a fixed order
 * of mode, bytes, flush, close and rename, and the first step that fails decides the text
 * returned.
 */
#include "file_io.h"

#include "core/regular_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillow {

namespace {

std::string errnoText()
{
    return std::strerror(errno);
}

// A write may take only part of the bytes, so the loop drops what was taken and offers the rest;
// EINTR just tries again.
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

// The mask can only be read by setting another, so it is zero for a moment and put back at once.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& content)
{
    RegularFile file(path);
    if (!file.isOpen())
        return file.error();
    content.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = file.readFully(buffer, sizeof buffer);
        if (got < 0)
            return errnoText();
        content.append(buffer, static_cast<std::size_t>(got));
        // A short read marks the end: 70,000 bytes arrive as 65,536 and 4,464, while a file of
        // exactly 65,536 takes a second read that yields 0.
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
    // mkstemp creates the file with mode 0600, so the mode is widened here: a umask of 022 gives
    // 0644.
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
