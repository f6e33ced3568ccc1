#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "main_window_harness.h"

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
