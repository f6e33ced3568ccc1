#pragma once

#include <filesystem>

namespace quillow {

// The folder of the running executable, as the system names it: on POSIX
// from /proc/self/exe, symbolic links resolved, its bytes kept as they are,
// whether or not they are valid UTF-8; on Windows from GetModuleFileNameW,
// in UTF-16 and of any length. So any folder name the system allows works.
// Empty when the system does not tell (no /proc).
std::filesystem::path programFolder();

}  // namespace quillow
