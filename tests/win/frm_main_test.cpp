// The Win32 window driven through its own controls and messages, as a
// player and a screen reader meet it: the texts and states of its controls,
// what it tells screen readers, its keys, and what it writes at the end.
#include <gtest/gtest.h>

#include "win/win_api.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/phrase.h"
#include "tests/support/fake_settings_store.h"
#include "tests/support/fake_wav_player.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_dir.h"
#include "tests/support/word_file_fixture.h"
#include "win/control_ids.h"
#include "win/frm_main.h"
#include "win/registry_geometry.h"
#include "win/speaker.h"
#include "win/text.h"
#include "win/win_wav_player.h"

using namespace quillow;
using namespace quillow::testing;
using namespace quillow::win;

namespace {

class RecordingSpeaker final : public Speaker {
public:
    std::vector<std::wstring> said;
    void say(const std::wstring& text) override { said.push_back(text); }
};

// Notices that act as the system's boxes do towards the window behind them
// (it takes no input while a box is up), and that can run something while
// a box is up.
class BoxNotices final : public Notices {
public:
    RecordingNotices record;
    HWND owner = nullptr;
    std::function<void()> whileUp;

    int msgBox(const std::string& text, int style, const std::optional<std::string>& title) override
    {
        const bool enabled = owner && IsWindowEnabled(owner);
        if (enabled)
            EnableWindow(owner, FALSE);
        if (whileUp)
            whileUp();
        const int answer = record.msgBox(text, style, title);
        if (enabled)
            EnableWindow(owner, TRUE);
        return answer;
    }
    void beep() override { record.beep(); }
    void endProgram() override { record.endProgram(); }
};

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(frmMain::registerClasses(GetModuleHandleW(nullptr))); }

    // Opens the window on a program folder whose Animals file holds `word`
    // alone, and no sound file.
    void open(const std::string& word, WavPlayer& player)
    {
        m_dir.write("animals.dat", wordFileBytes({{1, word}}));
        settings.saved = {1, 1};
        window = std::make_unique<frmMain>(
            MainWindowServices{notices, random, player, settings, m_dir.path(), &speaker}, GetModuleHandleW(nullptr));
        ASSERT_TRUE(window->create());
        notices.owner = window->hwnd();
        window->Form_Initialize();
        window->Form_Load();
        window->show(SW_SHOW);
    }
    void open(const std::string& word) { open(word, player); }

    HWND control(int id) const { return GetDlgItem(window->hwnd(), id); }
    std::wstring text(int id) const
    {
        wchar_t buffer[256] = {};
        GetWindowTextW(control(id), buffer, 256);
        return buffer;
    }
    bool shows(int id) const { return IsWindowVisible(control(id)) != FALSE; }
    bool enabled(int id) const { return IsWindowEnabled(control(id)) != FALSE; }
    std::wstring panel(int n) const
    {
        wchar_t buffer[256] = {};
        SendMessageW(control(kStatusBar), SB_GETTEXTW, static_cast<WPARAM>(n - 1), reinterpret_cast<LPARAM>(buffer));
        std::wstring shown = buffer;
        return shown.substr(shown.find_first_not_of(L'\t') == std::wstring::npos ? shown.size()
                                                                                   : shown.find_first_not_of(L'\t'));
    }
    int checked(int command) const
    {
        return static_cast<int>(SendMessageW(window->hwnd(), kQueryMenuCheck, static_cast<WPARAM>(command), 0));
    }
    void press(char letter) { SendMessageW(control(kLetterFirst + (letter - 'A')), BM_CLICK, 0, 0); }
    void menu(int command) { SendMessageW(window->hwnd(), WM_COMMAND, static_cast<WPARAM>(command), 0); }
    // The latest message of the game, as the window should have told it.
    std::wstring latestMessage() const
    {
        return widen(phraseToText(window->session().repeatLastAnnouncement().announcement));
    }

    TempDir m_dir;
    BoxNotices notices;
    ScriptedRandomSource random;
    FakeWavPlayer player;
    WinWavPlayer systemPlayer;
    FakeSettingsStore settings;
    RecordingSpeaker speaker;
    std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowTest, startShowsTheFirstGameWithItsPlacesHiddenAndNothingReadable)
{
    open("CAT");
    EXPECT_EQ(panel(1), L"Advanced");
    EXPECT_EQ(panel(2), L"Category is Animals");
    EXPECT_EQ(panel(3), L"Games");
    EXPECT_EQ(panel(4), L"");
    EXPECT_EQ(panel(5), L"Wins");
    EXPECT_EQ(panel(6), L"");
    EXPECT_EQ(checked(kMenuCategoryFirst), 1);
    EXPECT_EQ(checked(kMenuAdvanced), 1);
    EXPECT_EQ(checked(kMenuSoundOn), 1);
    EXPECT_EQ(checked(kMenuSoundOff), 0);
    // A hidden letter has no text at all: no other program can read it.
    for (int i = 0; i < GameSession::kPlaceCount; ++i) {
        EXPECT_EQ(text(kLetterPlaceFirst + i), L"") << i;
        EXPECT_EQ(text(kAlphaPlaceFirst + i), L"") << i;
        EXPECT_FALSE(shows(kAlphaPlaceFirst + i)) << i;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(shows(kLetterPlaceFirst + i)) << i;
    EXPECT_EQ(text(kWordRow), L"Word: blank blank blank");
    EXPECT_FALSE(shows(kWordIs));
    // The first game's message waits for the window and is told once it
    // shows.
    ASSERT_EQ(speaker.said.size(), 1u);
    EXPECT_EQ(speaker.said.back(), latestMessage());
    EXPECT_EQ(text(kAnnouncer), speaker.said.back());
}

TEST_F(MainWindowTest, eachPressShowsItsLettersAndTellsItsMessageOnce)
{
    open("CAT");
    const struct {
        char letter;
        const wchar_t* heard;  // how the message starts
        const wchar_t* row;
    } presses[] = {
        {'C', L"C right", L"Word: C blank blank"},
        {'Z', L"Z wrong, 5 left", L"Word: C blank blank"},
        {'A', L"A right", L"Word: C A blank"},
        {'T', L"T right. You Win! The word is CAT", L"Word: C A T"},
    };
    for (const auto& p : presses) {
        const std::size_t before = speaker.said.size();
        press(p.letter);
        EXPECT_FALSE(enabled(kLetterFirst + (p.letter - 'A'))) << p.letter;
        ASSERT_EQ(speaker.said.size(), before + 1) << p.letter;
        EXPECT_EQ(speaker.said.back(), latestMessage()) << p.letter;
        EXPECT_EQ(speaker.said.back().rfind(p.heard, 0), 0u) << p.letter << ": " << narrow(speaker.said.back());
        EXPECT_EQ(text(kAnnouncer), speaker.said.back());
        EXPECT_EQ(text(kWordRow), p.row);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shows(kLetterPlaceFirst + i)) << i;
        EXPECT_EQ(text(kLetterPlaceFirst + i), std::wstring(1, L"CAT"[i])) << i;
    }
    EXPECT_EQ(text(kStatus), L"You Win!");
    EXPECT_EQ(panel(4), L" 1");
    EXPECT_EQ(panel(6), L" 1");
    EXPECT_FALSE(shows(kWordIs));
    // After the end a letter only moves the keyboard to New Game.
    press('B');
    EXPECT_TRUE(enabled(kLetterFirst + 1));
    EXPECT_EQ(GetFocus(), control(kNewGame));
}

