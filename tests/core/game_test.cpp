/*
 * Exercises the word-guessing rules of Game without a user interface: tests lay a word, press
 * letters by index, and check both the GameChange returned by a single call and the GameState the
 * object has built up. Tests that play a game mostly begin with started(), which makes the setup
 * calls in a fixed order, and many then feed letters through press(). The figure is expected to
 * grow as an unbroken run of parts, one for each wrong guess. The closing tests cover the word
 * draw, fed with scripted random values, and the range of the clock-based random source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "tests/support/scripted_random.h"

using namespace quillow;
using quillow::testing::ScriptedRandomSource;

namespace {

// A game set up with `word` at the given level, as a game start does.
Game started(const std::string& word, Level level = Level::Advanced)
{
    // The order matters: resetAtLoad puts the level back to Advanced and the counters to 0, so
    // setLevel has to follow it. beginGame leaves GameOver set, and startPlay clears it.
    Game game;
    game.resetAtLoad();
    game.setLevel(level);
    game.beginGame();
    game.startPlay();
    game.layWord(word);
    return game;
}

// Letters are numbered from 0, so 'A' gives 0, 'L' gives 11 and 'Z' gives 25. Pass capitals only:
// 'a' would give 32, outside the range.
std::int16_t indexOf(char letter)
{
    return static_cast<std::int16_t>(letter - 'A');
}

// Presses the letters of `letters` in turn and returns the last outcome.
LetterOutcome press(Game& game, const std::string& letters)
{
    // Stays the result when `letters` is empty, since nothing is pressed.
    LetterOutcome outcome = LetterOutcome::Ignored;
    // Earlier outcomes are dropped. If the game ends before the last letter, the result is
    // Ignored, so a test expecting Wrong, Right or Lost also proves that the game did not end too
    // soon.
    for (const char c : letters)
        outcome = game.pressLetter(indexOf(c)).outcome;
    return outcome;
}

// Counts the shown parts wherever they stand, so it cannot notice a gap; expectFigureIsPrefix
// checks the order as well.
int partsShown(const Game& game)
{
    return static_cast<int>(std::count(game.state().PartShown.begin(), game.state().PartShown.end(), true));
}

// With 3 wrong guesses, parts 0, 1 and 2 must be shown and those from 3 up hidden. The count alone
// would also accept parts 0, 1 and 5.
void expectFigureIsPrefix(const Game& game)
{
    EXPECT_EQ(partsShown(game), game.state().WrongGuesses);
    for (int i = 0; i < Game::kPartCount; ++i)
        EXPECT_EQ(game.state().PartShown[static_cast<std::size_t>(i)], i < game.state().WrongGuesses) << i;
}

TEST(Game, LoadWordUpperCasesIntoSlotsAndClearsTheFigure)
{
    Game game = started("ZEBRA");
    press(game, "CDF");
    // Without parts on show here, the zero checks after the next LoadWord would prove nothing.
    ASSERT_EQ(game.state().WrongGuesses, 3);
    game.LoadWord("llama");
    // A reference to the game's own state, so the later LoadWord calls are seen through `s`
    // without fetching it again.
    const GameState& s = game.state();
    // The index of the last used slot, not a length: five letters give 4, and an empty word gives
    // -1.
    EXPECT_EQ(s.LastLetterIndex, 4);
    EXPECT_EQ(s.WordLetters[0], "L");
    EXPECT_EQ(s.WordLetters[4], "A");
    EXPECT_EQ(s.WordLetters[5], "");
    EXPECT_EQ(s.WordLetters[15], "");
    EXPECT_EQ(s.WrongGuesses, 0);
    EXPECT_EQ(partsShown(game), 0);

    game.LoadWord("");
    EXPECT_EQ(s.LastLetterIndex, -1);
    game.LoadWord("cr\xE8me");
    // Text is handled one byte per character: E8 becomes C8, lower by 0x20 just as 'a' becomes
    // 'A'.
    EXPECT_EQ(s.WordLetters[2], "\xC8");
    // The board has 15 places: a longer text is cut there.
    game.LoadWord("abcdefghijklmnopq");
    EXPECT_EQ(s.LastLetterIndex, 14);
    EXPECT_EQ(s.WordLetters[15], "");
}

TEST(Game, OnlyCapitalsAToZAreHiddenAtTheStart)
{
    struct Case {
        std::string word;
        std::string hidden;  // 'h' hidden, '.' shown, for places 0..14
    };
    // Places after the end of the word count as shown. "ICE CREAM" hides places 0 to 2 and 4 to 8,
    // while the space at 3 and the unused places 9 to 14 are shown from the start.
    const Case cases[] = {
        {"LLAMA", "hhhhh.........."}, {"ICE CREAM", "hhh.hhhhh......"},       {"JACK-O-LANTERN", "hhhh.h.hhhhhhh."},
        {"R2D2", "h.h............"},  {"CAF\xC9", "hhh............"},  // the accented capital lies above "Z"
        {"", "..............."},      {"ABCDEFGHIJKLMNO", "hhhhhhhhhhhhhhh"},
    };
    for (const auto& c : cases) {
        Game game;
        const GameChange change = game.layWord(c.word);
        std::string hidden;
        for (const bool shown : game.state().LetterShown)
            hidden += shown ? '.' : 'h';
        EXPECT_EQ(hidden, c.hidden) << c.word;
        // The new word's change names exactly the places shown from the
        // start, so the board lays out what the game holds.
        std::string fromChange(15, 'h');
        for (const int place : change.placesShown)
            fromChange[static_cast<std::size_t>(place)] = '.';
        EXPECT_EQ(fromChange, c.hidden) << c.word;
        EXPECT_TRUE(change.wordLaid);
        EXPECT_EQ(change.outcome, LetterOutcome::NoPress);
        EXPECT_EQ(game.state().CurrentWord, c.word);
    }
}

TEST(Game, ANewWordReportsAClearedFigureOnlyWhenPartsWereShown)
{
    Game game = started("ZEBRA");
    // No letter has been pressed yet, so there is no figure to clear.
    EXPECT_FALSE(game.layWord("OWL").figureCleared);
    press(game, "CD");
    const GameChange change = game.layWord("CAT");
    EXPECT_TRUE(change.figureCleared);
    EXPECT_EQ(partsShown(game), 0);
    EXPECT_EQ(game.state().WrongGuesses, 0);
}

TEST(Game, BeginGameClearsTheFigureAndTheDecisionButNotTheWord)
{
    Game game = started("ZEBRA");
    // Six letters missing from ZEBRA, which is the Advanced limit, so the game is lost and
    // decided.
    press(game, "CDFGHI");
    ASSERT_TRUE(game.state().GameDecided);
    const GameChange change = game.beginGame();
    EXPECT_TRUE(change.figureCleared);
    EXPECT_FALSE(change.wordLaid);
    EXPECT_TRUE(change.placesShown.empty());
    EXPECT_FALSE(game.state().GameDecided);
    // The game is not in play until startPlay.
    EXPECT_TRUE(game.state().GameOver);
    EXPECT_EQ(partsShown(game), 0);
    EXPECT_EQ(game.state().WrongGuesses, 0);
    EXPECT_EQ(game.state().CurrentWord, "ZEBRA");
    // The lost game was counted when it ended; beginning the next one adds nothing.
    EXPECT_EQ(game.state().GamesPlayed, 1);
    game.startPlay();
    EXPECT_FALSE(game.state().GameOver);
}

TEST(Game, LoadAndNoGameAndLevelSetOnlyTheirOwnFields)
{
    Game game = started("A");
    press(game, "A");
    ASSERT_EQ(game.state().GamesPlayed, 1);
    game.setLevel(Level::Beginner);
    EXPECT_EQ(game.state().level, Level::Beginner);
    game.resetAtLoad();
    EXPECT_EQ(game.state().GamesPlayed, 0);
    EXPECT_EQ(game.state().GamesWon, 0);
    EXPECT_TRUE(game.state().GameOver);
    EXPECT_EQ(game.state().level, Level::Advanced);

    // A new object starts with GameOver false. markNoGame sets it but leaves GameDecided false,
    // which tells "no game" apart from a game that was won or lost.
    Game fresh;
    EXPECT_FALSE(fresh.state().GameOver);
    fresh.markNoGame();
    EXPECT_TRUE(fresh.state().GameOver);
    EXPECT_FALSE(fresh.state().GameDecided);
}

TEST(Game, LetterForIndexMapsZeroToTwentyFiveAndIgnoresTheRest)
{
    std::string letter = "?";
    Game::LetterForIndex(0, letter);
    EXPECT_EQ(letter, "A");
    Game::LetterForIndex(25, letter);
    EXPECT_EQ(letter, "Z");
    Game::LetterForIndex(26, letter);
    // An index out of range leaves the caller's string untouched, so the "Z" of the previous call
    // remains.
    EXPECT_EQ(letter, "Z");
    Game::LetterForIndex(-1, letter);
    EXPECT_EQ(letter, "Z");
}

TEST(Game, OnePressRevealsEveryPlaceOfARepeatedLetter)
{
    Game game = started("llama");
    GameChange change = game.pressLetter(indexOf('L'));
    EXPECT_EQ(change.outcome, LetterOutcome::Right);
    EXPECT_EQ(change.placesShown, (std::vector<int>{0, 1}));
    EXPECT_EQ(change.letterPressed, indexOf('L'));
    EXPECT_EQ(change.figurePartAdded, -1);
    EXPECT_FALSE(change.figureCleared || change.wordLaid);
    // A letter pressed again shows nothing new.
    EXPECT_TRUE(game.pressLetter(indexOf('L')).placesShown.empty());
    change = game.pressLetter(indexOf('A'));
    EXPECT_EQ(change.outcome, LetterOutcome::Right);
    EXPECT_EQ(change.placesShown, (std::vector<int>{2, 4}));
    EXPECT_FALSE(game.state().LetterShown[3]);
    change = game.pressLetter(indexOf('M'));
    EXPECT_EQ(change.outcome, LetterOutcome::Won);
    EXPECT_EQ(change.placesShown, std::vector<int>{3});
    const GameState& s = game.state();
    EXPECT_EQ(s.WrongGuesses, 0);
    EXPECT_EQ(s.GamesPlayed, 1);
    EXPECT_EQ(s.GamesWon, 1);
    EXPECT_TRUE(s.GameOver && s.GameDecided);
}

TEST(Game, AdvancedLosesAtTheSixthWrongLetterWithoutHandsOrFeet)
{
    Game game = started("ZEBRA", Level::Advanced);
    for (int part = 0; part < 5; ++part) {
        // Indexing the literal with 0 to 4 picks C, D, F, G and H in turn, none of them in ZEBRA.
        const GameChange change = game.pressLetter(indexOf("CDFGH"[part]));
        EXPECT_EQ(change.outcome, LetterOutcome::Wrong);
        EXPECT_EQ(change.figurePartAdded, part);
        EXPECT_TRUE(change.placesShown.empty());
    }
    expectFigureIsPrefix(game);
    EXPECT_EQ(press(game, "E"), LetterOutcome::Right);  // a right letter adds no part
    EXPECT_EQ(game.state().WrongGuesses, 5);
    EXPECT_FALSE(game.state().GameOver);
    // The losing press still adds its part; parts count from 0, so the sixth is number 5.
    const GameChange lost = game.pressLetter(indexOf('I'));
    EXPECT_EQ(lost.outcome, LetterOutcome::Lost);
    EXPECT_EQ(lost.figurePartAdded, 5);
    const GameState& s = game.state();
    EXPECT_EQ(s.WrongGuesses, 6);
    expectFigureIsPrefix(game);
    EXPECT_EQ(s.GamesPlayed, 1);
    EXPECT_EQ(s.GamesWon, 0);
    EXPECT_TRUE(s.GameOver && s.GameDecided);
}

TEST(Game, BeginnerLosesAtTheTenthWrongLetterWithTheWholeFigure)
{
    Game game = started("ZEBRA", Level::Beginner);
    EXPECT_EQ(press(game, "CDFGHIJKL"), LetterOutcome::Wrong);
    const GameChange lost = game.pressLetter(indexOf('M'));
    EXPECT_EQ(lost.outcome, LetterOutcome::Lost);
    EXPECT_EQ(lost.figurePartAdded, 9);
    EXPECT_EQ(partsShown(game), 10);
    EXPECT_EQ(game.state().GamesPlayed, 1);
}

// Each level of the table loses at its own limit, with its own figure.
TEST(Game, EveryLevelLosesAtItsLimitWithItsFigureParts)
{
    for (const LevelRow& row : kLevelTable) {
        Game game = started("ZEBRA", row.level);
        // Takes as many wrong letters as the level allows: a limit of 6 gives "CDFGHI", where
        // "CDFGH" must leave the game open and "I" must lose it. The split needs a limit from 2 to
        // 14, because one letter would leave the first part empty and the list holds 14.
        const std::string wrong =
            std::string("CDFGHIJKLMNOPQ").substr(0, static_cast<std::size_t>(row.wrongGuessLimit));
        EXPECT_EQ(press(game, wrong.substr(0, wrong.size() - 1)), LetterOutcome::Wrong) << row.name;
        EXPECT_EQ(press(game, wrong.substr(wrong.size() - 1)), LetterOutcome::Lost) << row.name;
        EXPECT_EQ(partsShown(game), row.figureParts) << row.name;
        expectFigureIsPrefix(game);
    }
}

TEST(Game, PressesAfterTheEndChangeNothing)
{
    // One run ends in a win, the other in a loss.
    for (const std::string& finish : {std::string("ZEBRA"), std::string("CDFGHI")}) {
        Game game = started("ZEBRA");
        press(game, finish);
        ASSERT_TRUE(game.state().GameDecided);
        // A copy, not a reference; otherwise the comparisons below would set the state against
        // itself.
        const GameState before = game.state();
        // Z is in the word and still hidden after the loss, so a press that was wrongly accepted
        // would reveal a place.
        for (const char c : std::string("QWXYZ")) {
            const GameChange change = game.pressLetter(indexOf(c));
            EXPECT_EQ(change.outcome, LetterOutcome::Ignored);
            // The board must not disable the button or show anything.
            EXPECT_EQ(change.letterPressed, -1);
            EXPECT_TRUE(change.placesShown.empty());
            EXPECT_EQ(change.figurePartAdded, -1);
        }
        EXPECT_EQ(game.state().LetterShown, before.LetterShown);
        EXPECT_EQ(game.state().PartShown, before.PartShown);
        EXPECT_EQ(game.state().GamesPlayed, 1);
        EXPECT_TRUE(game.state().GameOver);
    }
}

TEST(Game, AWordWithoutLettersIsWonByTheFirstPressEvenAWrongOne)
{
    // None of these has a capital A to Z to hide, so every place is shown from the start. Laying
    // the word does not end the game; the first press does, and it counts as a win rather than a
    // wrong guess.
    for (const std::string& word : {std::string("2024"), std::string(""), std::string("- -")}) {
        Game game = started(word);
        const GameChange change = game.pressLetter(indexOf('Q'));
        EXPECT_EQ(change.outcome, LetterOutcome::Won) << word;
        EXPECT_EQ(change.figurePartAdded, -1);
        EXPECT_EQ(game.state().WrongGuesses, 0);
        EXPECT_EQ(game.state().GamesPlayed, 1);
        EXPECT_EQ(game.state().GamesWon, 1);
    }
}

TEST(Game, PhraseIsWonWhenAllItsLettersAreFound)
{
    Game game = started("ICE CREAM");
    // C and E fill two places each and the space needs no press, so only M is left.
    EXPECT_EQ(press(game, "ICERA"), LetterOutcome::Right);
    EXPECT_EQ(press(game, "M"), LetterOutcome::Won);
}

TEST(Game, AddFigurePartStopsAtTenAndRepeatsTheLimitTest)
{
    Game game = started("A", Level::Beginner);
    bool done = false;
    for (int i = 0; i < 10; ++i)
        game.AddFigurePart(done);
    EXPECT_TRUE(done);
    // Cleared so that the eleventh call has to report the limit itself, while the count stays at
    // 10.
    done = false;
    game.AddFigurePart(done);
    EXPECT_TRUE(done);
    EXPECT_EQ(game.state().WrongGuesses, 10);
}

TEST(Game, CountersStopAtTheLargest16BitValue)
{
    Game game;
    game.resetAtLoad();
    // Won games raise both counters; one game past the limit must not wrap
    // them to negative counts.
    for (int i = 0; i <= Game::kCounterLimit; ++i) {
        // The loop runs 32768 times, one win more than the counters can hold.
        game.beginGame();
        game.startPlay();
        game.layWord("A");
        ASSERT_EQ(game.pressLetter(0).outcome, LetterOutcome::Won);
    }
    EXPECT_EQ(game.state().GamesPlayed, 32767);
    EXPECT_EQ(game.state().GamesWon, 32767);
    game.beginGame();
    game.startPlay();
    game.layWord("B");
    // A loss takes a different path to GamesPlayed, which must stop at the same limit.
    EXPECT_EQ(press(game, "CDEFGH"), LetterOutcome::Lost);
    EXPECT_EQ(game.state().GamesPlayed, 32767);
}

TEST(Game, WordDrawMapsRToOneThroughMaxWords)
{
    struct Case {
        std::int32_t maxWords;
        float r;
        std::int16_t expected;
    };
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    // The expected values follow the whole part of r times the count, plus 1: 4 words at 0.25 give
    // 2, at 0.24999 they give 1. The count is held between 1 and 32767 first, so 100000 at 0.5
    // gives 16383 + 1 = 16384, not 50001.
    const Case cases[] = {
        {1, 0.0f, 1},
        {1, justBelowOne, 1},
        {0, 0.5f, 1},
        {4, 0.0f, 1},
        {4, 0.24999f, 1},
        {4, 0.25f, 2},
        {4, justBelowOne, 4},
        {32767, justBelowOne, 32767},
        {100000, justBelowOne, 32767},
        {100000, 0.5f, 16384},
        // An injected value of exactly 1 would give MaxWords + 1.
        {4, 1.0f, 4},
    };
    for (const auto& c : cases) {
        Game game;
        game.takeWordCount(c.maxWords);
        // The count is stored as given; the limits apply only to the number drawn.
        EXPECT_EQ(game.state().MaxWords, c.maxWords);
        ScriptedRandomSource random;
        random.values = {c.r};
        game.drawWordNumber(random);
        EXPECT_TRUE(random.values.empty()) << "one value per draw";
        EXPECT_EQ(game.state().WordNumberPicked, c.expected) << c.maxWords << " " << c.r;
    }
}

TEST(Game, ClockSourceStaysBelowOne)
{
    ClockRandomSource random;
    // Each starts at the opposite end of the range, so the first draw replaces both.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 20000; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    // Fresh seeds still spread over the range rather than repeating.
    EXPECT_LT(low, 0.1f);
    // A source stuck near one value could not pass both this check and the one on `low`.
    EXPECT_GT(high, 0.9f);
}

}  // namespace
