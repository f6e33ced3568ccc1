#include "settings/config_folder.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace quillow {

namespace {

bool isFolder(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::filesystem::path configFolder()
{
    PWSTR roaming = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming)) && roaming &&
        roaming[0] != L'\0')
        folder = std::filesystem::path(roaming) / L"Quillow";
    // Freed whether or not the call succeeded, as its contract asks.
    ::CoTaskMemFree(roaming);
    return folder;
}

bool makeConfigFolders(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    // The drive or share ("C:\", "\\server\share") is taken as it is; the
    // folders below it are made one by one.
    std::filesystem::path partial = folder.root_path();
    for (const std::filesystem::path& part : folder.relative_path()) {
        if (part.empty())
            continue;
        partial /= part;
        // A folder that exists, or that another process makes meanwhile, is
        // used as it is.
        if (!::CreateDirectoryW(partial.c_str(), nullptr) && !isFolder(partial))
            return false;
    }
    return isFolder(folder);
}

}  // namespace quillow
