#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/game.h"

using namespace quillow;

namespace {

// Records what the board was told, as a tiny log.
class BoardLog : public BoardMirror {
public:
    std::vector<std::string> events;
    void ClearFigure() override { events.push_back("clear"); }
    void ShowFigurePart(int index) override { events.push_back("part " + std::to_string(index)); }
    void ShowLetter(int slot) override { events.push_back("letter " + std::to_string(slot)); }
};

class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(float value) : m_value(value) {}
    float Next() override { return m_value; }

private:
    float m_value;
};

// A game set up with `word` at the given level, as a game start does.
Game started(const std::string& word, bool advanced = true)
{
    Game game;
    game.AdvancedLevel = advanced;
    game.LoadWord(word);
    game.RevealNonLetters();
    return game;
}

std::int16_t indexOf(char letter)
{
    return static_cast<std::int16_t>(letter - 'A');
}

// Presses the letters of `letters` in turn and returns the last outcome.
LetterOutcome press(Game& game, const std::string& letters)
{
    LetterOutcome outcome = LetterOutcome::Ignored;
    for (const char c : letters)
        outcome = game.PressLetter(indexOf(c));
    return outcome;
}

int partsShown(const Game& game)
{
    return static_cast<int>(std::count(game.PartShown.begin(), game.PartShown.end(), true));
}

void expectFigureIsPrefix(const Game& game)
{
    EXPECT_EQ(partsShown(game), game.WrongGuesses);
    for (int i = 0; i < Game::kPartCount; ++i)
        EXPECT_EQ(game.PartShown[static_cast<std::size_t>(i)], i < game.WrongGuesses) << i;
}

TEST(Game, LoadWordUpperCasesIntoSlotsAndClearsTheFigure)
{
    BoardLog board;
    Game game;
    game.setBoard(&board);
    game.WrongGuesses = 3;
    game.PartShown.fill(true);
    game.LoadWord("llama");
    EXPECT_EQ(game.LastLetterIndex, 4);
    EXPECT_EQ(game.WordLetters[0], "L");
    EXPECT_EQ(game.WordLetters[4], "A");
    EXPECT_EQ(game.WordLetters[5], "");
    EXPECT_EQ(game.WordLetters[15], "");
    EXPECT_EQ(game.WrongGuesses, 0);
    EXPECT_EQ(partsShown(game), 0);
    EXPECT_EQ(board.events, std::vector<std::string>{"clear"});

    game.LoadWord("");
    EXPECT_EQ(game.LastLetterIndex, -1);
    game.LoadWord("cr\xE8me");
    EXPECT_EQ(game.WordLetters[2], "\xC8");
}

TEST(Game, OnlyCapitalsAToZAreHiddenAtTheStart)
{
    struct Case {
        std::string word;
        std::string hidden;  // 'h' hidden, '.' shown, for places 0..14
    };
    const Case cases[] = {
        {"LLAMA", "hhhhh.........."}, {"ICE CREAM", "hhh.hhhhh......"},       {"JACK-O-LANTERN", "hhhh.h.hhhhhhh."},
        {"R2D2", "h.h............"},  {"CAF\xC9", "hhh............"},  // the accented capital lies above "Z"
        {"", "..............."},      {"ABCDEFGHIJKLMNO", "hhhhhhhhhhhhhhh"},
    };
    for (const auto& c : cases) {
        const Game game = started(c.word);
        std::string hidden;
        for (const bool shown : game.LetterShown)
            hidden += shown ? '.' : 'h';
        EXPECT_EQ(hidden, c.hidden) << c.word;
    }
}

TEST(Game, LetterForIndexMapsZeroToTwentyFiveAndIgnoresTheRest)
{
    std::string letter = "?";
    Game::LetterForIndex(0, letter);
    EXPECT_EQ(letter, "A");
    Game::LetterForIndex(25, letter);
    EXPECT_EQ(letter, "Z");
    Game::LetterForIndex(26, letter);
    EXPECT_EQ(letter, "Z");
    Game::LetterForIndex(-1, letter);
    EXPECT_EQ(letter, "Z");
}

TEST(Game, OnePressRevealsEveryPlaceOfARepeatedLetter)
{
    BoardLog board;
    Game game = started("llama");
    game.setBoard(&board);
    EXPECT_EQ(game.PressLetter(indexOf('L')), LetterOutcome::Right);
    EXPECT_EQ(board.events, (std::vector<std::string>{"letter 0", "letter 1"}));
    EXPECT_EQ(game.PressLetter(indexOf('A')), LetterOutcome::Right);
    EXPECT_TRUE(game.LetterShown[2] && game.LetterShown[4]);
    EXPECT_FALSE(game.LetterShown[3]);
    EXPECT_EQ(game.PressLetter(indexOf('M')), LetterOutcome::Won);
    EXPECT_EQ(game.WrongGuesses, 0);
    EXPECT_EQ(game.GamesPlayed, 1);
    EXPECT_EQ(game.GamesWon, 1);
    EXPECT_TRUE(game.GameOver && game.GameDecided);
}

