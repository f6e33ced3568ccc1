#include "settings/settings.h"

#include <string>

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

}  // namespace quillow
