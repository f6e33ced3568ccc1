#include "file_io.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/regular_file.h"

namespace quillow {

namespace {

std::string errnoText()
{
    return std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates a new file in `folder` under a fresh name made from `target`'s and
// returns its descriptor (-1 on failure, errno telling why) and path. The
// mode 0666 is narrowed by the umask as for any new file; mkstemp is not
// used, as it creates the file 0600 and the usual mode could then only be
// restored by reading the umask, which means changing it for the whole
// process.
int createTemporary(const std::filesystem::path& folder, const std::filesystem::path& target,
                    std::filesystem::path& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(tick % 1000000);
        temporary = folder / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

std::optional<FileError> readWholeFile(const std::filesystem::path& path, std::string& content)
{
    content.clear();
    RegularFile file(path);
    if (!file.isOpen())
        return FileError{file.errorNumber(), file.error()};
    if (!file.readRest(content))
        return FileError{errno, errnoText()};
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                               std::optional<unsigned> permissions)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::filesystem::path temporary;
    const int fd = createTemporary(folder, target, temporary);
    if (fd < 0)
        return "cannot create a temporary file in " + folder.string() + ": " + errnoText();

    const std::string temp = temporary.string();
    std::string failure;
    if ((permissions && ::fchmod(fd, static_cast<mode_t>(*permissions & 07777)) != 0) || !writeAll(fd, bytes))
        failure = "cannot write " + temp + ": " + errnoText();
    else if (::fsync(fd) != 0)
        failure = "cannot flush " + temp + " to the disk: " + errnoText();
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot write " + temp + ": " + errnoText();
    if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = "cannot replace " + target.string() + ": " + errnoText();
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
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