TEST_F(MainWindowTest, aLostGameSpellsTheWordOutAndShowsTheWholeFigure)
{
    open("CAT");
    for (const char letter : {'B', 'D', 'E', 'F', 'G', 'H'})
        press(letter);
    EXPECT_EQ(text(kStatus), L"You Lost!");
    EXPECT_TRUE(shows(kWordIs));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shows(kAlphaPlaceFirst + i)) << i;
        EXPECT_EQ(text(kAlphaPlaceFirst + i), std::wstring(1, L"CAT"[i])) << i;
        // The upper row keeps what the player had found: nothing.
        EXPECT_EQ(text(kLetterPlaceFirst + i), L"") << i;
    }
    EXPECT_EQ(text(kLowerRow), L"The word is: CAT");
    EXPECT_EQ(text(kFigure), L"Figure: 6 of 6 wrong guesses");
    EXPECT_EQ(panel(4), L" 1");
    EXPECT_EQ(panel(6), L" 0");
    EXPECT_EQ(speaker.said.back().rfind(L"H wrong. You Lost! The word is CAT", 0), 0u) << narrow(speaker.said.back());
}

TEST_F(MainWindowTest, typedLetterGuessesOnlyWhileTheWindowTakesKeys)
{
    open("CAT");
    const auto type = [this](char letter) {
        MSG message{window->hwnd(), WM_KEYDOWN, static_cast<WPARAM>(letter), 0, 0, {}};
        return window->preTranslate(message);
    };
    SetActiveWindow(window->hwnd());
    ASSERT_EQ(GetActiveWindow(), window->hwnd());
    EXPECT_TRUE(type('C'));
    EXPECT_FALSE(enabled(kLetterFirst + 2));
    // A box over the window holds the keyboard: the key is taken, and no
    // letter is guessed.
    EnableWindow(window->hwnd(), FALSE);
    EXPECT_TRUE(type('A'));
    EnableWindow(window->hwnd(), TRUE);
    EXPECT_TRUE(enabled(kLetterFirst));
    EXPECT_EQ(text(kWordRow), L"Word: C blank blank");
}