TEST(Game, AdvancedLosesAtTheSixthWrongLetterWithoutHandsOrFeet)
{
    BoardLog board;
    Game game = started("ZEBRA", true);
    game.setBoard(&board);
    EXPECT_EQ(press(game, "CDFGH"), LetterOutcome::Wrong);
    expectFigureIsPrefix(game);
    EXPECT_EQ(press(game, "E"), LetterOutcome::Right);  // a right letter adds no part
    EXPECT_EQ(game.WrongGuesses, 5);
    EXPECT_FALSE(game.GameOver);
    EXPECT_EQ(press(game, "I"), LetterOutcome::Lost);
    EXPECT_EQ(game.WrongGuesses, 6);
    expectFigureIsPrefix(game);
    EXPECT_EQ(board.events.back(), "part 5");
    EXPECT_EQ(game.GamesPlayed, 1);
    EXPECT_EQ(game.GamesWon, 0);
    EXPECT_TRUE(game.GameOver && game.GameDecided);
}

TEST(Game, BeginnerLosesAtTheTenthWrongLetterWithTheWholeFigure)
{
    Game game = started("ZEBRA", false);
    EXPECT_EQ(press(game, "CDFGHIJKL"), LetterOutcome::Wrong);
    EXPECT_EQ(press(game, "M"), LetterOutcome::Lost);
    EXPECT_EQ(partsShown(game), 10);
    EXPECT_EQ(game.GamesPlayed, 1);
}

TEST(Game, PressesAfterTheEndChangeNothing)
{
    for (const std::string& finish : {std::string("ZEBRA"), std::string("CDFGHI")}) {
        Game game = started("ZEBRA");
        press(game, finish);
        ASSERT_TRUE(game.GameDecided);
        const auto shown = game.LetterShown;
        const auto parts = game.PartShown;
        for (const char c : std::string("QWXYZ"))
            EXPECT_EQ(game.PressLetter(indexOf(c)), LetterOutcome::Ignored);
        EXPECT_EQ(game.LetterShown, shown);
        EXPECT_EQ(game.PartShown, parts);
        EXPECT_EQ(game.GamesPlayed, 1);
    }
}

TEST(Game, AWordWithoutLettersIsWonByTheFirstPressEvenAWrongOne)
{
    for (const std::string& word : {std::string("2024"), std::string(""), std::string("- -")}) {
        Game game = started(word);
        EXPECT_EQ(game.PressLetter(indexOf('Q')), LetterOutcome::Won) << word;
        EXPECT_EQ(game.WrongGuesses, 0);
        EXPECT_EQ(game.GamesPlayed, 1);
        EXPECT_EQ(game.GamesWon, 1);
    }
}

TEST(Game, PhraseIsWonWhenAllItsLettersAreFound)
{
    Game game = started("ICE CREAM");
    EXPECT_EQ(press(game, "ICERA"), LetterOutcome::Right);
    EXPECT_EQ(press(game, "M"), LetterOutcome::Won);
}

TEST(Game, AddFigurePartStopsAtTenAndRepeatsTheLimitTest)
{
    Game game = started("A", false);
    bool done = false;
    for (int i = 0; i < 10; ++i)
        game.AddFigurePart(done);
    EXPECT_TRUE(done);
    done = false;
    game.AddFigurePart(done);
    EXPECT_TRUE(done);
    EXPECT_EQ(game.WrongGuesses, 10);
}

TEST(Game, CountersStopAtTheLargest16BitValue)
{
    Game game = started("A");
    game.GamesPlayed = 32767;
    game.GamesWon = 32767;
    EXPECT_EQ(game.PressLetter(0), LetterOutcome::Won);
    EXPECT_EQ(game.GamesPlayed, 32767);
    EXPECT_EQ(game.GamesWon, 32767);
}

TEST(Game, WordDrawMapsRToOneThroughMaxWords)
{
    struct Case {
        std::int32_t maxWords;
        float r;
        std::int16_t expected;
    };
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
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
        game.MaxWords = c.maxWords;
        FixedRandom random(c.r);
        game.DrawWordNumber(random);
        EXPECT_EQ(game.WordNumberPicked, c.expected) << c.maxWords << " " << c.r;
    }
}

TEST(Game, ClockSourceStaysBelowOne)
{
    ClockRandomSource random;
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        const float r = random.Next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    // Fresh seeds still spread over the range rather than repeating.
    EXPECT_LT(low, 0.1f);
    EXPECT_GT(high, 0.9f);
}

}  // namespace
