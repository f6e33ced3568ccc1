#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/random_source.h"

namespace quillow {

// What one letter press did.
enum class LetterOutcome {
    NoPress,  // the change did not come from a letter press
    Ignored,  // the game was already won or lost: nothing changed
    Right,    // the letter occurs and the word is not complete yet
    Wrong,    // a figure part was added and the limit is not reached
    Won,      // no slot is hidden any more
    Lost,     // the level's limit of wrong guesses was reached
};

// What one game operation changed, for the board to show: every part the
// board mirrors that changed is named here, in the order it changed.
struct GameChange {
    LetterOutcome outcome = LetterOutcome::NoPress;
    // The button index of an accepted letter press, or -1.
    std::int16_t letterPressed = -1;
    // Every figure part was hidden.
    bool figureCleared = false;
    // A new word lies in the slots, so the places are laid out anew.
    bool wordLaid = false;
    // With wordLaid: the word's places in order, one character each in
    // UTF-8, as many as the word has (at most the 15 places).
    std::vector<std::string> wordPlaces;
    // The places that became visible, ascending; after a new word, the
    // places shown from the start.
    std::vector<int> placesShown;
    // The figure part added (0 head .. 9 right foot), or -1.
    int figurePartAdded = -1;

    bool operator==(const GameChange&) const = default;
};

// The state of the one game of the run, as everyone outside Game reads it.
struct GameState {
    static constexpr int kSlotCount = 16;
    static constexpr int kPlaceCount = 15;
    static constexpr int kPartCount = 10;

    std::string CurrentWord;
    std::array<std::string, kSlotCount> WordLetters;  // one character each, or empty
    std::int16_t LastLetterIndex = -1;
    std::array<bool, kPlaceCount> LetterShown{};
    std::array<bool, kPartCount> PartShown{};
    std::int16_t WrongGuesses = 0;
    Level level = Level::Beginner;  // the level in force
    std::int16_t GamesPlayed = 0;
    std::int16_t GamesWon = 0;
    bool GameOver = false;
    bool GameDecided = false;
    std::int32_t MaxWords = 0;
    std::int16_t WordNumberPicked = 0;
};

// The one game of the run and its rules. Words are Windows-1252 bytes. Game
// is the only code that changes its state; the window reads it through
// state() and shows the GameChange values the operations return.
class Game {
public:
    static constexpr int kSlotCount = GameState::kSlotCount;
    static constexpr int kPlaceCount = GameState::kPlaceCount;
    static constexpr int kPartCount = GameState::kPartCount;
    // Counters that would pass this stay at it.
    static constexpr std::int16_t kCounterLimit = 32767;
    // Word numbers are 16-bit: a longer file serves words 1..this only.
    static constexpr std::int32_t kLargestWordNumber = 32767;

    const GameState& state() const { return m_state; }

    // The window loads: both counters 0, no game in progress (GameOver),
    // the start level (Advanced).
    void resetAtLoad();

    // No usable word file: no game is in progress (GameOver). Nothing else
    // changes.
    void markNoGame();

    // Sets the level; the window starts a new game right after.
    void setLevel(Level level);

    // The first step of a game start: the game is no longer decided, and
    // the figure of the last game is cleared (no part, no wrong guess).
    GameChange beginGame();

    // The game is in play from here on (GameOver false).
    void startPlay();

    // Takes the number of records of the current word file.
    void takeWordCount(std::int32_t maxWords);

    // Draws WordNumberPicked in 1..MaxWords from one fresh value of
    // `random`: the integer part of r * MaxWords + 1. MaxWords of 0 gives 1;
    // a count above kLargestWordNumber draws from 1..kLargestWordNumber.
    void drawWordNumber(RandomSource& random);

    // Makes `word` the current word, lays it into the slots (LoadWord) and
    // shows what needs no guessing (RevealNonLetters). The change names the
    // places shown from the start, and a cleared figure when parts were
    // still shown.
    GameChange layWord(const std::string& word);

    // The rule steps of a press of letter button `index` (0..25): reveal,
    // then the win test, then the wrong-letter test. Counters stop at
    // kCounterLimit. After a win or a loss a press changes nothing
    // (Ignored).
    GameChange pressLetter(std::int16_t index);

    // The rule operations the steps above are made of.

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
    // when the wrong guesses reached the level's limit (its row's
    // wrongGuessLimit). `done` is otherwise left as the caller set it (false).
    void AddFigurePart(bool& done);

private:
    GameState m_state;
};

}  // namespace quillow
