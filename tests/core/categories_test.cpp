/*
 * Checks the nine-row category table and the Categories object that picks a row's file name and
 * remembers which categories are bad. Tests that need a Categories build it over a
 * RecordingNotices, so boxes and beeps are compared as recorded data. Bad marks last until they
 * are all cleared together, which is why the last test follows one object through marking,
 * refusing and clearing.
 */
#include <gtest/gtest.h>

#include "core/categories.h"
#include "tests/support/recording_notices.h"

using namespace quillow;
using quillow::testing::RecordingNotices;

namespace {

// Flags of 0 mean a plain OK box without an icon, and nullopt means that no title is given.
const RecordingNotices::Box kValueNotFound{"Value not found", 0, std::nullopt};

TEST(Categories, TableHoldsTheNineRowsInOrder)
{
    const char* names[] = {"Animals", "Food", "Holidays", "Home", "Leisure", "Seasons", "Sports", "Weather", "Misc"};
    // Category numbers start at 1 and the array at 0, so i = 4 checks category 5, Leisure.
    for (int i = 0; i < kCategoryCount; ++i) {
        const CategoryRow* row = findCategoryRow(static_cast<CategoryId>(i + 1));
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, names[i]);
        EXPECT_EQ(std::string("Category is ") + names[i], row->statusText);
        // The two differ by the leading backslash alone: "\home.dat" is the file name, "home.dat"
        // the refusal title.
        EXPECT_EQ(std::string("\\") + row->refusalTitle, row->fileName);
    }
    // The menu caption of Leisure is spelt differently from the rest of its row.
    EXPECT_STREQ(findCategoryRow(5)->menuCaption, "&Liesure");
    EXPECT_STREQ(findCategoryRow(4)->menuCaption, "H&ome");
    EXPECT_STREQ(findCategoryRow(6)->menuCaption, "S&easons");
    EXPECT_EQ(findCategoryRow(0), nullptr);
    EXPECT_EQ(findCategoryRow(10), nullptr);
}

TEST(Categories, FindCategoryFileSetsTheNameOfTheRow)
{
    RecordingNotices notices;
    Categories categories(notices);
    categories.FindCategoryFile(5);
    EXPECT_EQ(categories.CategoryFileName, "\\leisure.dat");
    categories.FindCategoryFile(9);
    EXPECT_EQ(categories.CategoryFileName, "\\misc.dat");
    EXPECT_TRUE(notices.boxes.empty());
}

TEST(Categories, NumbersOutsideTheTableReportValueNotFoundAndChangeNothing)
{
    // Both neighbours of the range 1 to 9, then the extremes of a signed 16-bit number.
    for (const CategoryId id : {CategoryId{0}, CategoryId{-1}, CategoryId{10}, CategoryId{32767}, CategoryId{-32768}}) {
        RecordingNotices notices;
        Categories categories(notices);
        categories.FindCategoryFile(id);
        EXPECT_EQ(categories.CategoryFileName, "") << id;

        // A valid lookup first, so that a failed one that cleared the name would show.
        categories.FindCategoryFile(2);
        categories.FindCategoryFile(id);
        EXPECT_EQ(categories.CategoryFileName, "\\food.dat") << id;

        categories.SetCategoryFlagTrue(id);
        EXPECT_EQ(categories.CategoryBad, (std::array<bool, 9>{})) << id;
        // One box for each of the two failed lookups and one for the failed mark.
        EXPECT_EQ(notices.boxes, (std::vector{kValueNotFound, kValueNotFound, kValueNotFound})) << id;
        EXPECT_EQ(notices.beeps, 0);
    }
}

TEST(Categories, ABadCategoryIsRefusedUntilTheFlagsAreCleared)
{
    RecordingNotices notices;
    Categories categories(notices);
    categories.SetCategoryFlagTrue(4);
    EXPECT_FALSE(categories.refuseIfBad(3));
    EXPECT_TRUE(notices.calls.empty());

    // Asking twice shows that a refusal does not use up the mark.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_TRUE(categories.refuseIfBad(4));
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"beep", "box", "beep", "box"}));
    const RecordingNotices::Box refusal{"File is missing or corrupted!", 16, "home.dat"};
    EXPECT_EQ(notices.boxes, (std::vector{refusal, refusal}));

    categories.SetCategoryFlagsFalse();
    EXPECT_FALSE(categories.refuseIfBad(4));
    EXPECT_FALSE(categories.refuseIfBad(0));
}

}  // namespace
