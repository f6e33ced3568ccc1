#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <utility>
#include <vector>

#include "main_window_harness.h"
#include "tests/support/wait_for_paint.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

QString accessibleText(QObject* object, QAccessible::Text which)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(which) : QStringLiteral("<none>");
}

class ScreenReader : public ::testing::Test {
protected:
    void start(const std::string& word, const std::string& settings = "[Category]\nFile= 2\n")
    {
        h.settings(settings);
        h.words("food", {{1, word}});
        ASSERT_TRUE(h.start());
    }

    // The names and descriptions of every place, hidden or shown, joined.
    QString placeTexts() const
    {
        QString all;
        // Both rows are read over all 15 places, well past the five of LLAMA, so a letter left in
        // an unused place would show up too.
        for (std::size_t i = 0; i < 15; ++i) {
            for (QLabel* place : {h.place(i), h.lower(i)})
                all += accessibleText(place, QAccessible::Name) + accessibleText(place, QAccessible::Description);
        }
        return all;
    }

    MainWindowHarness h;
};

TEST_F(ScreenReader, HiddenPlacesExposeNoLetterUntilShown)
{
    start("LLAMA");
    // Without the concealment every hidden place reads as its letter.
    EXPECT_EQ(placeTexts().trimmed(), "");
    // One press uncovers each occurrence: L fills places 0 and 1, while place 2, an A, must stay
    // empty.
    h.press("L");
    EXPECT_EQ(accessibleText(h.place(0), QAccessible::Name), "L");
    EXPECT_EQ(accessibleText(h.place(1), QAccessible::Name), "L");
    EXPECT_EQ(accessibleText(h.place(2), QAccessible::Name), "");
    EXPECT_FALSE(placeTexts().contains('A'));
    EXPECT_FALSE(placeTexts().contains('M'));
    // None of these six letters is in LLAMA, and six wrong guesses lose the game at the level it
    // starts with.
    h.press("BCDEFG");
    EXPECT_EQ(h.label("lblStatus")->text(), "You Lost!");
    // After the loss the lower row spells the word out.
    QString lower;
    for (std::size_t i = 0; i < 5; ++i)
        lower += accessibleText(h.lower(i), QAccessible::Name);
    EXPECT_EQ(lower, "LLAMA");
}

// Orca 43 speaks a notification reported shown, whatever has the focus;
// the game's messages go that way, once each, and nowhere else.
TEST_F(ScreenReader, EachGuessAndNewGameIsToldOnceAsANotification)
{
    const struct {
        const char* word;
        const char* presses;
        const char* told;
    } cases[] = {
        {"LLAMA", "L", "L right. Word: L L blank blank blank"},
        {"LLAMA", "LZ", "Z wrong, 5 left. Word: L L blank blank blank"},
        {"LLAMA", "LAM", "M right. You Win! The word is LLAMA"},
        {"ICE CREAM", "C", "C right. Word: blank C blank space C blank blank blank blank"},
        {"LLAMA", "BCDEFG", "G wrong. You Lost! The word is LLAMA"},
        {"LLAMA", "LAMQ", "You Win! The word is LLAMA. F2 for a new game"},
    };
    for (const auto& c : cases) {
        start(c.word);
        h.window->show();
        ASSERT_TRUE(repaintAndWait(h.window.get()));
        QCoreApplication::processEvents();
        auto* announcer = h.find<Announcer>("announcer");
        const QSignalSpy told(announcer, &Announcer::told);
        h.press(c.presses);
        QAccessibleInterface* last = QAccessible::queryAccessibleInterface(announcer->lastTold());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->role(), QAccessible::Notification);
        EXPECT_EQ(last->text(QAccessible::Name), c.told) << c.word << " " << c.presses;
        EXPECT_EQ(accessibleText(announcer, QAccessible::Name), c.told);
        ASSERT_EQ(told.count(), static_cast<int>(std::strlen(c.presses))) << c.presses;
        EXPECT_EQ(told.last().at(0).toString(), c.told);
        // The buttons carry no message of their own, so nothing is told
        // twice; their description only names the state key.
        for (std::size_t i = 0; i < frmMain::kLetterCount; ++i)
            EXPECT_EQ(accessibleText(h.letter(i), QAccessible::Description), "F3 tells the state");
    }
}

TEST_F(ScreenReader, TheFirstGameIsToldOnceTheWindowIsUp)
{
    h.settings("[Category]\nFile= 2\n");
    h.words("food", {{1, "LLAMA"}});
    ASSERT_TRUE(h.start());
    const QSignalSpy told(h.find<Announcer>("announcer"), &Announcer::told);
    // The text can already be read from the announcer, though the signal has not been sent.
    EXPECT_EQ(accessibleText(h.find("announcer"), QAccessible::Name), "New game: Food, 5 letters");
    // No screen reader hears a window that is not on screen yet.
    EXPECT_EQ(told.count(), 0);
    h.window->show();
    ASSERT_TRUE(repaintAndWait(h.window.get()));
    // The message comes some time after the window is shown, so this polls in steps of 20 ms, for
    // about a second at most, and stops at the first one.
    for (int i = 0; i < 50 && told.count() == 0; ++i)
        QTest::qWait(20);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), "New game: Food, 5 letters");
    // The reply is set before the click, since a question asked while the click is handled needs
    // its answer at once.
    h.notices.answers = {IDYES};
    h.press("Z");
    h.window->mnuBeginner_Click();
    // Three in all: the first game, the wrong Z, and the change of level. The level and the new
    // game it starts share one message; two separate ones would make four.
    ASSERT_EQ(told.count(), 3);
    EXPECT_EQ(told.at(2).at(0).toString(), "Beginner level, 10 wrong guesses. New game: Food, 5 letters");
}

