#pragma once

#include <cstdint>
#include <filesystem>

#include "core/notices.h"
#include "core/settings_store.h"
#include "settings/ini.h"

namespace quillow {

// Reads "File" of section "Category" into `category`, then "PlaySound" of
// section "Settings" into `sound`, each parsed with parseNumberText. A
// missing file, section or key gives 0. An empty value ends the program
// (see Ini::ReadIniValue) before anything later is read; a value already
// stored stays stored.
void LoadSettings(Ini& ini, std::int16_t& category, std::int16_t& sound);

// Writes `category` as "File" of section "Category", then `sound` as
// "PlaySound" of section "Settings", each as numberText (" 3"). Each failed
// write beeps; nothing else is reported.
void SaveSettings(Ini& ini, const std::int16_t& category, const std::int16_t& sound);

// The saved settings in the settings file `quillow.ini` of the
// configuration folder. The first load gives a new user the default shipped
// in the program folder (see installDefaultSettings), then reads the file
// with LoadSettings; a save writes it with SaveSettings. An unusable value
// and a failed write are reported through `notices`.
class IniSettingsStore final : public SettingsStore {
public:
    IniSettingsStore(std::filesystem::path configFolder, std::filesystem::path programFolder, Notices& notices);

    SavedSettings load() override;
    void save(const SavedSettings& settings) override;

private:
    Ini m_ini;
    std::filesystem::path m_programFolder;
};

}  // namespace quillow
