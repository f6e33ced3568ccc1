#pragma once

#include <filesystem>

namespace quillow {

// The folder of the running executable, symbolic links resolved, as the
// system names it: its bytes are kept as they are, so any folder name the
// system allows works, whether or not it is valid UTF-8. Empty when the
// system does not tell (no /proc).
std::filesystem::path programFolder();

}  // namespace quillow
