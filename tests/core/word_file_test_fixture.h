/*
 * Runs the word file calls on a food.dat in a temporary folder and turns their output arguments,
 * and the exception that stands for the program's end, into return values a test can compare. The
 * messages collect in notices over a whole test until it clears them.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/word_file.h"
#include "tests/support/recording_notices.h"
#include "tests/support/temp_dir.h"
#include "tests/support/word_file_fixture.h"

namespace quillow::testing {

// A program folder with the Food category's word file, \\food.dat.
class WordFileTest : public ::testing::Test {
protected:
    WordFileTest() : files(dir.path(), notices) {}

    void writeFood(const std::vector<Record>& records, const std::string& trailing = {})
    {
        dir.write("food.dat", wordFileBytes(records, trailing));
    }

    bool probe(const std::string& name = "\\food.dat")
    {
        bool result = true;
        files.CheckCategoryFile(name, result);
        return result;
    }

    std::int32_t count()
    {
        // No file can have -7 records, so a count of 0 must have been written by the call.
        std::int32_t n = -7;
        files.FindMaxWords("\\food.dat", n);
        return n;
    }

    // The word fetched for `number`, starting from "PREVIOUS"; empty
    // optional when the program ended.
    std::optional<std::string> fetch(std::int16_t number)
    {
        std::string word = "PREVIOUS";
        try {
            files.GetWordsFromFile("\\food.dat", number, word);
        } catch (const ProgramEnded&) {
            return std::nullopt;
        }
        return word;
    }

    void expectFetchFailure()
    {
        EXPECT_EQ(notices.calls, (std::vector<std::string>{"beep", "box", "end"}));
        ASSERT_EQ(notices.boxes.size(), 1u);
        EXPECT_EQ(notices.boxes[0], (RecordingNotices::Box{"File is missing or corrupted!", 16, "\\food.dat"}));
    }

    // The order matters: members are built as declared, and files is constructed from the other
    // two.
    TempDir dir;
    RecordingNotices notices;
    WordFiles files;
};

}  // namespace quillow::testing
