#pragma once

#include <array>
#include <cstdint>

namespace quillow {

// The levels of play, in the order of the Level menu.
enum class Level : std::uint8_t { Beginner, Advanced };

// One row of the fixed level table: everything that differs between levels.
struct LevelRow {
    Level level;
    const char* name;         // status panel 1 and the spoken level change
    const char* menuItem;     // object name of its menu item
    const char* menuCaption;  // with "&" before the access key
    // The wrong guess that loses the game: the game is lost once this many
    // wrong guesses were made.
    int wrongGuessLimit;
    // The figure parts a lost game shows: the first this many of the ten,
    // in their fixed order (one part per wrong guess).
    int figureParts;
};

inline constexpr std::array<LevelRow, 2> kLevelTable{{
    {Level::Beginner, "Beginner", "mnuBeginner", "&Beginner", 10, 10},
    {Level::Advanced, "Advanced", "mnuAdvanced", "&Advanced", 6, 6},
}};

// The level every run starts at.
inline constexpr Level kStartLevel = Level::Advanced;

// The row of `level`; every Level value has one.
constexpr const LevelRow& levelRow(Level level)
{
    return kLevelTable[static_cast<std::size_t>(level)];
}

}  // namespace quillow
