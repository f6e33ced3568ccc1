/*
 * Finds the configuration folder from the environment or the password entry, and makes folders one
 * level at a time from the top down.
 */
#include "settings/config_folder.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillow {

namespace {

bool isFolder(const std::filesystem::path& path)
{
    // stat follows symbolic links, so a link to a folder counts and a dangling one does not.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::filesystem::path configFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::filesystem::path(home) / ".config";
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] != '\0')
        return std::filesystem::path(entry->pw_dir) / ".config";
    return {};
}

bool makeConfigFolders(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        // "/a/b/" yields "/", "a", "b" and an empty last part; only "/a" and "/a/b" need making.
        if (part.empty() || part == partial.root_path())
            continue;
        // A folder that exists, or that another process makes meanwhile, is
        // used as it is.
        if (::mkdir(partial.c_str(), 0700) != 0 && !(errno == EEXIST && isFolder(partial)))
            return false;
    }
    // Also settles paths such as "/", for which the loop makes nothing.
    return isFolder(folder);
}

}  // namespace quillow
