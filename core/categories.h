#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/notices.h"

namespace quillow {

using CategoryId = std::int16_t;

inline constexpr int kCategoryCount = 9;

// One row of the fixed category table.
struct CategoryRow {
    CategoryId id;
    const char* name;          // also the key of its toolbar button
    const char* fileName;      // with its leading backslash, "\animals.dat"
    const char* refusalTitle;  // the bare file name, "animals.dat"
    const char* menuItem;      // object name of its menu item
    const char* menuCaption;   // with "&" before the access key
    const char* statusText;    // "Category is Animals"
};

extern const std::array<CategoryRow, kCategoryCount> kCategoryTable;

// The row of `id`, or nullptr when `id` is outside 1..9.
const CategoryRow* findCategoryRow(CategoryId id);

// Shows "Value not found" (OK, no icon, the application title), the report
// of a category number outside 1..9.
void reportValueNotFound(Notices& notices);

// The word file named last and the per-run "file is missing or corrupted"
// marks of the nine categories. The main window owns one of these.
class Categories {
public:
    explicit Categories(Notices& notices) : m_notices(notices) {}

    // The word file name of the category looked up last, with its leading
    // backslash; empty until the first successful lookup.
    std::string CategoryFileName;

    // CategoryBad[id - 1] is true once the category's file was found
    // missing or corrupted in this run.
    std::array<bool, kCategoryCount> CategoryBad{};

    // Sets CategoryFileName to the file of `NFile`. Outside 1..9: "Value
    // not found", and CategoryFileName stays as it was.
    void FindCategoryFile(CategoryId NFile);

    // Marks `mtmp` bad for the rest of the run. Outside 1..9: "Value not
    // found", and no flag changes.
    void SetCategoryFlagTrue(CategoryId mtmp);

    // Clears all nine marks.
    void SetCategoryFlagsFalse();

    // The refusal test of a category choice. When `id` is marked bad, beeps,
    // shows "File is missing or corrupted!" titled with the bare file name
    // (style 16) and returns true; otherwise returns false and shows
    // nothing. An id outside 1..9 is never refused here.
    bool refuseIfBad(CategoryId id);

    bool isBad(CategoryId id) const;

private:
    Notices& m_notices;
};

}  // namespace quillow
