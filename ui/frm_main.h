#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/categories.h"
#include "core/game.h"
#include "core/game_session.h"
#include "core/notices.h"
#include "core/random_source.h"
#include "core/settings_store.h"
#include "ui/shape.h"
#include "ui/status_bar.h"

namespace quillow {

class SoundEffects;
class WavPlayer;

// A place of the word rows. While hidden it gives accessibility no name or
// description, so that no screen reader or inspector can read a letter the
// player has not been shown; showing or hiding it tells accessibility that
// its name changed.
class PlaceLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setVisible(bool visible) override;
};

// The area of the figure under the gallows; it reads to accessibility as a
// picture named by the wrong guesses so far, "Figure: 2 of 6 wrong
// guesses" (a screen reader's review reads a picture by its name alone).
class FigureArea : public QWidget {
public:
    using QWidget::QWidget;
};

// A row of places that accessibility reads as one object, by its name
// alone, without the places inside it. The places are hidden and shown as
// the game goes, and Qt 6.4 reports that only as "showing", never as
// "visible": a screen reader (Orca 43 through libatspi's cache, which sets
// only the state an event names) that once met a place hidden kept it "not
// visible" when it showed again, and its review of the window then left the
// letters out. The row itself is never hidden, so its state stays right,
// and its name says what the player sees.
class ReadAsOne : public QWidget {
public:
    using QWidget::QWidget;
};

// Tells a screen reader short messages whatever has the keyboard focus. It
// takes no room, paints nothing and takes no focus; accessibility sees an
// object of role Notification named by the message. Orca 43.1 speaks a
// notification when it is reported shown, at once and for any object
// ("notification" and then its name), and does so again for the same text.
// It speaks no name or description change from a Qt 6.4 program, not even
// for the focused object: Qt sends the object instead of the new text with
// the change, and Orca's handler fails on it; and Qt passes no alert event
// on at all. Before the window has been painted a message is kept and told
// once the window is up, as no screen reader hears a window not yet shown.
// While the window is not active (at startup, or as a box above it closes)
// a message waits until it is, for at most kActivationWait: a screen reader
// presents a window that becomes active and would cut off a message told
// just before.
class Announcer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kActivationWait = 1500;  // milliseconds

    explicit Announcer(QWidget* parent);
    void say(const QString& text);
    // The window is up: a message kept back is told now.
    void windowShown();

signals:
    // A message was told to accessibility.
    void told(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tell();

    bool m_windowShown = false;
    bool m_waiting = false;
    QTimer* m_activationWait = nullptr;
};

// Makes places, the rows, the figure area and the announcer read as
// described above; once per run, before the first window is built.
void installBoardAccessibility();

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
    void mnuBeginner_Click();
    void mnuAdvanced_Click();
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

    // Shows what a command changed, part by part in the update's order. The
    // one place where the flow's changes reach the window.
    void showUpdate(const SessionUpdate& update);
    // Shows one game change: a cleared figure, the places, the pressed
    // button, the added figure part.
    void applyChange(const GameChange& change);

    // The board.
    void ClearlblArray();
    void ClearFigure();
    // Lays the places of a new word out, the places in `placesShown`
    // visible from the start.
    void LoadlblLetter(const std::vector<int>& placesShown);
    void ShowWord();
    void EnableCmdLetters();
    void DisableCmdLetters();
    void UpDateStatusBar(std::int16_t Games, std::int16_t Hangs);
    void checkCategoryMenuItem(CategoryId id);
    void checkLevelMenuItems(bool advanced);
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
    std::array<QAction*, kCategoryCount> mnuCategory{};  // mnuAnimals .. mnuMisc
    QAction* mnuBeginner = nullptr;
    QAction* mnuAdvanced = nullptr;
    QAction* mnuSoundOn = nullptr;
    QAction* mnuSoundOff = nullptr;
    QAction* mnuHelpRules = nullptr;
    QAction* mnuHelpAbout = nullptr;

    std::array<QPushButton*, kLetterCount> cmdletter{};
    std::array<QLabel*, kPlaceCount> lblLetter{};
    std::array<QLabel*, kPlaceCount> lblAlpha{};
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
