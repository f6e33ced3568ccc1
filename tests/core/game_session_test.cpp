// The game's flow without any window: what each command decides, asks and
// hands the window to show.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "tests/support/fake_settings_store.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_dir.h"
#include "tests/support/word_file_fixture.h"

using namespace quillow;
using namespace quillow::testing;
using Box = RecordingNotices::Box;

namespace {

const Box kValueNotFound{"Value not found", MB_OK, std::nullopt};
const Box kSelectNew{"Please select new category!", MB_OK, std::nullopt};
const Box kStartNew{"Start New Game?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Quillow!"};
const Box kQuit{"Quit Game?", MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2, "Quillow!"};

Box badFile(const std::string& title)
{
    return {"File is missing or corrupted!", MB_OK | MB_ICONSTOP, title};
}

// A session over a temporary program folder, with recorded boxes and
// scripted random values.
class Session : public ::testing::Test {
protected:
    void words(const std::string& name, const std::vector<Record>& records)
    {
        program.write(name + ".dat", wordFileBytes(records));
    }

    // Initialises with the saved category and sound, then loads.
    SessionUpdate load(CategoryId category, std::int16_t sound = 0)
    {
        store.saved = {category, sound};
        session.Form_Initialize();
        return session.Form_Load();
    }

    std::vector<Box> takeBoxes()
    {
        auto boxes = notices.boxes;
        notices.clear();
        return boxes;
    }

    std::optional<std::string> panel(const SessionUpdate& update, StatusPanel which)
    {
        std::optional<std::string> text;
        for (const auto& [panel, written] : update.panels)
            if (panel == which)
                text = written;
        return text;
    }

    const GameState& game() const { return session.game(); }
    const FlowState& flow() const { return session.flow(); }

