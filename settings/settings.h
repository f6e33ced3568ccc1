#pragma once

#include <cstdint>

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

}  // namespace quillow
