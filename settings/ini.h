#pragma once

#include <filesystem>
#include <string>

#include "core/notices.h"

namespace quillow {

// The module ini: reads and writes single values of the settings file. The
// callers set IniSection and IniKey before each read or write.
class Ini {
public:
    // `configFolder` holds the settings file (see configFolder()); `notices`
    // reports an unusable value.
    Ini(std::filesystem::path configFolder, Notices& notices);

    std::string IniFileName;  // empty until SetIniFileName
    std::string IniSection;
    std::string IniKey;

    // Sets IniFileName to "quillow.ini".
    void SetIniFileName();

    // Sets `value` to the value of IniKey in section IniSection of the
    // settings file, cut to its first 49 characters, without the spaces
    // around it; "0" when the file, the section or the key is missing. An
    // empty value (or one of blanks only) is fatal: beep, the box "A file is
    // missing or corrupted!" titled "Error - 15" with style 16, then the end
    // of the program; `value` is left as it was.
    void ReadIniValue(std::string& value);

    // Writes `value` as the value of IniKey in section IniSection of the
    // settings file, creating the folder, the file, the section and the key
    // as needed. On failure it beeps and nothing else happens; the old file
    // is kept as it was.
    void WriteIniValue(const std::string& value);

    // The settings file: the configuration folder joined with IniFileName.
    std::filesystem::path filePath() const;

private:
    std::filesystem::path m_configFolder;
    Notices& m_notices;
};

}  // namespace quillow
