#pragma once

#include <filesystem>

namespace quillow {

// What installDefaultSettings did.
enum class DefaultSettingsCopy {
    Copied,        // the settings file did not exist and now holds the default's bytes
    UserFileKept,  // something exists under the settings file's name; it was not touched
    NoDefault,     // no usable default: missing, unreadable, not a regular file or far too large
    Failed,        // the folder or the file could not be made, or the name could not be checked
};

// Gives a new user the program's default settings: when nothing at all
// exists under the name `settingsFile` (not a file, a folder, a symbolic
// link, even a dangling one, or anything else), copies the bytes of the
// regular file `defaultFile` (symbolic links followed) there. The missing
// folders on the way are made with mode 0700. The copy appears complete or
// not at all, and it never replaces a file that appeared in the meantime.
// Anything that already exists under the name, whatever it holds, is left as
// it is. After NoDefault nothing was created; after Failed at most the
// folders.
DefaultSettingsCopy installDefaultSettings(const std::filesystem::path& defaultFile,
                                           const std::filesystem::path& settingsFile);

}  // namespace quillow
