#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace quillow::testing {

// A fresh folder for the file tests of every platform.
class FileIoTest : public ::testing::Test {
protected:
    std::size_t entries() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()));
    }

    TempDir dir;
};

}  // namespace quillow::testing