// A message kept back for an inactive window is told when the window becomes
// active; a message said right after the activation, before that, is the
// one told, and once.
TEST(Announcer, AMessageSaidAsTheWindowBecomesActiveIsToldOnce)
{
    QWidget other;
    QWidget window;
    // The window owns the announcer as its parent and deletes it at the end of the test.
    auto* announcer = new Announcer(&window);
    other.show();
    window.show();
    // The other window takes the activation first, so that the message below is said while the
    // announcer's window is inactive and is held back.
    QApplication::setActiveWindow(&other);
    announcer->windowShown();
    const QSignalSpy told(announcer, &Announcer::told);
    announcer->say("New game: Food, 5 letters");
    EXPECT_EQ(told.count(), 0);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(window.isActiveWindow());
    announcer->say("X wrong, 5 left");
    // Waits 200 ms beyond the activation delay, so that the older message, had it not been
    // replaced, would also have been told and counted.
    QTest::qWait(Announcer::kActivationWait + 200);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), "X wrong, 5 left");
}

// A screen reader reads a message's text only when it comes to the event,
// which on a busy machine may be after the next message: quick messages are
// told through objects of their own, each keeping its text until the
// objects come round again.
TEST(Announcer, QuickMessagesKeepTheirOwnTexts)
{
    installBoardAccessibility();
    QWidget window;
    auto* announcer = new Announcer(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(window.isActiveWindow());
    announcer->windowShown();
    std::vector<std::pair<QWidget*, QString>> told;
    for (std::size_t i = 0; i < Announcer::kMessageObjects + 1; ++i) {
        const QString text = QStringLiteral("T right, message %1").arg(i);
        announcer->say(text);
        told.emplace_back(announcer->lastTold(), text);
    }
    // Every object in a round is a new one, and still reads as its message;
    // the next message takes the first object again.
    for (std::size_t i = 0; i < Announcer::kMessageObjects; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(told[i].first, told[j].first) << i << " " << j;
        const std::size_t newest = i == 0 ? Announcer::kMessageObjects : i;
        EXPECT_EQ(accessibleText(told[i].first, QAccessible::Name), told[newest].second) << i;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(told[i].first)->role(), QAccessible::Notification);
    }
    EXPECT_EQ(told.back().first, told.front().first);
}

TEST_F(ScreenReader, RowsAndFigureReadAsThePlayerSeesThem)
{
    start("LLAMA");
    // The interfaces are fetched once and asked again after each step, so the texts must follow
    // the game and not stay as they were at the start.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(h.wordRow());
    QAccessibleInterface* lower = QAccessible::queryAccessibleInterface(h.find("lblAlphaRow"));
    QAccessibleInterface* figure = QAccessible::queryAccessibleInterface(h.figure());
    ASSERT_TRUE(row && lower && figure);
    // The rows are read by their names alone: a place hidden once stays
    // hidden to a screen reader's review otherwise.
    EXPECT_EQ(row->childCount(), 0);
    EXPECT_EQ(lower->childCount(), 0);
    EXPECT_EQ(figure->role(), QAccessible::Graphic);
    EXPECT_EQ(row->text(QAccessible::Name), "Word: blank blank blank blank blank");
    EXPECT_EQ(lower->text(QAccessible::Name), "");
    EXPECT_EQ(figure->text(QAccessible::Name), "Figure: 0 of 6 wrong guesses");
    // X and Y are wrong and L is right, which gives 2 of 6. The four wrong letters pressed later
    // make it six, and only then may the lower row name the word.
    h.press("XYL");
    EXPECT_EQ(row->text(QAccessible::Name), "Word: L L blank blank blank");
    EXPECT_EQ(figure->text(QAccessible::Name), "Figure: 2 of 6 wrong guesses");
    EXPECT_EQ(figure->text(QAccessible::Description), "2 of 6 wrong guesses");
    h.press("BCDE");
    EXPECT_EQ(lower->text(QAccessible::Name), "The word is: LLAMA");
    h.window->cmdNewGame_Click();
    EXPECT_EQ(lower->text(QAccessible::Name), "");
    h.notices.answers = {IDYES};
    h.window->mnuBeginner_Click();
    // The new level changes the total as well as the count: Beginner allows 10 wrong guesses where
    // the starting level allowed 6.
    EXPECT_EQ(figure->text(QAccessible::Name), "Figure: 0 of 10 wrong guesses");
}

TEST_F(ScreenReader, StatusBarHasTheStatusBarRoleAndPanelsReadTheirTexts)
{
    start("LLAMA");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(h.statusBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    // Asserted before the children are read, since a missing child would give a null interface to
    // call.
    ASSERT_EQ(bar->childCount(), 8);
    // The settings name no level, so this is the one a game starts with.
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), "Advanced");
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), "Category is Food");
    EXPECT_EQ(bar->child(2)->text(QAccessible::Name), "Games");
}

TEST_F(ScreenReader, TabGoesThroughTheLettersThenNewGameAndExit)
{
    start("LLAMA");
    std::vector<QWidget*> expected;
    for (std::size_t i = 0; i < frmMain::kLetterCount; ++i)
        expected.push_back(h.letter(i));
    expected.push_back(h.button("cmdNewGame"));
    expected.push_back(h.button("cmdExit"));
    // Compares neighbours only, stopping one short of the end. The chain also holds widgets that
    // take no focus, so this demands that nothing at all stands between two controls.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_EQ(expected[i]->nextInFocusChain(), expected[i + 1]) << expected[i]->objectName().toStdString();
    // Being in the chain is not enough: Tab skips a widget whose focus policy lacks TabFocus.
    for (QWidget* control : expected)
        EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << control->objectName().toStdString();
}

}  // namespace
