#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "main_window_harness.h"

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
    h.press("L");
    EXPECT_EQ(accessibleText(h.place(0), QAccessible::Name), "L");
    EXPECT_EQ(accessibleText(h.place(1), QAccessible::Name), "L");
    EXPECT_EQ(accessibleText(h.place(2), QAccessible::Name), "");
    EXPECT_FALSE(placeTexts().contains('A'));
    EXPECT_FALSE(placeTexts().contains('M'));
    h.press("BCDEFG");
    EXPECT_EQ(h.label("lblStatus")->text(), "You Lost!");
    // After the loss the lower row spells the word out.
    QString lower;
    for (std::size_t i = 0; i < 5; ++i)
        lower += accessibleText(h.lower(i), QAccessible::Name);
    EXPECT_EQ(lower, "LLAMA");
}

TEST_F(ScreenReader, PressedButtonDescribesWhatThePressDid)
{
    const struct {
        const char* word;
        const char* presses;
        const char* told;
    } cases[] = {
        {"LLAMA", "L", "L, right: L L _ _ _"},
        {"LLAMA", "LZ", "Z, wrong: L L _ _ _"},
        {"LLAMA", "LAM", "M, right: L L A M A. You Win!"},
        {"ICE CREAM", "C", "C, right: _ C _   C _ _ _ _"},
        {"LLAMA", "BCDEFG", "G, wrong: _ _ _ _ _. You Lost! The word is LLAMA."},
    };
    for (const auto& c : cases) {
        start(c.word);
        h.press(c.presses);
        const int last = c.presses[std::strlen(c.presses) - 1] - 'A';
        EXPECT_EQ(accessibleText(h.letter(static_cast<std::size_t>(last)), QAccessible::Description), c.told)
            << c.word << " " << c.presses;
    }
}

TEST_F(ScreenReader, NewWordClearsThePressDescriptions)
{
    start("LLAMA");
    h.press("LZ");
    h.notices.answers = {IDYES};
    h.window->cmdNewGame_Click();
    for (const char letter : {'L', 'Z'})
        EXPECT_EQ(accessibleText(h.letter(static_cast<std::size_t>(letter - 'A')), QAccessible::Description), "")
            << letter;
}

TEST_F(ScreenReader, FigureCountsWrongGuessesAgainstTheLevelsLimit)
{
    start("LLAMA");
    QAccessibleInterface* figure = QAccessible::queryAccessibleInterface(h.figure());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->role(), QAccessible::Graphic);
    EXPECT_EQ(figure->text(QAccessible::Name), "Figure");
    EXPECT_EQ(figure->text(QAccessible::Description), "0 of 6 wrong guesses");
    h.press("XYL");
    EXPECT_EQ(figure->text(QAccessible::Description), "2 of 6 wrong guesses");
    h.notices.answers = {IDYES};
    h.window->mnuBeginner_Click();
    EXPECT_EQ(figure->text(QAccessible::Description), "0 of 10 wrong guesses");
    h.press("Q");
    EXPECT_EQ(figure->text(QAccessible::Description), "1 of 10 wrong guesses");
}

TEST_F(ScreenReader, StatusBarHasTheStatusBarRoleAndPanelsReadTheirTexts)
{
    start("LLAMA");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(h.statusBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    ASSERT_EQ(bar->childCount(), 8);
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
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_EQ(expected[i]->nextInFocusChain(), expected[i + 1]) << expected[i]->objectName().toStdString();
    for (QWidget* control : expected)
        EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << control->objectName().toStdString();
}

}  // namespace
