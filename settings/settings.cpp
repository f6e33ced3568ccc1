#include "settings/settings.h"

#include <string>
#include <utility>

#include "settings/first_start.h"
#include "settings/number_text.h"

namespace quillow {

void LoadSettings(Ini& ini, std::int16_t& category, std::int16_t& sound)
{
    std::string text;
    ini.IniSection = "Category";
    ini.IniKey = "File";
    ini.ReadIniValue(text);
    category = parseNumberText(text);

    ini.IniSection = "Settings";
    ini.IniKey = "PlaySound";
    ini.ReadIniValue(text);
    sound = parseNumberText(text);
}

void SaveSettings(Ini& ini, const std::int16_t& category, const std::int16_t& sound)
{
    ini.IniSection = "Category";
    ini.IniKey = "File";
    ini.WriteIniValue(numberText(category));

    ini.IniSection = "Settings";
    ini.IniKey = "PlaySound";
    ini.WriteIniValue(numberText(sound));
}

IniSettingsStore::IniSettingsStore(std::filesystem::path configFolder, std::filesystem::path programFolder,
                                   Notices& notices)
    : m_ini(std::move(configFolder), notices), m_programFolder(std::move(programFolder))
{
    m_ini.SetIniFileName();
}

SavedSettings IniSettingsStore::load()
{
    // A new user starts from the default shipped in the program folder;
    // without one, or when it cannot be copied, the missing file reads as
    // it always did.
    installDefaultSettings(m_programFolder / m_ini.IniFileName, m_ini.filePath());
    SavedSettings saved;
    LoadSettings(m_ini, saved.category, saved.sound);
    return saved;
}

void IniSettingsStore::save(const SavedSettings& settings)
{
    SaveSettings(m_ini, settings.category, settings.sound);
}

}  // namespace quillow
