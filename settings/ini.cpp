/*
 * Reads and writes one value at a time, addressed by public fields; SetIniFileName must run first,
 * since with an empty name the path is only the folder.
 */
#include "settings/ini.h"

#include <utility>

#include "settings/profile.h"

namespace quillow {

Ini::Ini(std::filesystem::path configFolder, Notices& notices)
    : m_configFolder(std::move(configFolder)), m_notices(notices)
{
}

void Ini::SetIniFileName()
{
    IniFileName = "quillow.ini";
}

void Ini::ReadIniValue(std::string& value)
{
    constexpr std::size_t kBufferSize = 50;
    std::string text;
    // A missing key yields the default "0", of length 1, so a length of 0 means the key exists
    // with an empty value.
    if (GetPrivateProfileString(IniSection, IniKey, "0", text, kBufferSize, filePath()) == 0) {
        m_notices.beep();
        m_notices.msgBox("A file is missing or corrupted!", MB_OK | MB_ICONSTOP, "Error - 15");
        m_notices.endProgram();
        return;
    }
    // The cut to 49 characters can end on a space inside a longer value.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    value = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

void Ini::WriteIniValue(const std::string& value)
{
    if (!WritePrivateProfileString(IniSection, IniKey, value, filePath()))
        m_notices.beep();
}

std::filesystem::path Ini::filePath() const
{
    return m_configFolder / IniFileName;
}

}  // namespace quillow
