#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "core/notices.h"
#include "core/random_source.h"
#include "core/settings_store.h"
#include "sound/sound_effects.h"
#include "sound/wav_player.h"
#include "win/board_paint.h"
#include "win/fonts.h"
#include "win/speaker.h"
#include "win/status_bar.h"
#include "win/tool_bar.h"
#include "win/win_api.h"

namespace quillow::win {

// What the main window needs from the outside world. Tests pass doubles
// and temporary folders.
struct MainWindowServices {
    Notices& notices;
    RandomSource& random;
    WavPlayer& player;
    SettingsStore& settings;              // the saved settings, for the flow
    std::filesystem::path programFolder;  // where the word files and sounds lie
    // Tells screen readers the messages; null for the system's own
    // (UiaSpeaker over the announcer).
    Speaker* speaker = nullptr;
};

// The main window: the board, the menus, the toolbar and the status bar, as
// Win32 controls (control IDs in win/control_ids.h). Each control's event
// goes to the game's flow (GameSession), and the window shows what comes
// back; it decides nothing itself. create() builds the window hidden;
// Form_Initialize and Form_Load then run once, in that order, before show();
// closing it runs Form_Unload.
class frmMain {
public:
    static constexpr int kLetterCount = GameSession::kLetterCount;
    static constexpr int kPlaceCount = GameSession::kPlaceCount;

    frmMain(MainWindowServices services, HINSTANCE instance);
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Registers the window classes of the program; once per run.
    static bool registerClasses(HINSTANCE instance);

    // Builds the window and its controls, hidden, with its client area at
    // its place on the screen. False when the system refused.
    bool create();
    HWND hwnd() const { return m_hwnd; }

    void Form_Initialize();
    void Form_Load();
    void show(int showCommand);
    // Closes every other open window and writes the window geometry.
    void Form_Unload();

    // Takes a message of the program's message loop before it is dispatched:
    // a typed letter while the window is active with nothing open over it,
    // the state key, the shortcut keys and the keyboard moves between the
    // buttons. True when the message was used.
    bool preTranslate(MSG& message);

    // Commands, as the controls raise them.
    void cmdletter_Click(int index);
    void cmdNewGame_Click();
    void cmdExit_Click();
    void onCategoryMenuClick(CategoryId id);
    void tbToolBar_ButtonClick(std::string_view key);
    void onLevelMenuClick(Level level);
    void mnuSoundOn_Click();
    void mnuSoundOff_Click();
    void mnuHelpRules_Click();
    void mnuHelpAbout_Click();
    void stateKeyPressed();

    const GameSession& session() const { return m_session; }

private:
    struct Label;

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id);
    void onPaint();
    void onDrawItem(const DRAWITEMSTRUCT& item);

    // A modal box (a message box, About) is up: no command of this window
    // may run, whatever sends it. How To Play asks nothing: leaving the game
    // closes it with every other window, so commands still act while it is
    // up.
    bool blockedByModalBox() const;
    bool boardTakesKeys() const;

    template <typename Command, typename... Args>
    void runCommand(Command command, Args&&... args);
    // Shows what a command changed, part by part in the update's order. The
    // one place where the flow's changes reach the window.
    void showUpdate(const SessionUpdate& update);
    void applyChange(const GameChange& change);

    // The board.
    void ClearlblArray();
    void ClearFigure();
    void LoadlblLetter(const GameChange& laid);
    void ShowWord(int places);
    void EnableCmdLetters();
    void DisableCmdLetters();
    void disableLetter(int index);
    void checkCategoryMenuItem(CategoryId id);
    void checkLevelMenuItems(Level level);
    void checkSoundMenuItems(bool on);
    void tellScreenReader(const SessionUpdate& update);
    // A place of a word row shows `shown` and reads as its caption only
    // while it shows: a hidden place has no text.
    void setPlace(HWND place, std::wstring& caption, const std::wstring& text, bool shown);
    void showPlace(HWND place, const std::wstring& caption, bool shown);
    void setLabelText(HWND label, const std::wstring& text);
    void redrawBoard();

    // Building and laying out.
    void buildControls();
    void layout(unsigned dpi);
    void makePictures();
    HWND makeLabel(int id, const wchar_t* text, DWORD extraStyle = 0);
    HWND child(int id) const { return GetDlgItem(m_hwnd, id); }
    void placeOnScreen();
    void restartClock();

    MainWindowServices m_services;
    HINSTANCE m_instance;
    GameSession m_session;
    SoundEffects m_sounds;
    std::unique_ptr<Speaker> m_ownSpeaker;
    Speaker* m_speaker = nullptr;

    HWND m_hwnd = nullptr;
    HMENU m_menu = nullptr;
    HACCEL m_accelerators = nullptr;
    unsigned m_dpi = 96;
    ToolBar m_toolBar;
    StatusBar m_statusBar;
    FontHandle m_titleFont, m_smallFont, m_placeFont, m_statusFont, m_wordIsFont;
    HBITMAP m_newGamePicture = nullptr;
    HBITMAP m_exitPicture = nullptr;

    std::array<HWND, kLetterCount> cmdletter{};
    std::array<HWND, kPlaceCount> lblLetter{};
    std::array<HWND, kPlaceCount> lblAlpha{};
    std::array<std::wstring, kPlaceCount> m_letterCaption;
    std::array<std::wstring, kPlaceCount> m_alphaCaption;
    HWND cmdNewGame = nullptr;
    HWND cmdExit = nullptr;
    HWND lblStatus = nullptr;
    HWND lblWordIs = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND m_wordRow = nullptr;
    HWND m_lowerRow = nullptr;
    HWND m_figure = nullptr;
    HWND m_announcer = nullptr;
    DrawnBoard m_drawn;

    // Other windows open over this one (How To Play, About), in the order
    // they opened.
    std::vector<HWND> m_openWindows;
    bool m_rulesOpen = false;
    bool m_aboutOpen = false;
    bool m_unloaded = false;
    // When the state key last told the state, to tell a second press apart.
    DWORD m_stateKeyPressedAt = 0;
    bool m_stateKeyPressed = false;
};

}  // namespace quillow::win
