#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/random_source.h"

namespace quillow {

// What the board shows of the game state: the window mirrors the figure
// parts and the found letters through this. Calls come from inside the
// rule operations, right when the state changes.
class BoardMirror {
public:
    virtual ~BoardMirror() = default;
    // The figure is hidden whole (a new word was laid out).
    virtual void ClearFigure() = 0;
    // Figure part `index` (0 head .. 9 right foot) was added.
    virtual void ShowFigurePart(int index) = 0;
    // The character in slot `slot` became visible to the player.
    virtual void ShowLetter(int slot) = 0;
};

// What one letter press did.
enum class LetterOutcome {
    Ignored,  // the game was already won or lost: nothing changed
    Right,    // the letter occurs and the word is not complete yet
    Wrong,    // a figure part was added and the limit is not reached
    Won,      // no slot is hidden any more
    Lost,     // the level's limit of wrong guesses was reached
};

// The one game of the run and its rules. Words are Windows-1252 bytes.
class Game {
public:
    static constexpr int kSlotCount = 16;
    static constexpr int kPlaceCount = 15;
    static constexpr int kPartCount = 10;
    static constexpr int kAdvancedLimit = 6;
    static constexpr int kBeginnerLimit = 10;
    static constexpr std::int16_t kCounterLimit = 32767;

    std::string CurrentWord;
    std::array<std::string, kSlotCount> WordLetters;  // one character each, or empty
    std::int16_t LastLetterIndex = -1;
    std::array<bool, kPlaceCount> LetterShown{};
    std::array<bool, kPartCount> PartShown{};
    std::int16_t WrongGuesses = 0;
    bool AdvancedLevel = false;
    std::int16_t GamesPlayed = 0;
    std::int16_t GamesWon = 0;
    bool GameOver = false;
    bool GameDecided = false;
    std::int32_t MaxWords = 0;
    std::int16_t WordNumberPicked = 0;

    // The board that mirrors this game; may be null.
    void setBoard(BoardMirror* board) { m_board = board; }

    // Lays `gWord` into the slots upper-cased (Windows-1252), clears the
    // figure and the wrong guesses. Only the first 15 characters of a longer
    // text are taken, since the board has 15 places.
    void LoadWord(const std::string& gWord);

    // Shows every slot that is not a capital A..Z (spaces, hyphens, digits,
    // accented capitals, and the empty slots past the word).
    void RevealNonLetters();

    // "A" for 0 .. "Z" for 25; any other index leaves `letter` as it was.
    static void LetterForIndex(std::int16_t index, std::string& letter);

    // Shows every slot up to LastLetterIndex that holds `AlphaLetter`; `flag`
    // is true when there was at least one.
    void CheckWordForValidLetter(const std::string& AlphaLetter, bool& flag);

    // Sets `tmpflag` to false when a slot up to LastLetterIndex is hidden;
    // otherwise leaves it as the caller set it (true).
    void WasWordGuessed(bool& tmpflag) const;

    // Adds the next figure part, if any is left, then sets `done` to true
    // when the wrong guesses reached the level's limit (6 Advanced, 10
    // Beginner). `done` is otherwise left as the caller set it (false).
    void AddFigurePart(bool& done);

    // Draws WordNumberPicked in 1..MaxWords from one fresh value of
    // `random`: the integer part of r * MaxWords + 1. MaxWords of 0 gives 1;
    // a count above 32,767 draws from 1..32,767 only.
    void DrawWordNumber(RandomSource& random);

    // The rule steps of a press of letter button `index` (0..25): reveal,
    // then the win test, then the wrong-letter test. Counters stop at
    // 32,767. After a win or a loss a press changes nothing (Ignored).
    LetterOutcome PressLetter(std::int16_t index);

private:
    BoardMirror* m_board = nullptr;
};

}  // namespace quillow
