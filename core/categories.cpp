/*
 * Holds the fixed rows of the nine categories and turns a category number into its row. The
 * members that take a number go through findCategoryRow first, so its range test guards both the
 * table and the CategoryBad array, which share the index id - 1. A mark set by SetCategoryFlagTrue
 * makes refuseIfBad refuse that category until SetCategoryFlagsFalse clears it.
 */
#include "categories.h"

namespace quillow {

// Rows must stay in order of id without gaps, because the lookup goes by position and never reads
// the id field: 3 gives element 2, Holidays.
const std::array<CategoryRow, kCategoryCount> kCategoryTable = {{
    {1, "Animals", "\\animals.dat", "animals.dat", "mnuAnimals", "&Animals", "Category is Animals"},
    {2, "Food", "\\food.dat", "food.dat", "mnuFood", "&Food", "Category is Food"},
    {3, "Holidays", "\\holidays.dat", "holidays.dat", "mnuHolidays", "&Holidays", "Category is Holidays"},
    {4, "Home", "\\home.dat", "home.dat", "mnuHome", "H&ome", "Category is Home"},
    {5, "Leisure", "\\leisure.dat", "leisure.dat", "mnuLeisure", "&Liesure", "Category is Leisure"},
    {6, "Seasons", "\\seasons.dat", "seasons.dat", "mnuSeasons", "S&easons", "Category is Seasons"},
    {7, "Sports", "\\sports.dat", "sports.dat", "mnuSports", "&Sports", "Category is Sports"},
    {8, "Weather", "\\weather.dat", "weather.dat", "mnuWeather", "&Weather", "Category is Weather"},
    {9, "Misc", "\\misc.dat", "misc.dat", "mnuMisc", "&Misc", "Category is Misc"},
}};

const CategoryRow* findCategoryRow(CategoryId id)
{
    if (id < 1 || id > kCategoryCount)
        return nullptr;
    return &kCategoryTable[static_cast<std::size_t>(id - 1)];
}

void reportValueNotFound(Notices& notices)
{
    notices.msgBox("Value not found", MB_OK);
}

void Categories::FindCategoryFile(CategoryId NFile)
{
    const CategoryRow* row = findCategoryRow(NFile);
    if (!row) {
        reportValueNotFound(m_notices);
        return;
    }
    CategoryFileName = row->fileName;
}

void Categories::SetCategoryFlagTrue(CategoryId mtmp)
{
    if (!findCategoryRow(mtmp)) {
        reportValueNotFound(m_notices);
        return;
    }
    CategoryBad[static_cast<std::size_t>(mtmp - 1)] = true;
}

void Categories::SetCategoryFlagsFalse()
{
    CategoryBad.fill(false);
}

bool Categories::isBad(CategoryId id) const
{
    // The lookup must come first: for id 0 it gives null, and && stops before the array is read at
    // index -1.
    return findCategoryRow(id) && CategoryBad[static_cast<std::size_t>(id - 1)];
}

bool Categories::refuseIfBad(CategoryId id)
{
    if (!isBad(id))
        return false;
    // isBad has already found the row, so the pointer cannot be null here.
    reportBadFile(m_notices, findCategoryRow(id)->refusalTitle);
    return true;
}

}  // namespace quillow
