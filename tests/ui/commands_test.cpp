/*
 * Calls the window's command handlers directly and checks their effect on the game, the chosen
 * category, the sounds, the settings and the message boxes. The fixture starts every Commands test
 * in a running Food game, while the Startup tests prepare their own files and look at what the
 * start makes of them. Answers to questions have to be queued before the command that asks,
 * because the harness replies while the handler is running. takeBoxes returns the boxes recorded
 * so far and empties the record, so each check sees only what came after the last one.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include <filesystem>
#include <functional>

#include "main_window_harness.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

using Box = RecordingNotices::Box;
// Boxes are compared whole, so a change to the text, the number or the third value fails the tests
// that expect them.
const Box kStartNewGame{"Start New Game?", 292, "Quillow!"};
const Box kQuitGame{"Quit Game?", 276, "Quillow!"};
const Box kSelectNew{"Please select new category!", 0, std::nullopt};
const Box kValueNotFound{"Value not found", 0, std::nullopt};

// Food holds ZEBRA, Home holds LAMP; the saved category is Food with sound on.
class Commands : public ::testing::Test {
protected:
    // Only two categories get a file; the others are missing, which the refusal test uses. The
    // start must leave no notices, since later checks compare the complete record of calls.
    void SetUp() override
    {
        h.settings("[Category]\nFile= 2\n[Settings]\nPlaySound= 1\n");
        h.words("food", {{1, "ZEBRA"}});
        h.words("home", {{1, "LAMP"}});
        ASSERT_TRUE(h.start());
        ASSERT_TRUE(h.notices.calls.empty());
    }

    frmMain& w() { return *h.window; }
    std::string word() const { return h.game().CurrentWord; }
    // Both flags have to be clear. The empty board shown without a usable category also has
    // GameOver set, so it does not count as play.
    bool inPlay() const { return !h.game().GameOver && !h.game().GameDecided; }
    // Returns the number of the first marked item, counted from 1 as in the settings, or 0 if none
    // is marked.
    int checkedCategory()
    {
        for (std::size_t i = 0; i < kCategoryTable.size(); ++i)
            if (h.categoryItem(i)->isChecked())
                return static_cast<int>(i + 1);
        return 0;
    }
    // Outside a command the current category, the pending one and the menu mark have to agree. A
    // change that is declined or refused must therefore put the pending category back, or a later
    // new game could draw from the wrong file.
    void expectSettled(CategoryId current)
    {
        EXPECT_EQ(h.flow().CurrentCategory, current);
        EXPECT_EQ(h.flow().PendingCategory, current);
        EXPECT_EQ(checkedCategory(), current);
    }

    MainWindowHarness h;
};

TEST_F(Commands, StartupStartsTheFirstGameWithoutAQuestion)
{
    EXPECT_TRUE(inPlay());
    EXPECT_EQ(word(), "ZEBRA");
    expectSettled(2);
    EXPECT_TRUE(h.flow().CategoryFileValid);
    EXPECT_EQ(h.game().level, Level::Advanced);
    EXPECT_EQ(h.flow().SoundSetting, 1);
    EXPECT_TRUE(h.action("mnuSoundOn")->isChecked());
    EXPECT_EQ(h.places(), "_____..........");
}

TEST_F(Commands, NewGameDuringAGameAsksFirst)
{
    // Z is the first letter of ZEBRA and Q is wrong, so the game to be kept has one open place and
    // one part of the figure.
    h.press("ZQ");
    h.notices.answers = {IDNO};
    w().cmdNewGame_Click();
    EXPECT_EQ(h.takeBoxes(), std::vector{kStartNewGame});
    // No: the same game goes on, with the letters found so far.
    EXPECT_EQ(h.places(), "L____..........");
    EXPECT_EQ(h.partsShown(), 1);
    expectSettled(2);

    // Food has a single word, so the new game shows ZEBRA again; only the closed places and the
    // empty figure tell it from the old one.
    h.notices.answers = {IDYES};
    w().cmdNewGame_Click();
    EXPECT_EQ(h.takeBoxes(), std::vector{kStartNewGame});
    EXPECT_EQ(h.places(), "_____..........");
    EXPECT_EQ(h.partsShown(), 0);
    // The abandoned game is not counted.
    EXPECT_EQ(h.game().GamesPlayed, 0);
}

TEST_F(Commands, AfterAGameEndsNewGameAndOtherCategoriesStartAtOnce)
{
    h.press("ZEBRA");
    EXPECT_EQ(h.label("lblStatus")->text(), "You Win!");
    w().cmdNewGame_Click();
    EXPECT_TRUE(h.notices.boxes.empty());
    EXPECT_TRUE(inPlay());

    // Six wrong letters lose this second game. The count then stands at 2 played and 1 won, and it
    // covers both ways of ending a game.
    h.press("QUVWXY");
    EXPECT_EQ(h.label("lblStatus")->text(), "You Lost!");
    EXPECT_EQ(h.game().GamesPlayed, 2);
    EXPECT_EQ(h.game().GamesWon, 1);
    // The lost game is over, so changing the category needs no question and starts on Home's only
    // word.
    w().tbToolBar_ButtonClick("Home");
    EXPECT_TRUE(h.notices.boxes.empty());
    EXPECT_EQ(word(), "LAMP");
    expectSettled(4);
    EXPECT_EQ(h.panel(2), "Category is Home");
}

// Q is not in ZEBRA, so in a running game it would add a part and disable its button. After the
// end neither may happen, and the finished game must not be counted twice.
TEST_F(Commands, LetterAfterTheEndOnlyMovesTheFocus)
{
    h.press("ZEBRA");
    // Buttons are indexed from A = 0, which makes Q number 16.
    w().cmdletter_Click('Q' - 'A');
    EXPECT_EQ(w().focusWidget(), h.button("cmdNewGame"));
    EXPECT_TRUE(h.letter('Q' - 'A')->isEnabled());
    EXPECT_EQ(h.game().GamesPlayed, 1);
    EXPECT_EQ(h.partsShown(), 0);
}

TEST_F(Commands, ChoosingACategory)
{
    // Each row names a way to choose, the queued answers, the exact boxes expected and the
    // category in force afterwards.
    struct Case {
        const char* what;
        std::function<void(frmMain&)> choose;
        std::deque<int> answers;
        std::vector<Box> boxes;
        bool newGame;
        CategoryId current;
    };
    const Case cases[] = {
        {"the current one again", [](frmMain& m) { m.onCategoryMenuClick(2); }, {}, {}, false, 2},
        {"another, answered No", [](frmMain& m) { m.onCategoryMenuClick(4); }, {IDNO}, {kStartNewGame}, false, 2},
        {"another, answered Yes", [](frmMain& m) { m.onCategoryMenuClick(4); }, {IDYES}, {kStartNewGame}, true, 4},
        {"by toolbar key", [](frmMain& m) { m.tbToolBar_ButtonClick("Home"); }, {IDYES}, {kStartNewGame}, true, 4},
        // Keys compare exactly, case included; the misspelt caption is no key.
        {"an unknown key", [](frmMain& m) { m.tbToolBar_ButtonClick("home"); }, {}, {}, false, 2},
        {"the menu caption", [](frmMain& m) { m.tbToolBar_ButtonClick("Liesure"); }, {}, {}, false, 2},
    };
    for (const auto& c : cases) {
        // Every row gets a window of its own, since a choice that succeeds would change the
        // starting point of the next row. The fixture's window is not used here.
        MainWindowHarness fresh;
        fresh.settings("[Category]\nFile= 2\n");
        fresh.words("food", {{1, "ZEBRA"}});
        fresh.words("home", {{1, "LAMP"}});
        ASSERT_TRUE(fresh.start());
        // The found Z tells the outcomes apart: a game that goes on shows "L____", a new Home game
        // shows four underlines for LAMP, and a restarted Food game would show five.
        fresh.press("Z");
        fresh.notices.answers = c.answers;
        c.choose(*fresh.window);
        EXPECT_EQ(fresh.notices.boxes, c.boxes) << c.what;
        EXPECT_EQ(fresh.flow().CurrentCategory, c.current) << c.what;
        EXPECT_EQ(fresh.flow().PendingCategory, c.current) << c.what;
        EXPECT_EQ(fresh.categoryItem(static_cast<std::size_t>(c.current - 1))->isChecked(), true) << c.what;
        EXPECT_EQ(fresh.places(), c.newGame ? "____..........." : "L____..........") << c.what;
    }
}

TEST_F(Commands, AMissingCategoryIsRefusedAndStaysRefusedForTheRun)
{
    h.press("Z");
    // A game is running, yet no question comes first: the file is looked at before the user is
    // asked to give up the game.
    w().onCategoryMenuClick(3);  // no holidays.dat
    EXPECT_EQ(h.notices.calls, (std::vector<std::string>{"beep", "box"}));
    // This first refusal names the file with a leading backslash. The later one gives the bare
    // name, which shows that it comes from the remembered mark and not from another attempt to
    // read the file.
    EXPECT_EQ(h.takeBoxes(), (std::vector{Box{"File is missing or corrupted!", 16, "\\holidays.dat"}}));
    expectSettled(2);
    EXPECT_TRUE(h.flow().CategoryFileValid);
    EXPECT_EQ(h.places(), "L____..........");

    // Restoring the file does not help until the next start.
    h.words("holidays", {{1, "FIREWORKS"}});
    w().tbToolBar_ButtonClick("Holidays");
    // The record holds one beep and one box again, not two of each, because takeBoxes emptied it
    // above.
    EXPECT_EQ(h.notices.calls, (std::vector<std::string>{"beep", "box"}));
    EXPECT_EQ(h.takeBoxes(), (std::vector{Box{"File is missing or corrupted!", 16, "holidays.dat"}}));
    EXPECT_EQ(h.flow().PreviousCategory, 2);
    expectSettled(2);
}

// Goes through the four situations of a level command: the level already in force, a change
// declined, a change accepted in play, and a change after the end.
TEST_F(Commands, LevelCommands)
{
    // The level in force: nothing at all.
    w().mnuAdvanced_Click();
    EXPECT_TRUE(h.notices.boxes.empty());
    EXPECT_TRUE(h.action("mnuAdvanced")->isChecked());

    h.press("Z");
    h.notices.answers = {IDNO};
    // The level must not change before the answer is known; after No the panel, the level and the
    // game in progress are all as they were.
    w().mnuBeginner_Click();
    EXPECT_EQ(h.takeBoxes(), std::vector{kStartNewGame});
    EXPECT_EQ(h.game().level, Level::Advanced);
    EXPECT_EQ(h.panel(1), "Advanced");
    EXPECT_EQ(h.places(), "L____..........");

    h.notices.answers = {IDYES};
    // Yes changes the level and also starts a new game, so the found Z is closed again.
    w().mnuBeginner_Click();
    EXPECT_EQ(h.game().level, Level::Beginner);
    EXPECT_EQ(h.panel(1), "Beginner");
    EXPECT_TRUE(h.action("mnuBeginner")->isChecked());
    EXPECT_FALSE(h.action("mnuAdvanced")->isChecked());
    EXPECT_EQ(h.places(), "_____..........");

    // Beginner: nine wrong letters still play on, the tenth loses.
    h.notices.clear();
    // None of these nine letters is in ZEBRA. At Advanced the sixth would already have lost.
    h.press("CDFGHIJKL");
    EXPECT_TRUE(inPlay());
    h.press("M");
    EXPECT_EQ(h.label("lblStatus")->text(), "You Lost!");
    EXPECT_EQ(h.partsShown(), 10);

    // After the end a level change starts the next game without a question.
    w().mnuAdvanced_Click();
    EXPECT_TRUE(h.notices.boxes.empty());
    EXPECT_TRUE(inPlay());
    EXPECT_EQ(h.panel(1), "Advanced");
}

TEST_F(Commands, ExitAnsweredNoChangesNothingAndYesSavesTheSettings)
{
    // Category and sound are both moved away from their starting values, so the file written at
    // the end cannot pass by simply being left alone.
    h.notices.answers = {IDYES};
    w().onCategoryMenuClick(4);
    EXPECT_EQ(h.takeBoxes(), std::vector{kStartNewGame});
    // The harness's start is followed by an explicit show, so that the visibility checks below can
    // tell an exit from a refusal.
    w().show();
    w().mnuSoundOff_Click();
    h.notices.answers = {IDNO};
    w().cmdExit_Click();
    EXPECT_EQ(h.takeBoxes(), std::vector{kQuitGame});
    EXPECT_TRUE(w().isVisible());

    h.notices.answers = {IDYES};
    w().cmdExit_Click();
    EXPECT_EQ(h.takeBoxes(), std::vector{kQuitGame});
    EXPECT_FALSE(w().isVisible());
    // The file is compared byte for byte, including the blank before each number.
    EXPECT_EQ(h.settingsFile(), "[Category]\nFile= 4\n[Settings]\nPlaySound= 0\n");
}

TEST_F(Commands, TheCloseBoxAsksNothingAndKeepsTheSettingsFileButWritesTheGeometry)
{
    const std::string before = h.settingsFile();
    // The changed sound setting would show in the settings file if closing the window saved it as
    // the Exit command does.
    w().mnuSoundOff_Click();
    w().show();
    // Empties the stored geometry first, so that keys found after the close must have been written
    // by it.
    QSettings("Quillow", "Quillow").clear();
    w().close();
    EXPECT_TRUE(h.notices.boxes.empty());
    EXPECT_EQ(h.settingsFile(), before);
    QSettings store("Quillow", "Quillow");
    store.beginGroup("Settings");
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        EXPECT_TRUE(store.contains(key)) << key;
    // Sizes are stored in twips, 15 to the pixel, and include the window frame: a frame 600 pixels
    // wide is stored as "9000".
    EXPECT_EQ(store.value("MainWidth").toString(), QString::number(w().frameGeometry().width() * 15));
}

TEST_F(Commands, ClosingWhileMinimisedWritesNoGeometry)
{
    w().showMinimized();
    // If the platform does not really minimise the window, the check below would test an ordinary
    // close, so the test stops here.
    ASSERT_TRUE(w().isMinimized());
    QSettings("Quillow", "Quillow").clear();
    w().close();
    QSettings store("Quillow", "Quillow");
    // Not even a single key may appear, which also covers names that the previous test does not
    // list.
    EXPECT_TRUE(store.allKeys().isEmpty());
}

TEST_F(Commands, SoundsFollowTheSettingAndAFailedStartSwitchesThemOff)
{
    // Q is wrong and plays one sound, with one stop recorded alongside it.
    h.press("Q");
    EXPECT_EQ(h.player.started, std::vector<std::string>{"Nwin2.WAV"});
    EXPECT_EQ(h.player.stops, 1);
    h.player.failing = {"End.WAV"};
    // Four more wrong letters bring the sounds to 1 + 4 = 5 and leave the game one step from its
    // end.
    h.press("UVWX");
    EXPECT_EQ(h.player.started.size(), 5u);
    // The sixth wrong letter loses, and its sound is the one set to fail. The attempt is still
    // recorded, but sound goes off and the mark in the menu follows, without a box to disturb the
    // player.
    h.press("Y");
    EXPECT_EQ(h.player.started.back(), "End.WAV");
    EXPECT_EQ(h.flow().SoundSetting, 0);
    EXPECT_TRUE(h.action("mnuSoundOff")->isChecked());
    EXPECT_TRUE(h.notices.boxes.empty());

    // Off: nothing plays; On again: the win plays one of the two jingles.
    w().cmdNewGame_Click();
    h.press("Q");
    // The count stays at the six attempts of the first game, so the wrong letter made no attempt
    // at all.
    EXPECT_EQ(h.player.started.size(), 6u);
    w().mnuSoundOn_Click();
    EXPECT_TRUE(h.action("mnuSoundOn")->isChecked());
    // Set after the new game has drawn its word, so that the value is left for the choice of
    // jingle. 0.7 gives the second one.
    h.random.values = {0.7f};
    h.press("ZEBRA");
    EXPECT_EQ(h.player.started.back(), "Ywin2.WAV");
}

TEST(Startup, MissingFileGivesTheEmptyBoardWithoutAMessage)
{
    MainWindowHarness h;
    h.settings("[Category]\nFile= 2\n");
    h.words("home", {{1, "LAMP"}});
    // A missing file does not count as a failed start; the window opens with an empty board.
    ASSERT_TRUE(h.start());
    EXPECT_TRUE(h.notices.boxes.empty());
    EXPECT_EQ(h.panel(2), "File not found!");
    for (std::size_t i = 0; i < frmMain::kLetterCount; ++i)
        EXPECT_FALSE(h.letter(i)->isEnabled());
    EXPECT_FALSE(h.flow().CategoryFileValid);
    // The start has already marked Food as bad, which explains why choosing it below is refused
    // although it was never chosen in this run.
    EXPECT_TRUE(h.session().categories().isBad(2));

    // New Game cannot draw from an unusable category, so it asks for another one instead of
    // reading the file again.
    h.window->cmdNewGame_Click();
    EXPECT_EQ(h.takeBoxes(), std::vector{kSelectNew});
    // Food is marked bad: refused at once, by its bare file name.
    h.window->onCategoryMenuClick(2);
    EXPECT_EQ(h.takeBoxes(), (std::vector{Box{"File is missing or corrupted!", 16, "food.dat"}}));
    // A usable category starts a game at once.
    h.window->onCategoryMenuClick(4);
    EXPECT_TRUE(h.notices.boxes.empty());
    EXPECT_EQ(h.game().CurrentWord, "LAMP");
    EXPECT_TRUE(h.letter(0)->isEnabled());
}

// Neither the user's settings file nor a shipped default exists here. The Food file is present but
// must not be used as a fallback.
TEST(Startup, NoSavedCategoryShowsThreeValueNotFoundBoxes)
{
    MainWindowHarness h;
    h.words("food", {{1, "ZEBRA"}});
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.takeBoxes(), (std::vector{kValueNotFound, kValueNotFound, kValueNotFound}));
    for (QAction* item : h.categoryItems())
        EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(h.panel(2), "File not found!");
    EXPECT_TRUE(h.action("mnuSoundOff")->isChecked());
    // No file was written by the start.
    EXPECT_FALSE(std::filesystem::exists(h.config / "quillow.ini"));
}

TEST(Startup, TheShippedDefaultStandsInOnlyForAMissingSettingsFile)
{
    // The two texts differ in both values, so the first game shows which was read: LION with sound
    // 1 for the shipped one, ZEBRA with sound 0 for the user's.
    const std::string shipped = "[Category]\nFile= 1\n[Settings]\nPlaySound= 1\n";
    const std::string mine = "[Category]\nFile= 2\n[Settings]\nPlaySound= 0\n";
    struct Case {
        const char* what;
        std::function<void(MainWindowHarness&, const std::filesystem::path&)> make;  // given the settings file
        std::vector<Box> boxes;
        std::string word;  // the first game's word, empty for the empty board
        std::int16_t sound;
        std::function<void(const std::filesystem::path&)> expectFile;
    };
    // The returned function keeps its own copy of the text, so it can be called long after holds
    // has returned.
    const auto holds = [](const std::string& text) {
        return [text](const std::filesystem::path& file) { EXPECT_EQ(TempDir::read(file), text); };
    };
    const std::vector<Box> threeBoxes{kValueNotFound, kValueNotFound, kValueNotFound};
    // Only a path with nothing at it gets the shipped default, which is then also found at the
    // user's path. An empty file, a folder and a dangling link all count as present: they must be
    // left as they are, and the start goes on as if no value were saved. A check that follows
    // links would take the dangling one for missing.
    const Case cases[] = {
        {"no settings file", [](MainWindowHarness&, const std::filesystem::path&) {}, {}, "LION", 1, holds(shipped)},
        {"the user's file",
         [&](MainWindowHarness& h, const std::filesystem::path&) { h.settings(mine); },
         {},
         "ZEBRA",
         0,
         holds(mine)},
        {"an empty file", [](MainWindowHarness& h, const std::filesystem::path&) { h.settings(""); }, threeBoxes, "", 0,
         holds("")},
        {"a folder", [](MainWindowHarness&, const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         threeBoxes, "", 0, [](const std::filesystem::path& f) { EXPECT_TRUE(std::filesystem::is_directory(f)); }},
        {"a dangling link",
         [](MainWindowHarness&, const std::filesystem::path& f) { std::filesystem::create_symlink("gone.ini", f); },
         threeBoxes, "", 0, [](const std::filesystem::path& f) { EXPECT_TRUE(std::filesystem::is_symlink(f)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowHarness h;
        // The shipped default is there in every case, so where it is not used the reason lies in
        // what stands at the user's path.
        h.program.write("quillow.ini", shipped);
        h.words("animals", {{1, "LION"}});
        h.words("food", {{1, "ZEBRA"}});
        const std::filesystem::path settings = h.config / "quillow.ini";
        c.make(h, settings);
        ASSERT_TRUE(h.start());
        EXPECT_EQ(h.takeBoxes(), c.boxes);
        EXPECT_EQ(h.game().CurrentWord, c.word);
        EXPECT_EQ(h.flow().SoundSetting, c.sound);
        // Looked at after the start, because the point is what the start did to the path, not what
        // was put there.
        c.expectFile(settings);
    }
}

TEST(Startup, ADamagedFileMetAtAGameStartEndsTheProgram)
{
    MainWindowHarness h;
    h.settings("[Category]\nFile= 2\n");
    h.words("food", {{1, "ZEBRA"}, {3, "LLAMA"}, {2, "MOOSE"}});
    h.random.values = {0.5f};  // word 2 of 3: record 3 comes first
    EXPECT_FALSE(h.start());
    // The order matters: the user has to see the box before the program ends.
    EXPECT_EQ(h.notices.calls, (std::vector<std::string>{"beep", "box", "end"}));
    EXPECT_EQ(h.notices.boxes, (std::vector{Box{"File is missing or corrupted!", 16, "\\food.dat"}}));
}

TEST(Startup, OnTheEmptyBoardNewGameAndLevelFetchNoWord)
{
    // Without the guard a level change (or New Game after a refusal) starts a
    // game on the unusable category: the fetch reports its file and the
    // program ends at a menu click.
    const Box refusedHolidays{"File is missing or corrupted!", 16, "\\holidays.dat"};
    // Each row is a different way to reach the empty board, and the steps after it are the same
    // for all of them.
    struct Case {
        const char* what;
        std::string settings;  // empty: no settings file
        std::vector<Record> food;
        std::vector<Box> startBoxes;
        bool refuseHolidays;  // choose the missing Holidays once the board is up
        CategoryId current;
    };
    // In the second row the file exists, but its only record is numbered 0 and so holds no first
    // word. With no saved category the number in force is 0; a refusal leaves the saved 2 in
    // force.
    const Case cases[] = {
        {"a missing saved category", "[Category]\nFile= 2\n", {}, {}, false, 2},
        {"a saved category whose file holds no word", "[Category]\nFile= 2\n", {{0, "ZEBRA"}}, {}, false, 2},
        {"no saved category", "", {}, {kValueNotFound, kValueNotFound, kValueNotFound}, false, 0},
        {"a refusal on the empty board", "[Category]\nFile= 2\n", {}, {refusedHolidays}, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowHarness h;
        // Empty fields mean that the file is not written at all, which differs from writing an
        // empty one.
        if (!c.settings.empty())
            h.settings(c.settings);
        if (!c.food.empty())
            h.words("food", c.food);
        h.words("home", {{1, "LAMP"}});
        ASSERT_TRUE(h.start());
        if (c.refuseHolidays) {
            // run reports whether the program survived the click, which a direct call would not
            // show.
            ASSERT_TRUE(h.run([&] { h.window->onCategoryMenuClick(3); }));
        }
        EXPECT_EQ(h.takeBoxes(), c.startBoxes);
        frmMain& w = *h.window;
        // The text passed in names the step just taken, since the same checks run several times in
        // each case.
        const auto expectEmptyBoard = [&](const char* after) {
            EXPECT_EQ(h.panel(2), "File not found!") << after;
            EXPECT_EQ(h.places(), "...............") << after;
            EXPECT_EQ(h.game().CurrentWord, "") << after;
            for (QPushButton* button : h.letters())
                EXPECT_FALSE(button->isEnabled()) << after;
            EXPECT_EQ(h.flow().CurrentCategory, c.current) << after;
            EXPECT_EQ(h.flow().PendingCategory, c.current) << after;
        };
        // Level, panel and both menu marks are checked together, because a change on the empty
        // board starts no game that would bring them into line.
        const auto expectLevel = [&](bool advanced, const char* after) {
            EXPECT_EQ(h.game().level == Level::Advanced, advanced) << after;
            EXPECT_EQ(h.panel(1), advanced ? "Advanced" : "Beginner") << after;
            EXPECT_EQ(h.action("mnuAdvanced")->isChecked(), advanced) << after;
            EXPECT_EQ(h.action("mnuBeginner")->isChecked(), !advanced) << after;
        };

        // New Game asks for a category and changes nothing.
        ASSERT_TRUE(h.run([&] { w.cmdNewGame_Click(); }));
        EXPECT_EQ(h.takeBoxes(), std::vector{kSelectNew});
        expectEmptyBoard("New Game");
        expectLevel(true, "New Game");

        // A level change takes effect at once, without a question, and
        // leaves the board empty.
        ASSERT_TRUE(h.run([&] { w.mnuBeginner_Click(); }));
        EXPECT_TRUE(h.takeBoxes().empty());
        expectEmptyBoard("Beginner");
        expectLevel(false, "Beginner");
        // Going to Advanced and back to Beginner covers both directions, and the New Game that
        // follows must not undo the level.
        ASSERT_TRUE(h.run([&] { w.mnuAdvanced_Click(); }));
        expectLevel(true, "Advanced");
        ASSERT_TRUE(h.run([&] { w.mnuBeginner_Click(); }));
        ASSERT_TRUE(h.run([&] { w.cmdNewGame_Click(); }));
        EXPECT_EQ(h.takeBoxes(), std::vector{kSelectNew});
        expectEmptyBoard("Beginner, then New Game");
        EXPECT_FALSE(h.notices.ended);

        // A usable category starts a game at once, at the level chosen.
        ASSERT_TRUE(h.run([&] { w.tbToolBar_ButtonClick("Home"); }));
        EXPECT_TRUE(h.takeBoxes().empty());
        EXPECT_EQ(h.game().CurrentWord, "LAMP");
        EXPECT_EQ(h.flow().CurrentCategory, 4);
        EXPECT_EQ(h.panel(2), "Category is Home");
        // The level chosen on the empty board has to reach the first real game.
        expectLevel(false, "the Home game");
        // Nine letters that are not in LAMP. The game going on proves that Beginner's limit of ten
        // is really in force and not just shown.
        h.press("BCDEFGHIJ");
        EXPECT_FALSE(h.game().GameOver);
        h.press("K");
        EXPECT_EQ(h.label("lblStatus")->text(), "You Lost!");

        // From now on New Game and the level start games again.
        ASSERT_TRUE(h.run([&] { w.mnuAdvanced_Click(); }));
        EXPECT_TRUE(h.takeBoxes().empty());
        EXPECT_FALSE(h.game().GameOver);
        EXPECT_EQ(h.places(), "____...........");
    }
}

// A key with nothing after the equals sign is treated more strictly than a missing key: a missing
// one gives three boxes and an empty board, while this one gives a single box and ends the start.
// The Food file is present, so the settings alone are the cause.
TEST(Startup, EmptySettingsValueEndsTheProgramBeforeTheWindowShows)
{
    MainWindowHarness h;
    h.settings("[Category]\nFile=\n");
    h.words("food", {{1, "ZEBRA"}});
    EXPECT_FALSE(h.start());
    EXPECT_EQ(h.notices.boxes, (std::vector{Box{"A file is missing or corrupted!", 16, "Error - 15"}}));
    EXPECT_FALSE(h.window->isVisible());
}

}  // namespace