TEST_F(MainWindowTest, noCommandRunsWhileABoxIsUp)
{
    open("CAT");
    // Without this guard a click that reaches a letter behind the question
    // would play it in the middle of the New Game command.
    notices.whileUp = [this] {
        press('C');
        menu(kMenuBeginner);
        menu(kMenuSoundOff);
    };
    press('Z');
    menu(kMenuNewGame);
    ASSERT_EQ(notices.record.boxes.size(), 1u);
    EXPECT_EQ(notices.record.boxes[0].text, "Start New Game?");
    EXPECT_TRUE(enabled(kLetterFirst + 2));
    EXPECT_EQ(checked(kMenuAdvanced), 1);
    EXPECT_EQ(checked(kMenuSoundOn), 1);
}

TEST_F(MainWindowTest, aSoundFileThatCannotBePlayedSwitchesSoundOffWithoutAWord)
{
    // The asynchronous call would say yes to a missing file; the player's
    // check refuses it, and the flow switches sound off.
    open("CAT", systemPlayer);
    press('Z');
    EXPECT_EQ(checked(kMenuSoundOff), 1);
    EXPECT_EQ(checked(kMenuSoundOn), 0);
    EXPECT_TRUE(notices.record.boxes.empty());
}

TEST_F(MainWindowTest, exitAnsweredYesSavesTheSettingsAndUnloads)
{
    open("CAT");
    notices.record.answers = {IDYES};
    menu(kMenuExit);
    ASSERT_EQ(notices.record.boxes.size(), 1u);
    EXPECT_EQ(notices.record.boxes[0].text, "Quit Game?");
    EXPECT_EQ(notices.record.boxes[0].style, 276);
    ASSERT_EQ(settings.saves.size(), 1u);
    EXPECT_EQ(settings.saves[0].category, 1);
    EXPECT_EQ(settings.saves[0].sound, 1);
    EXPECT_EQ(window->hwnd(), nullptr);
}

TEST_F(MainWindowTest, theCloseBoxUnloadsWithoutAQuestionOrSave)
{
    open("CAT");
    SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(notices.record.boxes.empty());
    EXPECT_TRUE(settings.saves.empty());
    EXPECT_EQ(window->hwnd(), nullptr);
}

std::wstring registryText(const wchar_t* name)
{
    wchar_t buffer[64] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Quillow\\Settings", name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return L"(none)";
    return buffer;
}

TEST(RegistryGeometry, writesFourTextValuesUnlessMinimised)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillow\\Settings");
    writeWindowGeometry(true, 1788, 2160, 8715, 6390);
    EXPECT_EQ(registryText(L"MainLeft"), L"(none)");
    writeWindowGeometry(false, 1788, -15, 8715.5, 6390);
    EXPECT_EQ(registryText(L"MainLeft"), L"1788");
    EXPECT_EQ(registryText(L"MainTop"), L"-15");
    EXPECT_EQ(registryText(L"MainWidth"), L"8715.5");
    EXPECT_EQ(registryText(L"MainHeight"), L"6390");
}

}  // namespace
