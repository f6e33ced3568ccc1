/*
 * Plays games in a real main window through the harness and compares what the board shows after
 * each step. Settings and word files have to be written before start(), which reads them; after
 * that the tests press letters or call a handler and read the widgets back. The word row is read
 * as 15 characters: an underscore for a letter still to guess, L for a character that shows, and a
 * dot for an unused place. The lower row is read as its actual letters. Values put in h.random
 * decide which word is drawn next.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "main_window_harness.h"
#include "ui/twips.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

// Expected three times when the saved number belongs to no category.
const RecordingNotices::Box kValueNotFound{"Value not found", 0, std::nullopt};

// A window started on a Food file holding just `word`.
void startWith(MainWindowHarness& h, const std::string& word)
{
    // Category numbers start at 1, and 2 is Food. The saved number and the file name used below
    // must belong together, or the window starts with an empty board.
    h.settings("[Category]\nFile= 2\n");
    h.words("food", {{1, word}});
    ASSERT_TRUE(h.start());
}

TEST(Board, WordIsLaidOutWithUnderlinesOnlyUnderLettersToGuess)
{
    struct Case {
        std::string word;
        std::string places;  // after the start
        std::string lost;    // the lower row after a loss
    };
    // Spaces, hyphens and digits show from the start, so ICE CREAM has an L at its fourth place
    // and R2D2 has one at its second and fourth. The last word fills all 15 places. None of the
    // words contains Q, U, V, W, X or Y, which the loss below depends on.
    const Case cases[] = {
        {"ZEBRA", "_____..........", "ZEBRA.........."},           {"ICE CREAM", "___L_____......", "ICE CREAM......"},
        {"JACK-O-LANTERN", "____L_L_______.", "JACK-O-LANTERN."},  {"R2D2", "_L_L...........", "R2D2..........."},
        {"ABCDEFGHIJKLMNO", "_______________", "ABCDEFGHIJKLMNO"},
    };
    for (const auto& c : cases) {
        // A new window for each word keeps the lost game before it out of the picture.
        MainWindowHarness h;
        startWith(h, c.word);
        EXPECT_EQ(h.places(), c.places) << c.word;
        EXPECT_EQ(h.lowerRow(), std::string(15, '.')) << c.word;
        EXPECT_FALSE(h.label("lblWordIs")->isVisibleTo(h.window->clientArea()));
        // Six wrong letters lose at Advanced; the lower row then spells the word.
        h.press("QUVWXY");
        EXPECT_EQ(h.label("lblStatus")->text(), "You Lost!") << c.word;
        EXPECT_EQ(h.lowerRow(), c.lost) << c.word;
        EXPECT_TRUE(h.label("lblWordIs")->isVisibleTo(h.window->clientArea()));
        // The upper row still shows only what was found.
        EXPECT_EQ(h.places(), c.places) << c.word;
    }
}

// With no letter left to find, the first press already meets the condition for a win. Q is not in
// the word, yet no part of the figure is added.
TEST(Board, AnEmptyWordShowsNothingAndTheFirstPressWins)
{
    MainWindowHarness h;
    startWith(h, "");
    EXPECT_EQ(h.places(), std::string(15, '.'));
    h.press("Q");
    EXPECT_EQ(h.label("lblStatus")->text(), "You Win!");
    EXPECT_EQ(h.partsShown(), 0);
}

TEST(Board, FoundLettersShowOverTheirUnderlinesAndWrongOnesAddParts)
{
    MainWindowHarness h;
    startWith(h, "LLAMA");
    EXPECT_EQ(h.partsShown(), 0);
    // One press fills every place that holds the letter, here the first two.
    h.press("L");
    EXPECT_EQ(h.places(), "LL___..........");
    // The underline stays under a found letter.
    EXPECT_TRUE(h.underline(0)->isVisibleTo(h.window->clientArea()));
    EXPECT_EQ(h.wordRow()->accessibleDescription(), "L L _ _ _");
    h.press("ZX");
    EXPECT_EQ(h.partsShown(), 2);
    // Buttons are indexed from A = 0, so 25 is the pressed Z and 24 is Y, which has not been
    // tried.
    EXPECT_FALSE(h.letter(25)->isEnabled());
    EXPECT_TRUE(h.letter(24)->isEnabled());
    h.press("AM");
    EXPECT_EQ(h.label("lblStatus")->text(), "You Win!");
    // A win shows neither the lower row nor its caption.
    EXPECT_EQ(h.lowerRow(), std::string(15, '.'));
    EXPECT_FALSE(h.label("lblWordIs")->isVisibleTo(h.window->clientArea()));
    EXPECT_EQ(h.wordRow()->accessibleDescription(), "L L A M A");
}

TEST(Board, ANewGameStartsFromAnEmptyFigureAndFreshPlaces)
{
    MainWindowHarness h;
    h.settings("[Category]\nFile= 2\n");
    h.words("food", {{1, "ZEBRA"}, {2, "ICE CREAM"}});
    ASSERT_TRUE(h.start());
    h.press("QUVWXY");
    ASSERT_EQ(h.label("lblStatus")->text(), "You Lost!");
    ASSERT_EQ(h.partsShown(), 6);
    // With two words in the file, 0.5 draws the second, ICE CREAM. It has to be set before the
    // click, which draws at once.
    h.random.values = {0.5f};
    h.window->cmdNewGame_Click();
    EXPECT_EQ(h.partsShown(), 0);
    EXPECT_EQ(h.places(), "___L_____......");
    EXPECT_EQ(h.lowerRow(), std::string(15, '.'));
    EXPECT_TRUE(h.label("lblStatus")->text().isEmpty());
    // The places of the last word that were found do not carry over.
    h.press("E");
    // E opens the third and seventh places; the L between them at the fourth is the space, which
    // showed from the start.
    EXPECT_EQ(h.places(), "__LL__L__......");
    EXPECT_EQ(h.partsShown(), 0);
}

TEST(Board, TheBoardIsClearedBeforeTheNextWordIsRead)
{
    // Without it, the last game's figure and letters would stand behind the
    // box that reports a damaged file met at the next game's start.
    MainWindowHarness h;
    h.settings("[Category]\nFile= 2\n");
    // The second record carries number 3, a fault that matters only when word 2 is drawn, so the
    // start below still succeeds.
    h.words("food", {{1, "ZEBRA"}, {3, "LLAMA"}, {2, "MOOSE"}});
    ASSERT_TRUE(h.start());
    h.press("QUVWXY");
    ASSERT_EQ(h.partsShown(), 6);
    h.random.values = {0.5f};  // word 2 of 3: record 3 comes first
    // run gives false because the damaged file ends the program during the click. The window can
    // still be examined afterwards.
    EXPECT_FALSE(h.run([&] { h.window->cmdNewGame_Click(); }));
    EXPECT_EQ(h.partsShown(), 0);
    EXPECT_EQ(h.places(), std::string(15, '.'));
    EXPECT_EQ(h.lowerRow(), std::string(15, '.'));
}

TEST(Board, StatusPanelsShowLevelCategoryAndCountsWithTheirSignPlace)
{
    MainWindowHarness h;
    startWith(h, "OX");
    EXPECT_EQ(h.panel(1), "Advanced");
    EXPECT_EQ(h.panel(2), "Category is Food");
    EXPECT_EQ(h.panel(3), "Games");
    EXPECT_EQ(h.panel(5), "Wins");
    // Counts stay empty until the first game ends.
    EXPECT_EQ(h.panel(4), "");
    EXPECT_EQ(h.panel(6), "");
    h.press("OX");
    // The leading blank is the place of the sign, which a positive number leaves empty.
    EXPECT_EQ(h.panel(4), " 1");
    EXPECT_EQ(h.panel(6), " 1");
    h.window->cmdNewGame_Click();
    // One wrong letter does not end the game, so the next New Game has to ask. The game given up
    // here is never counted, which is why the totals below are 2 games and 1 win.
    h.press("Q");
    h.window->cmdNewGame_Click();
    EXPECT_EQ(h.takeBoxes().size(), 1u);  // "Start New Game?", answered No
    h.notices.answers = {IDYES};
    h.window->cmdNewGame_Click();
    h.press("ABCDEF");
    EXPECT_EQ(h.panel(4), " 2");
    EXPECT_EQ(h.panel(6), " 1");
    EXPECT_FALSE(h.panel(7).isEmpty());
    EXPECT_FALSE(h.panel(8).isEmpty());
}

TEST(Board, CategoryMenuMarksOneItemAndNoneForAnUnknownValue)
{
    MainWindowHarness h;
    // Gives one character per category in table order, so two marks at once or a mark left behind
    // would show up.
    auto checked = [&] {
        std::string marks;
        for (std::size_t i = 0; i < kCategoryTable.size(); ++i)
            marks += h.categoryItem(i)->isChecked() ? 'x' : '.';
        return marks;
    };
    startWith(h, "OX");
    EXPECT_EQ(checked(), ".x.......");
    h.words("misc", {{1, "KIWI"}});
    // Finding both letters ends the game, so the change of category below needs no answer to a
    // question.
    h.press("OX");
    // The handler counts categories from 1 and the menu items from 0, so 9 marks the last of the
    // nine.
    h.window->onCategoryMenuClick(9);
    EXPECT_EQ(checked(), "........x");

    // Starting the same harness again makes it read the new settings. No category has the number
    // 0.
    h.settings("[Category]\nFile= 0\n");
    ASSERT_TRUE(h.start());
    EXPECT_EQ(checked(), ".........");
    EXPECT_EQ(h.takeBoxes(), std::vector(3, kValueNotFound));
}

TEST(Board, SoundMenuMarksOnOnlyForOne)
{
    MainWindowHarness h;
    h.words("food", {{1, "OX"}});
    // Only 1 means on. The values 2 and -1 are there to catch a test for "not zero".
    for (const int value : {1, 0, 2, -1}) {
        h.settings("[Category]\nFile= 2\n[Settings]\nPlaySound= " + std::to_string(value) + "\n");
        ASSERT_TRUE(h.start());
        EXPECT_EQ(h.action("mnuSoundOn")->isChecked(), value == 1) << value;
        EXPECT_EQ(h.action("mnuSoundOff")->isChecked(), value != 1) << value;
    }
}

// The settings name Food but no food file is written. The start still succeeds, with a game that
// counts as over.
TEST(Board, WithoutAUsableCategoryTheBoardIsEmptyWithLettersDisabled)
{
    MainWindowHarness h;
    h.settings("[Category]\nFile= 2\n");
    ASSERT_TRUE(h.start());
    EXPECT_TRUE(h.game().GameOver);
    EXPECT_EQ(h.places(), std::string(15, '.'));
    EXPECT_EQ(h.partsShown(), 0);
    EXPECT_EQ(h.panel(2), "File not found!");
    for (std::size_t i = 0; i < frmMain::kLetterCount; ++i)
        EXPECT_FALSE(h.letter(i)->isEnabled());
    // Places hold a single space after clearing.
    EXPECT_EQ(h.place(14)->text(), " ");
}

TEST(Board, ControlsSitAtTheirPlacesInTheClientArea)
{
    MainWindowHarness h;
    startWith(h, "OX");
    frmMain& w = *h.window;
    EXPECT_EQ(w.clientArea()->size(), QSize(px(8628), px(5736)));
    EXPECT_EQ(h.letter(0)->geometry(), twipsRect(4440, 2040, 252, 252));
    // Letters stand 13 to a row, 240 twips apart: letter 12 is at 4440 + 2880 = 7320, and letter
    // 13 starts the second row back at 4440, 360 twips lower.
    EXPECT_EQ(h.letter(12)->geometry(), twipsRect(4440 + 240 * 12, 2040, 252, 252));
    EXPECT_EQ(h.letter(13)->geometry(), twipsRect(4440, 2400, 252, 252));
    EXPECT_EQ(h.letter(25)->text(), "Z");
    EXPECT_EQ(h.button("cmdNewGame")->geometry(), twipsRect(4920, 3000, 972, 492));
    EXPECT_EQ(h.button("cmdExit")->toolTip(), "Exit Game");
    EXPECT_EQ(h.button("cmdNewGame")->toolTip(), "Start New game");
    // The lower row's places lie in a row of their own, at the same place.
    EXPECT_EQ(QRect(h.lower(14)->mapTo(w.clientArea(), QPoint()), h.lower(14)->size()),
              twipsRect(3240 + 240 * 14, 4800, 255, 255));
    EXPECT_EQ(QRect(h.label("lblWordIs")->mapTo(w.clientArea(), QPoint()), h.label("lblWordIs")->size()),
              twipsRect(1560, 4800, 1455, 255));
    EXPECT_EQ(h.label("lblStatus")->geometry(), twipsRect(2040, 3480, 1815, 375));
    EXPECT_EQ(h.find<QToolBar>("tbToolBar")->geometry(), QRect(0, 0, px(8628), px(732)));
    // QRect's bottom is top + height - 1, so this equality means that the bar touches the lower
    // edge exactly.
    EXPECT_EQ(h.statusBar()->geometry().bottom(), w.clientArea()->height() - 1);

    auto* head = w.clientArea()->findChild<ShapeWidget*>("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->isCircle());
    EXPECT_DOUBLE_EQ(head->diameter(), 615);
    EXPECT_EQ(head->centre(), QPointF(2887.5, 1747.5));
    auto* post = w.clientArea()->findChild<ShapeWidget*>("Line1");
    EXPECT_EQ(post->lineWidth(), 10);
    EXPECT_EQ(post->color(), QColor(0, 0, 192));
    EXPECT_EQ(w.clientArea()->findChild<ShapeWidget*>("WLine_7")->from(), QPointF(4201, 4430));

    // Spring panels share the width left over equally on top of their minimum.
    const double extra = h.statusBar()->panelWidthTwips(2) - 1400;
    // The share is taken from panel 2, whose minimum is 1400. If that panel were 1500 wide, panel
    // 3 would have to be 641 + 100 = 741 and panel 8 1135. The tolerance allows for floating-point
    // division.
    EXPECT_NEAR(h.statusBar()->panelWidthTwips(3) - 641, extra, 0.01);
    EXPECT_NEAR(h.statusBar()->panelWidthTwips(8) - 1035, extra, 0.01);
    EXPECT_GE(h.statusBar()->panelWidthTwips(1), 850);
}

TEST(Board, MenusCarryTheirCaptionsKeysAndStartingMarks)
{
    MainWindowHarness h;
    startWith(h, "OX");
    frmMain& w = *h.window;
    EXPECT_EQ(w.windowTitle(), "Quillow");
    EXPECT_EQ(h.action("mnuNewGame")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(h.action("mnuNewGame")->text(), "&New Game");
    EXPECT_EQ(h.action("mnuFileExit")->text(), "E&xit");
    // The caption keeps this spelling on purpose of the test, while the object name is spelt
    // differently. Code that looks the item up must use the object name.
    EXPECT_EQ(h.categoryItem(4)->text(), "&Liesure");
    EXPECT_EQ(h.categoryItem(4)->objectName(), "mnuLeisure");
    EXPECT_TRUE(h.action("mnuAdvanced")->isChecked());
    EXPECT_FALSE(h.action("mnuBeginner")->isChecked());
    EXPECT_EQ(w.findChild<QMenu*>("mnuSound")->title(), "Sound");
    EXPECT_EQ(h.action("mnuHelpAbout")->text(), "&About Quillow...");
    const auto flags = w.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());

    // The toolbar: a separator at each end, the nine categories between.
    const QList<QAction*> entries = h.find<QToolBar>("tbToolBar")->actions();
    // The indexes below need all eleven entries, so the test stops here if the count differs.
    // Index 0 is a separator, which puts the categories at 1 to 9.
    ASSERT_EQ(entries.size(), 11);
    EXPECT_TRUE(entries.front()->isSeparator());
    EXPECT_TRUE(entries.back()->isSeparator());
    EXPECT_EQ(entries[1]->data().toString(), "Animals");
    EXPECT_EQ(entries[1]->toolTip(), "Animals");
    EXPECT_EQ(entries[9]->data().toString(), "Misc");
}

}  // namespace
