#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "settings/profile.h"
#include "tests/support/temp_dir.h"

namespace quillow::testing {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / "quillow.ini";

    // The value of Category/File read with a default that no row uses, so a
    // missing key shows as nullopt.
    std::optional<std::string> readFile(std::size_t size = 50)
    {
        std::string value = "stale";
        const std::size_t count = GetPrivateProfileString("Category", "File", "<none>", value, size, file);
        EXPECT_EQ(count, value.size());
        if (value == "<none>")
            return std::nullopt;
        return value;
    }

    std::optional<std::string> readText(const std::string& text)
    {
        dir.write("quillow.ini", text);
        return readFile();
    }
};

}  // namespace quillow::testing
