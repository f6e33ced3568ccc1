#pragma once

#include <filesystem>

namespace quillow {

// The user's configuration folder, where the settings file lies.
// On POSIX: $XDG_CONFIG_HOME when it is set to an absolute path, otherwise
// $HOME/.config, or, when HOME is unset or empty, .config in the home folder
// of the user's password entry. An empty path (the current folder) when no
// home folder can be found at all.
// On Windows: the folder Quillow in the user's roaming application-data
// folder (FOLDERID_RoamingAppData); empty when the system names none.
// The folder need not exist.
std::filesystem::path configFolder();

// Makes `folder` and its missing parents, as `mkdir -p` does. On POSIX each
// folder is made with mode 0700 (less what the umask takes away): what lies
// in a user's configuration is theirs alone, whichever part of the program
// makes the folder first; on Windows each gets the access rights it
// inherits, which in the user's profile are the user's. Folders that exist,
// and symbolic links to folders, are used as they are, their modes
// untouched. The name is taken as the system gives it (bytes on POSIX,
// UTF-16 on Windows), so any name the system allows works. Returns whether
// `folder` now exists as a folder (links followed); false for an empty
// path, or when a part of the way is something else than a folder or
// cannot be made, in which case the folders made before the failure stay.
bool makeConfigFolders(const std::filesystem::path& folder);

}  // namespace quillow
