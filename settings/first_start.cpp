#include "settings/first_start.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <string>

#include "core/file_io.h"
#include "core/regular_file.h"
#include "settings/config_folder.h"

namespace quillow {

namespace {

// The shipped default is a few lines; a file far larger than that is not it,
// and is not read into memory.
constexpr std::uint64_t kLargestDefault = 65536;

}  // namespace

DefaultSettingsCopy installDefaultSettings(const std::filesystem::path& defaultFile,
                                           const std::filesystem::path& settingsFile)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(settingsFile, error);
    if (status.type() != std::filesystem::file_type::not_found)
        return error ? DefaultSettingsCopy::Failed : DefaultSettingsCopy::UserFileKept;

    std::string bytes;
    {
        RegularFile in(defaultFile);
        if (!in.isOpen() || in.size() > kLargestDefault || !in.readRest(bytes) || bytes.size() > kLargestDefault)
            return DefaultSettingsCopy::NoDefault;
    }

    const std::filesystem::path folder = settingsFile.has_parent_path() ? settingsFile.parent_path() : ".";
    if (!makeConfigFolders(folder))
        return DefaultSettingsCopy::Failed;

    // The copy takes the settings file's name only if that name is still
    // free, so a file that appeared meanwhile is never replaced.
    try {
        AtomicFileWriter writer(settingsFile);
        writer.write(bytes);
        if (writer.commit(AtomicFileWriter::Existing::Keep))
            return writer.failureNumber() == EEXIST ? DefaultSettingsCopy::UserFileKept : DefaultSettingsCopy::Failed;
    } catch (const std::bad_alloc&) {
        return DefaultSettingsCopy::Failed;
    }
    return DefaultSettingsCopy::Copied;
}

}  // namespace quillow
