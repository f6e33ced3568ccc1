#include "core/program_folder.h"

#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace quillow {

std::filesystem::path programFolder()
{
    // The name is cut to the buffer without a word when it does not fit, so
    // the buffer grows until the whole name and its end mark fit; a long
    // path ("\\?\" form) may hold up to 32,767 characters.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        if (name.size() >= 65536)
            return {};
        name.resize(name.size() * 2);
    }
    const std::filesystem::path executable(name);
    if (!executable.is_absolute())
        return {};
    return executable.parent_path();
}

}  // namespace quillow
