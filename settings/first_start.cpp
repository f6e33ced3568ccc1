#include "settings/first_start.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_io.h"
#include "core/regular_file.h"

namespace quillow {

namespace {

// The shipped default is a few lines; a file far larger than that is not it,
// and is not read into memory.
constexpr std::uint64_t kLargestDefault = 65536;

bool isFolder(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p, where each folder made gets mode 0700, as a user's configuration
// folder should. Folders that exist (or links to them) are used as they are.
bool makeFolders(const std::filesystem::path& folder)
{
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        if (part == partial.root_path() || part.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(partial)))
            return false;
    }
    return true;
}

// Gives `from` the name `to` unless `to` exists; true when it did. Sets
// errno to EEXIST when `to` exists. A file system that cannot rename without
// replacing gets a hard link instead, which never replaces either.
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

void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

DefaultSettingsCopy installDefaultSettings(const std::filesystem::path& defaultFile,
                                           const std::filesystem::path& settingsFile)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(settingsFile, error);
    if (status.type() != std::filesystem::file_type::not_found)
        return error ? DefaultSettingsCopy::Failed : DefaultSettingsCopy::UserFileKept;

    std::string bytes;
    {
        RegularFile in(defaultFile);
        if (!in.isOpen() || in.size() > kLargestDefault || !in.readRest(bytes) || bytes.size() > kLargestDefault)
            return DefaultSettingsCopy::NoDefault;
    }

    const std::filesystem::path folder = settingsFile.has_parent_path() ? settingsFile.parent_path() : ".";
    if (!makeFolders(folder))
        return DefaultSettingsCopy::Failed;

    // The atomic writer replaces whatever lies under its target, so it writes
    // a staging file of this process's own; the finished file then takes the
    // settings file's name only if that name is still free.
    const std::filesystem::path staging =
        folder / ("." + settingsFile.filename().string() + ".default-" + std::to_string(::getpid()));
    if (writeFileAtomically(staging, bytes))
        return DefaultSettingsCopy::Failed;
    if (!renameWithoutReplacing(staging, settingsFile)) {
        const bool appeared = errno == EEXIST;
        ::unlink(staging.c_str());
        return appeared ? DefaultSettingsCopy::UserFileKept : DefaultSettingsCopy::Failed;
    }
    syncFolder(folder);
    return DefaultSettingsCopy::Copied;
}

}  // namespace quillow
