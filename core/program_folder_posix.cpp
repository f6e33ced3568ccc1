/*
 * Finds the executable's folder by reading one symbolic link, and gives an empty path when that
 * fails.
 */
#include "core/program_folder.h"

#include <system_error>

namespace quillow {

std::filesystem::path programFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute())
        return {};
    return executable.parent_path();
}

}  // namespace quillow
