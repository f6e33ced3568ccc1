#pragma once

#include <filesystem>

namespace quillow {

// The user's configuration folder, where the settings file lies:
// $XDG_CONFIG_HOME when it is set to an absolute path, otherwise
// $HOME/.config, or, when HOME is unset or empty, .config in the home folder
// of the user's password entry. An empty path (the current folder) when no
// home folder can be found at all. The folder need not exist.
std::filesystem::path configFolder();

}  // namespace quillow
