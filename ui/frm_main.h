#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/categories.h"
#include "core/game.h"
#include "core/game_session.h"
#include "core/notices.h"
#include "core/random_source.h"
#include "core/settings_store.h"
#include "ui/screen_reader.h"
#include "ui/shape.h"
#include "ui/status_bar.h"

namespace quillow {

class SoundEffects;
class WavPlayer;

// What the main window needs from the outside world. Tests pass doubles
// and temporary folders.
struct MainWindowServices {
    Notices& notices;
    RandomSource& random;
    WavPlayer& player;
    SettingsStore& settings;              // the saved settings, for the flow
    std::filesystem::path programFolder;  // where the word files and sounds lie
};

// The main window: the board, the menus, the toolbar and the status bar.
// Each control's event goes to the game's flow (GameSession), and the
// window shows what comes back; it decides nothing itself. The window is
// built by the constructor; Form_Initialize and Form_Load then run once, in
// that order, before it is first shown; closing it runs Form_Unload. Each
// control's Qt object name is its control name, which the accessibility
// tree and the tests find it by.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    // The board's fixed numbers: letter buttons and places.
    static constexpr int kLetterCount = GameSession::kLetterCount;
    static constexpr int kPlaceCount = GameSession::kPlaceCount;

    explicit frmMain(MainWindowServices services);
    ~frmMain() override;

    // Startup: the flow reads the saved settings, then loads.
    void Form_Initialize();
    void Form_Load();
    // Closes every other open window and writes the window geometry.
    void Form_Unload();

    // Commands, as the controls raise them.
    void cmdletter_Click(int index);
    void cmdNewGame_Click();
    void cmdExit_Click();
    void onCategoryMenuClick(CategoryId id);
    void tbToolBar_ButtonClick(const QString& key);
    // A Level item.
    void onLevelMenuClick(Level level);
    void mnuBeginner_Click() { onLevelMenuClick(Level::Beginner); }
    void mnuAdvanced_Click() { onLevelMenuClick(Level::Advanced); }
    void mnuSoundOn_Click();
    void mnuSoundOff_Click();
    void mnuHelpRules_Click();
    void mnuHelpAbout_Click();

    // The game's flow and state, as the window shows them.
    const GameSession& session() const { return m_session; }

    // The client area below the menu bar: toolbar, board and status bar.
    QWidget* clientArea() const { return m_client; }

    // The key that tells the state of the game; pressed twice within the
    // double-click interval, it repeats the last message.
    static constexpr Qt::Key kStateKey = Qt::Key_F3;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A modal box (a message box, About) is up: no command of this window
    // may run, whatever sends it (a key, the mouse, an accessibility
    // action).
    bool blockedByModalBox() const;
    // A typed key may act on the board: no menu is open, the menu bar is
    // not active, and no modal window (a box or How To Play) is up. (Qt
    // hands keys to the active window only.)
    bool boardTakesKeys() const;
    void stateKeyPressed(const QKeyEvent& event);

    // Runs a command of the flow, `command(m_session, args...)`, and shows
    // the update it returns; while a modal box is up it does neither.
    template <typename Command, typename... Args>
    void runCommand(Command command, Args&&... args);
    // Shows what a command changed, part by part in the update's order. The
    // one place where the flow's changes reach the window.
    void showUpdate(const SessionUpdate& update);
    // Shows one game change: a cleared figure, the places, the pressed
    // button, the added figure part.
    void applyChange(const GameChange& change);

    // The board.
    void ClearlblArray();
    void ClearFigure();
    // Lays the places of a new word out (`laid` names a word laid), the
    // places in its placesShown visible from the start.
    void LoadlblLetter(const GameChange& laid);
    // Shows the lower row's first `places` places.
    void ShowWord(int places);
    void EnableCmdLetters();
    void DisableCmdLetters();
    void checkCategoryMenuItem(CategoryId id);
    void checkLevelMenuItems(Level level);
    void checkSoundMenuItems(bool on);
    void warmUpSound();
    // Tells accessibility what an update changed: the rows and the figure
    // as they now stand, and the update's announcement.
    void tellScreenReader(const SessionUpdate& update);

    // Puts the client area's top-left corner at its place on the screen,
    // unless the screen's available area cannot hold the whole window there.
    void placeOnScreen();
    // Gives the toolbar, the picture buttons and the status bar the
    // desktop's colours as they are now, the board its own green, and the
    // toolbar its exact fit; runs again on every palette, style or theme
    // change.
    void applyAppearance();
    void buildMenus();
    void buildToolBar();
    void buildBoard();
    // The parts of the board, as buildBoard builds them in order.
    void buildGallowsAndFigure();
    void buildLetterButtons();
    void buildPictureButtons();
    void buildWordRows();
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption);
    void connectCheckable(QAction* action, std::function<void()> handler);
    ShapeWidget* figurePart(int index) const { return m_figure.at(static_cast<std::size_t>(index)); }

    MainWindowServices m_services;
    GameSession m_session;
    std::unique_ptr<SoundEffects> m_sounds;
    // The board has been painted once; the sound side starts after that.
    bool m_painted = false;

    QWidget* m_client = nullptr;
    QToolBar* m_toolBar = nullptr;
    StatusBar* m_statusBar = nullptr;

    QAction* mnuNewGame = nullptr;
    QAction* mnuFileExit = nullptr;
    std::array<QAction*, kCategoryCount> mnuCategory{};   // mnuAnimals .. mnuMisc
    std::array<QAction*, kLevelTable.size()> mnuLevel{};  // mnuBeginner, mnuAdvanced
    QAction* mnuSoundOn = nullptr;
    QAction* mnuSoundOff = nullptr;
    QAction* mnuHelpRules = nullptr;
    QAction* mnuHelpAbout = nullptr;

    std::array<QPushButton*, kLetterCount> cmdletter{};
    std::array<PlaceLabel*, kPlaceCount> lblLetter{};
    std::array<PlaceLabel*, kPlaceCount> lblAlpha{};
    std::array<ShapeWidget*, kPlaceCount> WLine{};
    QLabel* lblStatus = nullptr;
    QLabel* lblWordIs = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdNewGame = nullptr;
    QPushButton* cmdExit = nullptr;
    ReadAsOne* lblLetterRow = nullptr;
    // "The word is:" and the lower row's places, read as one.
    ReadAsOne* lblAlphaRow = nullptr;
    FigureArea* figureArea = nullptr;
    Announcer* announcer = nullptr;
    std::array<ShapeWidget*, Game::kPartCount> m_figure{};  // Head .. Rfoot
    // Since the state key's last press that told the state, for telling a
    // second press apart.
    QElapsedTimer m_stateKeyPressedAt;
};

}  // namespace quillow