    TempDir program;
    RecordingNotices notices;
    ScriptedRandomSource random;
    FakeSettingsStore store;
    GameSession session{program.path(), notices, random, store};
};

TEST_F(Session, StartupWithAUsableFileDealsTheFirstGameWithoutAQuestion)
{
    words("food", {{1, "TURNIP"}, {2, "ONION"}});
    random.values = {0.6f};
    const SessionUpdate update = load(2, 1);
    EXPECT_TRUE(notices.calls.empty());
    EXPECT_EQ(game().CurrentWord, "ONION");
    EXPECT_EQ(panel(update, StatusPanel::Level), "Advanced");
    EXPECT_EQ(panel(update, StatusPanel::Category), "Category is Food");
    EXPECT_EQ(update.categoryChecked, 2);
    EXPECT_EQ(update.soundOn, true);
    EXPECT_EQ(update.lettersEnabled, true);
    EXPECT_EQ(update.statusText, "");
    EXPECT_EQ(update.wordIsShown, false);
    // The places are cleared, then the word is laid.
    EXPECT_TRUE(update.placesCleared);
    ASSERT_EQ(update.changes.size(), 2u);
    EXPECT_TRUE(update.changes[0].figureCleared);
    EXPECT_TRUE(update.changes[1].wordLaid);
    EXPECT_EQ(flow().CurrentCategory, 2);
    EXPECT_EQ(flow().PendingCategory, 2);
    EXPECT_TRUE(flow().CategoryFileValid);
    EXPECT_EQ(session.placesText(), "_ _ _ _ _");
    EXPECT_EQ(phraseToText(update.announcement), "New game: Food, 5 letters");
}

// A screen reader hears the row as the player sees it, and the word only
// once the game is lost.
TEST_F(Session, ScreenReaderTextsHoldNoHiddenLetter)
{
    words("food", {{1, "ICE CREAM"}});
    const SessionUpdate start = load(2);
    EXPECT_EQ(phraseToText(start.announcement), "New game: Food, 8 letters, 2 words");
    EXPECT_EQ(phraseToText(session.placesSpoken()), "blank blank blank space blank blank blank blank blank");
    // The command hands the window the board as a screen reader reads it;
    // a state report changes nothing on the board and hands none.
    const SessionUpdate press = session.cmdletter_Click('C' - 'A');
    ASSERT_TRUE(press.reading);
    EXPECT_EQ(*press.reading, session.reading());
    EXPECT_EQ(phraseToText(press.reading->wordName), "Word: blank C blank space C blank blank blank blank");
    EXPECT_EQ(press.reading->wordShown, "_ C _   C _ _ _ _");
    EXPECT_EQ(phraseToText(press.reading->figureName), "Figure: 0 of 6 wrong guesses");
    EXPECT_FALSE(session.tellState().reading);
    EXPECT_EQ(phraseToText(session.figureDescription()), "0 of 6 wrong guesses");
    EXPECT_EQ(session.lowerRowText(), "");
    for (const char letter : std::string("BDFGH"))
        session.cmdletter_Click(letter - 'A');
    EXPECT_EQ(session.lowerRowText(), "");
    session.cmdletter_Click('J' - 'A');
    EXPECT_EQ(phraseToText(session.figureDescription()), "6 of 6 wrong guesses");
    EXPECT_EQ(session.lowerRowText(), "The word is: ICE CREAM");
}

struct UnusableStart {
    const char* name;
    CategoryId saved;
    std::vector<Box> boxes;
    CategoryId checked;
};

void PrintTo(const UnusableStart& c, std::ostream* os)
{
    *os << c.name;
}

class StartupWithoutAUsableFile : public Session, public ::testing::WithParamInterface<UnusableStart> {};

// The board stays empty and the letters disabled; New Game asks for another
// category until one has passed its probe, and a level change deals nothing.
TEST_P(StartupWithoutAUsableFile, LeavesTheEmptyBoardUntilAUsableCategoryIsChosen)
{
    words("home", {{1, "LAMP"}});
    const SessionUpdate update = load(GetParam().saved);
    EXPECT_EQ(takeBoxes(), GetParam().boxes);
    EXPECT_EQ(update.categoryChecked, GetParam().checked);
    EXPECT_TRUE(update.placesCleared);
    EXPECT_EQ(update.lettersEnabled, false);
    EXPECT_EQ(panel(update, StatusPanel::Category), "File not found!");
    EXPECT_TRUE(session.showsNoUsableCategory());
    EXPECT_FALSE(flow().CategoryFileValid);
    EXPECT_FALSE(session.isLetterEnabled(0));

    EXPECT_TRUE(session.cmdNewGame_Click().empty());
    EXPECT_EQ(takeBoxes(), std::vector{kSelectNew});
    // A refused choice sets CategoryFileValid back, which alone would let
    // New Game fetch from the unusable file and end the program.
    session.onCategoryMenuClick(3);
    EXPECT_EQ(takeBoxes(), std::vector{badFile("\\holidays.dat")});
    EXPECT_TRUE(flow().CategoryFileValid);
    session.cmdNewGame_Click();
    EXPECT_EQ(takeBoxes(), std::vector{kSelectNew});
    EXPECT_FALSE(notices.ended);

    const SessionUpdate level = session.mnuBeginner_Click();
    EXPECT_TRUE(takeBoxes().empty());
    EXPECT_EQ(level.levelChecked, Level::Beginner);
    EXPECT_TRUE(level.changes.empty());
    EXPECT_EQ(game().level, Level::Beginner);

    const SessionUpdate home = session.tbToolBar_ButtonClick("Home");
    EXPECT_TRUE(takeBoxes().empty());
    EXPECT_EQ(game().CurrentWord, "LAMP");
    EXPECT_EQ(home.categoryChecked, 4);
    EXPECT_EQ(home.lettersEnabled, true);
    EXPECT_FALSE(session.showsNoUsableCategory());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupWithoutAUsableFile,
    ::testing::Values(UnusableStart{"missingFile", 2, {}, 2},
                      // The menu marks, the lookup and the bad mark each report it.
                      UnusableStart{"noSavedCategory", 0, {kValueNotFound, kValueNotFound, kValueNotFound}, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Session, NewGameDuringAGameAsksFirst)
{
    words("food", {{1, "TURNIP"}});
    load(2);
    session.cmdletter_Click('Z' - 'A');
    ASSERT_FALSE(game().GameOver);

    const SessionUpdate no = session.cmdNewGame_Click();
    EXPECT_EQ(takeBoxes(), std::vector{kStartNew});
    EXPECT_EQ(no.categoryChecked, 2);
    EXPECT_TRUE(no.changes.empty());
    EXPECT_EQ(game().WrongGuesses, 1);

    notices.answers = {IDYES};
    const SessionUpdate yes = session.cmdNewGame_Click();
    EXPECT_EQ(takeBoxes(), std::vector{kStartNew});
    EXPECT_TRUE(yes.placesCleared);
    EXPECT_EQ(game().WrongGuesses, 0);
    // The abandoned game is not counted.
    EXPECT_EQ(game().GamesPlayed, 0);
    EXPECT_EQ(panel(yes, StatusPanel::Games), std::nullopt);
    EXPECT_EQ(panel(yes, StatusPanel::Wins), std::nullopt);

    // After a win or a loss the next game starts without a question.
    session.cmdletter_Click('T' - 'A');
    for (const char letter : std::string("URNIP"))
        session.cmdletter_Click(letter - 'A');
    ASSERT_TRUE(game().GameOver);
    EXPECT_FALSE(session.cmdNewGame_Click().changes.empty());
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(Session, ChoosingACategory)
{
    words("food", {{1, "TURNIP"}});
    words("home", {{1, "LAMP"}});
    load(2);
    session.cmdletter_Click('Z' - 'A');

    // The current category again: nothing at all.
    EXPECT_TRUE(session.onCategoryMenuClick(2).empty());
    EXPECT_TRUE(takeBoxes().empty());

    // Another one during a game asks; No puts the pending category and the
    // check mark back.
    const SessionUpdate no = session.onCategoryMenuClick(4);
    EXPECT_EQ(takeBoxes(), std::vector{kStartNew});
    EXPECT_EQ(no.categoryChecked, 2);
    EXPECT_EQ(flow().PendingCategory, 2);
    EXPECT_EQ(flow().PreviousCategory, 2);
    EXPECT_EQ(game().CurrentWord, "TURNIP");

    // A missing file: the beep, the box titled with the literal, the mark;
    // then refused at once by its bare name, even once it is back.
    const SessionUpdate refused = session.onCategoryMenuClick(7);
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"beep", "box"}));
    EXPECT_EQ(takeBoxes(), std::vector{badFile("\\sports.dat")});
    EXPECT_TRUE(refused.empty());
    EXPECT_TRUE(session.categories().isBad(7));
    EXPECT_EQ(flow().PendingCategory, 2);
    words("sports", {{1, "GOLF"}});
    session.onCategoryMenuClick(7);
    EXPECT_EQ(takeBoxes(), std::vector{badFile("sports.dat")});
    EXPECT_EQ(game().CurrentWord, "TURNIP");

    // Yes deals a game in the new category.
    notices.answers = {IDYES};
    const SessionUpdate home = session.tbToolBar_ButtonClick("Home");
    EXPECT_EQ(takeBoxes(), std::vector{kStartNew});
    EXPECT_EQ(home.categoryChecked, 4);
    EXPECT_EQ(panel(home, StatusPanel::Category), "Category is Home");
    EXPECT_EQ(game().CurrentWord, "LAMP");
    EXPECT_EQ(flow().CurrentCategory, 4);
}

TEST_F(Session, ToolbarKeysMatchExactlyOrDoNothing)
{
    words("food", {{1, "TURNIP"}});
    words("home", {{1, "LAMP"}});
    load(2);
    session.cmdletter_Click('T' - 'A');
    for (const char letter : std::string("URNIP"))
        session.cmdletter_Click(letter - 'A');
    for (const char* key : {"home", "HOME", "Home ", "", "Toys"})
        EXPECT_TRUE(session.tbToolBar_ButtonClick(key).empty()) << key;
    EXPECT_TRUE(notices.calls.empty());
    EXPECT_FALSE(session.tbToolBar_ButtonClick("Home").empty());
    EXPECT_EQ(flow().CurrentCategory, 4);
}

TEST_F(Session, LevelCommands)
{
    words("food", {{1, "TURNIP"}});
    load(2);
    // The level in force: nothing.
    EXPECT_TRUE(session.mnuAdvanced_Click().empty());
    session.cmdletter_Click('Z' - 'A');
    // During a game it asks; No changes nothing.
    EXPECT_TRUE(session.mnuBeginner_Click().empty());
    EXPECT_EQ(takeBoxes(), std::vector{kStartNew});
    EXPECT_EQ(game().level, Level::Advanced);
    notices.answers = {IDYES};
    const SessionUpdate beginner = session.mnuBeginner_Click();
    EXPECT_EQ(panel(beginner, StatusPanel::Level), "Beginner");
    EXPECT_EQ(beginner.levelChecked, Level::Beginner);
    EXPECT_TRUE(beginner.placesCleared);
    EXPECT_EQ(game().level, Level::Beginner);
    EXPECT_EQ(phraseToText(session.figureDescription()), "0 of 10 wrong guesses");
}

struct PressCase {
    const char* name;
    std::string letters;  // pressed before the last one
    char last;
    LetterOutcome outcome;
    SoundCue sound;
    std::optional<std::string> status;
    std::string announcement;
    // The games played and won, written only when a game ends.
    std::vector<std::pair<StatusPanel, std::string>> panels = {};
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class LetterPress : public Session, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LetterPress, HandsTheWindowTheChangeTextsCountersAndSound)
{
    words("animals", {{1, "LLAMA"}});
    load(1);
    for (const char letter : GetParam().letters)
        session.cmdletter_Click(letter - 'A');
    const SessionUpdate update = session.cmdletter_Click(GetParam().last - 'A');
    ASSERT_EQ(update.changes.size(), 1u);
    EXPECT_EQ(update.changes[0].outcome, GetParam().outcome);
    EXPECT_EQ(update.sound, GetParam().sound);
    EXPECT_EQ(update.statusText, GetParam().status);
    EXPECT_EQ(phraseToText(update.announcement), GetParam().announcement);
    EXPECT_FALSE(session.isLetterEnabled(GetParam().last - 'A'));
    EXPECT_EQ(update.panels, GetParam().panels);
    EXPECT_EQ(update.placesSpelledOut, GetParam().outcome == LetterOutcome::Lost ? 5 : 0);
    EXPECT_EQ(update.wordIsShown, GetParam().outcome == LetterOutcome::Lost ? std::optional(true) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LetterPress,
    ::testing::Values(
        PressCase{"right", "", 'L', LetterOutcome::Right, SoundCue::None, {}, "L right. Word: L L blank blank blank"},
        PressCase{"wrong",
                  "",
                  'Z',
                  LetterOutcome::Wrong,
                  SoundCue::Lost,
                  {},
                  "Z wrong, 5 left. Word: blank blank blank blank blank"},
        PressCase{"lastWrongBeforeTheEnd",
                  "BCDE",
                  'F',
                  LetterOutcome::Wrong,
                  SoundCue::Lost,
                  {},
                  "F wrong, 1 left. Word: blank blank blank blank blank"},
        PressCase{"won",
                  "LM",
                  'A',
                  LetterOutcome::Won,
                  SoundCue::Win,
                  "You Win!",
                  "A right. You Win! The word is LLAMA",
                  {{StatusPanel::Games, " 1"}, {StatusPanel::Wins, " 1"}}},
        PressCase{"lost",
                  "BCDEF",
                  'G',
                  LetterOutcome::Lost,
                  SoundCue::End,
                  "You Lost!",
                  "G wrong. You Lost! The word is LLAMA",
                  {{StatusPanel::Games, " 1"}, {StatusPanel::Wins, " 0"}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The counters are written as the status bar shows them, a space for the
// sign before the digits, and stay at 32767 from there on.
TEST_F(Session, CountersComeAsPanelTextsThatStopAt32767)
{
    const std::vector<std::pair<StatusPanel, std::string>> atTheLimit{{StatusPanel::Games, " 32767"},
                                                                      {StatusPanel::Wins, " 32767"}};
    words("animals", {{1, "A"}});
    load(1);
    for (int played = 1; played < 32767; ++played) {
        session.cmdletter_Click(0);
        session.cmdNewGame_Click();
    }
    EXPECT_EQ(session.cmdletter_Click(0).panels, atTheLimit);
    session.cmdNewGame_Click();
    EXPECT_EQ(session.cmdletter_Click(0).panels, atTheLimit);
}

TEST_F(Session, AfterTheEndAPressOnlyMovesTheFocusAndATypedLetterNeedsItsButton)
{
    words("animals", {{1, "OX"}});
    load(1);
    // A typed letter whose button is disabled presses nothing; a screen
    // reader is told why.
    session.typeLetter('O' - 'A');
    const SessionUpdate again = session.typeLetter('O' - 'A');
    EXPECT_TRUE(again.changes.empty());
    EXPECT_EQ(phraseToText(again.announcement), "O already guessed");
    EXPECT_TRUE(session.typeLetter(26).empty());
    session.typeLetter('X' - 'A');
    ASSERT_TRUE(game().GameDecided);
    // Every letter after the end, pressed before or not, tells the outcome
    // again: only the first one moves the focus, which is all a screen
    // reader would otherwise tell.
    const std::string told = "You Win! The word is OX. F2 for a new game";
    const SessionUpdate used = session.typeLetter('O' - 'A');
    EXPECT_TRUE(used.changes.empty());
    EXPECT_EQ(phraseToText(used.announcement), told);
    for (int i = 0; i < 2; ++i) {
        const SessionUpdate after = session.cmdletter_Click('Q' - 'A');
        EXPECT_TRUE(after.focusNewGame);
        EXPECT_TRUE(after.changes.empty());
        EXPECT_EQ(phraseToText(after.announcement), told);
    }
    EXPECT_TRUE(session.isLetterEnabled('Q' - 'A'));
}

struct WordCase {
    const char* word;
    const char* told;    // the new game's message
    const char* spoken;  // the row once the letters are all guessed
};

// The new game counts the letters alone and says how the word is made;
// the row names the characters shown from the start.
TEST_F(Session, NewGameCountsLettersAndWordsAndTheRowNamesItsMarks)
{
    const WordCase cases[] = {
        {"TURNIP", "New game: Food, 6 letters", "T U R N I P"},
        {"ICE CREAM", "New game: Food, 8 letters, 2 words", "I C E space C R E A M"},
        {"JACK-O-LANTERN", "New game: Food, 12 letters, 3 words, with hyphens",
         "J A C K hyphen O hyphen L A N T E R N"},
        {"NEW YEAR'S EVE", "New game: Food, 11 letters, 3 words, with an apostrophe",
         "N E W space Y E A R apostrophe S space E V E"},
        {"NOR'EASTER", "New game: Food, 9 letters, with an apostrophe", "N O R apostrophe E A S T E R"},
        {"X-RAY", "New game: Food, 4 letters, 2 words, with a hyphen", "X hyphen R A Y"},
    };
    for (const WordCase& c : cases) {
        words("food", {{1, c.word}});
        store.saved = {2, 0};
        GameSession fresh{program.path(), notices, random, store};
        fresh.Form_Initialize();
        EXPECT_EQ(phraseToText(fresh.Form_Load().announcement), c.told) << c.word;
        for (const char letter : std::string(c.word))
            fresh.typeLetter(letter - 'A');
        EXPECT_EQ(phraseToText(fresh.placesSpoken()), c.spoken) << c.word;
    }
}

TEST_F(Session, TheStateKeyTellsTheWordTheGuessesLeftAndTheLettersUsed)
{
    words("animals", {{1, "LLAMA"}});
    load(1);
    EXPECT_EQ(phraseToText(session.tellState().announcement),
              "Word: blank blank blank blank blank. 6 wrong guesses left. Used: none");
    // Nothing said yet but the new game: that is the last message.
    EXPECT_EQ(phraseToText(session.repeatLastAnnouncement().announcement), "New game: Animals, 5 letters");
    session.typeLetter('Z' - 'A');
    session.typeLetter('L' - 'A');
    session.typeLetter('L' - 'A');
    EXPECT_EQ(phraseToText(session.tellState().announcement),
              "Word: L L blank blank blank. 5 wrong guesses left. Used: L, Z");
    // The state report is no message of its own: a repeat still gives the
    // latest command's.
    EXPECT_EQ(phraseToText(session.repeatLastAnnouncement().announcement), "L already guessed");
    for (const char letter : std::string("BCDE"))
        session.typeLetter(letter - 'A');
    EXPECT_EQ(phraseToText(session.tellState().announcement),
              "Word: L L blank blank blank. 1 wrong guess left. Used: B, C, D, E, L, Z");
    session.typeLetter('F' - 'A');
    EXPECT_EQ(phraseToText(session.tellState().announcement),
              "You Lost! The word is LLAMA. Used: B, C, D, E, F, L, Z. F2 for a new game");
    EXPECT_EQ(phraseToText(session.repeatLastAnnouncement().announcement), "F wrong. You Lost! The word is LLAMA");
    // Nothing of the game changes for either.
    EXPECT_TRUE(session.tellState().changes.empty());
    EXPECT_FALSE(session.tellState().focusNewGame);
}

TEST_F(Session, LevelSoundAndAMissingFileAreTold)
{
    load(2);
    EXPECT_EQ(phraseToText(session.repeatLastAnnouncement().announcement),
              "File not found! Choose a category in Options, Select Game");
    EXPECT_EQ(phraseToText(session.tellState().announcement), "No game. Choose a category in Options, Select Game");
    // Without a usable category the level changes alone.
    EXPECT_EQ(phraseToText(session.mnuBeginner_Click().announcement), "Beginner level, 10 wrong guesses");
    words("animals", {{1, "LLAMA"}});
    EXPECT_EQ(phraseToText(session.onCategoryMenuClick(1).announcement), "New game: Animals, 5 letters");
    notices.answers = {IDYES};
    EXPECT_EQ(phraseToText(session.mnuAdvanced_Click().announcement),
              "Advanced level, 6 wrong guesses. New game: Animals, 5 letters");
    EXPECT_EQ(phraseToText(session.mnuSoundOn_Click().announcement), "Sound on");
    EXPECT_EQ(phraseToText(session.mnuSoundOff_Click().announcement), "Sound off");
    // A failed sound goes off without a word, as without a screen reader.
    session.mnuSoundOn_Click();
    const SessionUpdate wrong = session.cmdletter_Click('Z' - 'A');
    const SessionUpdate failed = session.soundFailed(wrong.soundPlay);
    EXPECT_EQ(failed.soundOn, false);
    EXPECT_EQ(phraseToText(failed.announcement), "");
}

TEST_F(Session, SoundSwitchAndFailures)
{
    words("food", {{1, "TURNIP"}});
    // Any value but 1 acts as off, and stays as it is until changed.
    EXPECT_EQ(load(2, 2).soundOn, false);
    EXPECT_EQ(flow().SoundSetting, 2);
    EXPECT_EQ(session.mnuSoundOn_Click().soundOn, true);
    EXPECT_EQ(flow().SoundSetting, 1);
    // A failed sound turns it off without a message.
    const SessionUpdate wrong = session.cmdletter_Click('Z' - 'A');
    EXPECT_EQ(wrong.sound, SoundCue::Lost);
    EXPECT_EQ(session.soundFailed(wrong.soundPlay).soundOn, false);
    EXPECT_EQ(flow().SoundSetting, 0);
    EXPECT_TRUE(notices.calls.empty());
    // The press still names its sound: whether it plays is the effects' business.
    EXPECT_EQ(session.cmdletter_Click('Y' - 'A').sound, SoundCue::Lost);
}

// Only a sound that was asked for can switch sound off, and its failure
// belongs to it: one that comes after the player switched sound on again
// leaves that choice alone, while a sound asked for after it still counts.
TEST_F(Session, SoundFailureBelongsToItsPlay)
{
    words("food", {{1, "TURNIP"}});
    load(2, 1);
    // Nothing was asked for: a failure without a play changes nothing.
    EXPECT_FALSE(session.soundFailed(0).soundOn.has_value());
    EXPECT_EQ(flow().SoundSetting, 1);

    const SessionUpdate first = session.cmdletter_Click('Z' - 'A');
    ASSERT_NE(first.soundPlay, 0u);
    session.mnuSoundOff_Click();
    session.mnuSoundOn_Click();
    EXPECT_FALSE(session.soundFailed(first.soundPlay).soundOn.has_value());
    EXPECT_EQ(flow().SoundSetting, 1);

    const SessionUpdate second = session.cmdletter_Click('Y' - 'A');
    EXPECT_GT(second.soundPlay, first.soundPlay);
    EXPECT_EQ(session.soundFailed(second.soundPlay).soundOn, false);
    EXPECT_EQ(flow().SoundSetting, 0);
    // Presses without a sound are given no number.
    EXPECT_EQ(session.cmdletter_Click('T' - 'A').soundPlay, 0u);
}

// The settings are read once, at startup, and written only when Exit is
// confirmed: the category and sound as they stand then.
TEST_F(Session, ExitSavesTheSettingsAndQuitsOnlyOnYes)
{
    words("food", {{1, "TURNIP"}});
    words("home", {{1, "LAMP"}});
    load(2, 1);
    EXPECT_EQ(store.loads, 1);
    EXPECT_EQ(flow().CurrentCategory, 2);
    EXPECT_EQ(flow().SoundSetting, 1);
    notices.answers = {IDYES};
    session.onCategoryMenuClick(4);
    session.mnuSoundOff_Click();
    EXPECT_EQ(takeBoxes(), std::vector{kStartNew});

    EXPECT_FALSE(session.cmdExit_Click().quit);
    EXPECT_TRUE(store.saves.empty());
    notices.answers = {IDYES};
    EXPECT_TRUE(session.cmdExit_Click().quit);
    EXPECT_EQ(takeBoxes(), (std::vector{kQuit, kQuit}));
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves[0].category, 4);
    EXPECT_EQ(store.saves[0].sound, 0);
    EXPECT_EQ(store.loads, 1);
}

// Values the flow does not use (no such category, a sound setting other
// than 0 or 1) go back to the store as they came.
TEST_F(Session, ExitSavesUnusedValuesAsTheyWereRead)
{
    load(12, 2);
    takeBoxes();
    notices.answers = {IDYES};
    EXPECT_TRUE(session.cmdExit_Click().quit);
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves[0].category, 12);
    EXPECT_EQ(store.saves[0].sound, 2);
}

// Without it, the last game's figure and letters would stand behind the box
// that reports a damaged file met as the next game is dealt.
TEST_F(Session, WhatChangedBeforeABoxIsShownBeforeIt)
{
    words("food", {{1, "ZEBRA"}, {3, "LLAMA"}, {2, "MOOSE"}});
    load(2);
    session.cmdletter_Click('Q' - 'A');
    std::vector<SessionUpdate> shown;
    std::vector<std::string> callsWhenShown;
    session.setShowBeforeNotice([&](const SessionUpdate& update) {
        shown.push_back(update);
        callsWhenShown.push_back(std::to_string(notices.calls.size()));
    });
    notices.throwOnEnd = false;
    notices.answers = {IDYES};
    random.values = {0.5f};  // word 2 of 3: record 3 comes first
    const SessionUpdate rest = session.cmdNewGame_Click();
    // Nothing had changed before the question; the cleared board came
    // before the damaged file's beep.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(callsWhenShown[0], "1");
    EXPECT_TRUE(shown[0].placesCleared);
    EXPECT_TRUE(shown[0].changes.at(0).figureCleared);
    EXPECT_EQ(shown[0].lettersEnabled, true);
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"box", "beep", "box", "end"}));
    EXPECT_FALSE(rest.placesCleared);
}

}  // namespace
