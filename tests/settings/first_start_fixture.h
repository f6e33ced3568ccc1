/*
 * Shared ground for the first-start tests: two temporary folders stand in for the program folder
 * and the configuration folder, and helpers plant files byte for byte and list what a folder
 * holds.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "settings/first_start.h"
#include "tests/support/temp_dir.h"

namespace quillow::testing {

namespace fs = std::filesystem;

inline const std::string kDefault = "[Category]\nFile= 1\n[Settings]\nPlaySound= 1\n";

// Binary mode keeps each "\n" a single byte, so a later comparison sees the same bytes that were
// planted.
inline void writeFile(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every name in `folder`, hidden ones included.
inline std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A program folder holding the default, and a configuration folder.
class FirstStart : public ::testing::Test {
protected:
    fs::path defaultFile() const { return program / "quillow.ini"; }
    fs::path settingsFile() const { return config / "quillow.ini"; }
    DefaultSettingsCopy install() { return installDefaultSettings(defaultFile(), settingsFile()); }

    // GoogleTest builds a new fixture object for each test, so nothing planted here reaches the
    // next one.
    TempDir program;
    TempDir config;
};

}  // namespace quillow::testing
