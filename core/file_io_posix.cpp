#include "core/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/regular_file.h"
#include "core/temporary_name.h"

namespace quillow {

namespace {

constexpr std::size_t kCopyBlock = 65536;

int descriptorOf(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

bool writeAllAt(int fd, std::string_view bytes, std::uint64_t offset)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool isRunning(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the temporary files of killed writes of `targetName` from
// `folder`. Plain system calls, so nothing here allocates or throws.
void removeStaleTemporaries(const std::filesystem::path& folder, std::string_view targetName)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::uint64_t owner = temporaryOwner(entry->d_name, targetName);
        if (owner == 0 || isRunning(static_cast<pid_t>(owner)))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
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
        temporary = folder / temporaryName(target, static_cast<std::uint64_t>(::getpid()), counter++,
                                           static_cast<std::uint64_t>(tick % 1000000));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives `from` the name `to` unless something lies under `to` (errno
// EEXIST then). A file system that cannot rename without replacing gets a
// hard link instead, which never replaces either.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, std::optional<unsigned> permissions)
{
    try {
        m_target = std::move(target);
        const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
        removeStaleTemporaries(folder, m_target.filename().native());
        m_handle = createTemporary(folder, m_target, m_temporary);
        if (m_handle < 0) {
            fail("cannot create a temporary file in ", folder.string(), errno);
            return;
        }
        if (permissions && ::fchmod(descriptorOf(m_handle), static_cast<mode_t>(*permissions & 07777)) != 0)
            fail("cannot write ", m_temporary.string(), errno);
    } catch (const std::bad_alloc&) {
        fail("cannot create a temporary file for ", {}, ENOMEM);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::fail(std::string_view what, const std::string& path, int errorNumber)
{
    m_failureNumber = errorNumber;
    try {
        m_failure = std::string(what) + path + ": " + std::strerror(errorNumber);
    } catch (const std::bad_alloc&) {
        m_failure.clear();
    }
    // A failure is never empty, even when its text could not be made.
    if (m_failure.empty())
        m_failure.assign(1, '!');
    discard();
}

void AtomicFileWriter::discard()
{
    if (m_handle < 0)
        return;
    ::close(descriptorOf(m_handle));
    m_handle = -1;
    ::unlink(m_temporary.c_str());
}

bool AtomicFileWriter::write(std::string_view bytes)
{
    if (!m_failure.empty())
        return false;
    if (!writeAllAt(descriptorOf(m_handle), bytes, m_length)) {
        fail("cannot write ", m_temporary.string(), errno);
        return false;
    }
    m_length += bytes.size();
    return true;
}

bool AtomicFileWriter::copy(const RegularFile& from, std::uint64_t begin, std::optional<std::uint64_t> end)
{
    if (!m_failure.empty())
        return false;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBlock]);
    if (!buffer) {
        fail("cannot write ", m_temporary.string(), ENOMEM);
        return false;
    }
    const int in = descriptorOf(from.nativeHandle());
    const std::uint64_t limit = end.value_or(UINT64_MAX);
    std::uint64_t pos = begin;
    while (pos < limit) {
        // A hole reads as zeros; it is skipped here and stays a hole in the
        // new file, so a large sparse file costs neither memory nor disk.
        off_t data = ::lseek(in, static_cast<off_t>(pos), SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            struct stat st {};
            if (::fstat(in, &st) != 0) {
                fail("cannot write ", m_temporary.string(), errno);
                return false;
            }
            const auto size = static_cast<std::uint64_t>(st.st_size);
            if (end && size < *end) {
                fail("cannot write ", m_temporary.string(), ENODATA);
                return false;
            }
            if (size > pos)
                m_length += std::min(size, limit) - pos;
            return true;
        }
        if (data < 0)
            data = static_cast<off_t>(pos);  // no hole support: all data
        if (static_cast<std::uint64_t>(data) > pos) {
            const std::uint64_t skip = std::min(static_cast<std::uint64_t>(data), limit) - pos;
            m_length += skip;
            pos += skip;
            continue;
        }
        off_t hole = ::lseek(in, static_cast<off_t>(pos), SEEK_HOLE);
        const std::uint64_t runEnd = hole < 0 ? limit : std::min(static_cast<std::uint64_t>(hole), limit);
        while (pos < runEnd) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, runEnd - pos));
            const ssize_t got = ::pread(in, buffer.get(), want, static_cast<off_t>(pos));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                fail("cannot write ", m_temporary.string(), errno);
                return false;
            }
            if (got == 0) {
                if (end) {
                    fail("cannot write ", m_temporary.string(), ENODATA);
                    return false;
                }
                return true;
            }
            if (!writeAllAt(descriptorOf(m_handle), std::string_view(buffer.get(), static_cast<std::size_t>(got)),
                            m_length)) {
                fail("cannot write ", m_temporary.string(), errno);
                return false;
            }
            m_length += static_cast<std::uint64_t>(got);
            pos += static_cast<std::uint64_t>(got);
        }
    }
    return true;
}

std::optional<std::string> AtomicFileWriter::commit(Existing existing)
{
    if (m_failure.empty()) {
        // The length is set last, so that a hole at the end is part of it.
        if (::ftruncate(descriptorOf(m_handle), static_cast<off_t>(m_length)) != 0)
            fail("cannot write ", m_temporary.string(), errno);
        else if (::fsync(descriptorOf(m_handle)) != 0)
            fail("cannot flush ", m_temporary.string() + " to the disk", errno);
    }
    if (m_failure.empty()) {
        const int fd = descriptorOf(m_handle);
        m_handle = -1;
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(m_temporary.c_str());
            fail("cannot write ", m_temporary.string(), error);
        } else if (existing == Existing::Replace ? ::rename(m_temporary.c_str(), m_target.c_str()) != 0
                                                 : !renameWithoutReplacing(m_temporary, m_target)) {
            const int error = errno;
            ::unlink(m_temporary.c_str());
            if (error == EEXIST && existing == Existing::Keep)
                fail("", m_target.string(), error);
            else
                fail("cannot replace ", m_target.string(), error);
        }
    }
    if (!m_failure.empty())
        return m_failure;

    // Make the rename itself durable; a folder that cannot be synced does
    // not undo the finished write.
    const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace quillow
