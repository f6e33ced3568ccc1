#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "main_window_harness.h"
#include "tests/support/wait_for_paint.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

class KeyboardAndAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.settings("[Category]\nFile= 2\n");
        h.words("food", {{1, "ICE CREAM"}});
        ASSERT_TRUE(h.start());
        h.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
    }

    void type(const QString& keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (const QChar c : keys)
            QTest::keyClick(h.window.get(), c.toLatin1(), modifiers);
    }

    MainWindowHarness h;
};

TEST_F(KeyboardAndAccess, TypedLettersPlayTheGameInEitherCase)
{
    type("ic");
    EXPECT_EQ(h.places(), "LL_LL____......");
    EXPECT_FALSE(h.letter('I' - 'A')->isEnabled());
    type("E");
    type("REA", Qt::ShiftModifier);
    EXPECT_EQ(h.label("lblStatus")->text(), "");
    type("M");
    EXPECT_EQ(h.label("lblStatus")->text(), "You Win!");
    // After the end a typed letter moves the focus to New Game, as a click does.
    type("q");
    EXPECT_EQ(h.window->focusWidget(), h.button("cmdNewGame"));
    EXPECT_EQ(h.game().GamesPlayed, 1);
}

TEST_F(KeyboardAndAccess, LettersWithControlAltOrMetaAreNotGuesses)
{
    for (const auto modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
        type("Z", modifier);
    EXPECT_EQ(h.partsShown(), 0);
    EXPECT_TRUE(h.letter('Z' - 'A')->isEnabled());
    // An already tried letter typed again changes nothing.
    type("ZZ");
    EXPECT_EQ(h.partsShown(), 1);
}

// QMenu passes a key it does not use to the menu bar, and the menu bar
// passes it on to the window: without the check the letter became a guess
// behind the open menu.
TEST_F(KeyboardAndAccess, LettersTypedIntoAnOpenMenuOrTheActiveMenuBarAreNoGuesses)
{
    auto* options = h.find<QMenu>("mnuOptions");
    h.window->menuBar()->setActiveAction(options->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    for (const char key : {'z', 'q', 'e'})
        QTest::keyClick(QApplication::activePopupWidget(), key);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    // The menu bar stays active after Escape and owns the keys.
    ASSERT_TRUE(h.window->menuBar()->hasFocus());
    QTest::keyClick(h.window->menuBar(), 'z');
    QTest::keyClick(h.window->menuBar(), Qt::Key_F3);
    EXPECT_EQ(h.partsShown(), 0);
    EXPECT_EQ(h.places(), "___L_____......");
    for (const char letter : {'Z', 'Q', 'E'})
        EXPECT_TRUE(h.letter(static_cast<std::size_t>(letter - 'A'))->isEnabled()) << letter;
    // Back on the board the letters play again.
    QTest::keyClick(h.window->menuBar(), Qt::Key_Escape);
    h.letter(0)->setFocus();
    type("z");
    EXPECT_EQ(h.partsShown(), 1);
}

// The box blocks keys and the mouse, but an accessibility action reaches
// the control directly: without the check a letter was played behind
// "Start New Game?".
TEST_F(KeyboardAndAccess, NothingBehindAModalBoxActsOnAnAccessibilityAction)
{
    auto press = [](QObject* control) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A button's press action clicks it a moment later.
        QTest::qWait(300);
    };
    QMessageBox box(QMessageBox::Question, "Quillow!", "Start New Game?", QMessageBox::Yes | QMessageBox::No,
                    h.window.get());
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    press(h.letter('Z' - 'A'));
    press(h.button("cmdNewGame"));
    ASSERT_TRUE(h.action("mnuSoundOff")->isChecked());
    h.action("mnuSoundOn")->trigger();
    h.action("mnuBeginner")->trigger();
    // Each of these would ask or refuse with a box of its own.
    press(h.button("cmdExit"));
    h.categoryItem(0)->trigger();
    h.action("tbToolBar_Home")->trigger();
    type("zq");
    EXPECT_EQ(h.partsShown(), 0);
    EXPECT_TRUE(h.letter('Z' - 'A')->isEnabled());
    EXPECT_TRUE(h.notices.boxes.empty());
    EXPECT_TRUE(h.action("mnuSoundOff")->isChecked());
    EXPECT_FALSE(h.action("mnuSoundOn")->isChecked());
    EXPECT_TRUE(h.action("mnuAdvanced")->isChecked());
    EXPECT_FALSE(h.action("mnuBeginner")->isChecked());
    box.close();
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    press(h.letter('Z' - 'A'));
    EXPECT_EQ(h.partsShown(), 1);
}

TEST_F(KeyboardAndAccess, TheStateKeyTellsTheStateAndTwiceRepeatsTheLastMessage)
{
    // Messages are told once the window has been painted.
    ASSERT_TRUE(repaintAndWait(h.window.get()));
    QCoreApplication::processEvents();
    const QSignalSpy told(h.find<Announcer>("announcer"), &Announcer::told);
    auto stateKey = [this] { QTest::keyClick(h.window.get(), frmMain::kStateKey); };
    auto announced = [this] {
        return QAccessible::queryAccessibleInterface(h.find("announcer"))->text(QAccessible::Name).toStdString();
    };
    type("ez");
    stateKey();
    const std::string state = "Word: blank blank E space blank blank E blank blank. 5 wrong guesses left. Used: E, Z";
    EXPECT_EQ(announced(), state);
    // Apart, each press tells the state; twice quickly, the second repeats
    // the last message.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    stateKey();
    EXPECT_EQ(announced(), state);
    stateKey();
    EXPECT_EQ(announced(), "Z wrong, 5 left. Word: blank blank E space blank blank E blank blank");
    // The board did not change, and each press was told.
    EXPECT_EQ(h.partsShown(), 1);
    EXPECT_EQ(told.count(), 5);
    // Where Am I reads the window's description, which names the key.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(h.window.get())
                    ->text(QAccessible::Description)
                    .contains("F3 tells the word so far"));
}

TEST_F(KeyboardAndAccess, ControlsHaveAccessibleNames)
{
    auto name = [](QObject* object) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        return iface ? iface->text(QAccessible::Name) : QString("<none>");
    };
    EXPECT_EQ(name(h.button("cmdNewGame")), "New Game");
    EXPECT_EQ(name(h.button("cmdExit")), "Exit");
    EXPECT_EQ(name(h.letter(0)), "A");
    EXPECT_EQ(name(h.letter(25)), "Z");
    for (const char* key : {"Animals", "Leisure", "Misc"}) {
        auto* button = h.find<QToolBar>("tbToolBar")->findChild<QWidget*>(QString("tbToolBarButton_%1").arg(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_EQ(name(button), key);
    }
}

TEST_F(KeyboardAndAccess, PlacesAreReadAsThePlayerSeesThem)
{
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(h.wordRow());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Description), "_ _ _   _ _ _ _ _");
    type("EC");
    EXPECT_EQ(row->text(QAccessible::Description), "_ C E   C _ E _ _");
    // A new game lays out the new word's blanks.
    h.window->cmdNewGame_Click();
    EXPECT_EQ(row->text(QAccessible::Description), "_ C E   C _ E _ _");
    h.notices.answers = {IDYES};
    h.window->cmdNewGame_Click();
    EXPECT_EQ(row->text(QAccessible::Description), "_ _ _   _ _ _ _ _");
    // The result is read out by its label.
    type("ICREAM");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(h.label("lblStatus"))->text(QAccessible::Name), "You Win!");
}

}  // namespace
