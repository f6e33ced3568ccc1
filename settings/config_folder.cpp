/*
 * Finds the configuration folder by trying the environment first and the password entry last.
 */
#include "settings/config_folder.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace quillow {

std::filesystem::path configFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty value is passed over, and the search goes on with HOME.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::filesystem::path(home) / ".config";
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] != '\0')
        return std::filesystem::path(entry->pw_dir) / ".config";
    return {};
}

}  // namespace quillow
