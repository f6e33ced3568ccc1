#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/categories.h"
#include "core/game.h"
#include "core/notices.h"
#include "core/random_source.h"
#include "core/word_file.h"
#include "ui/shape.h"
#include "ui/status_bar.h"

namespace quillow {

class Ini;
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
// picture named "Figure", described by the wrong guesses so far.
class FigureArea : public QWidget {
public:
    using QWidget::QWidget;
};

// Makes places and the figure area read as described above; once per run,
// before the first window is built.
void installBoardAccessibility();

// What the main window needs from the outside world. Tests pass doubles
// and temporary folders.
struct MainWindowServices {
    Notices& notices;
    RandomSource& random;
    WavPlayer& player;
    std::filesystem::path programFolder;  // where the word files and sounds lie
    std::filesystem::path configFolder;   // where the settings file lies
};

// The main window: the board, the menus, the toolbar and the status bar,
// and the commands that drive the whole program. The window is built by
// the constructor; Form_Initialize and Form_Load then run once, in that
// order, before it is first shown; closing it runs Form_Unload.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(MainWindowServices services);
    ~frmMain() override;

    // Startup.
    void Form_Initialize();
    void Form_Load();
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

    void InitNewGame();
    void SelectNewCategory(std::int16_t& mtmp);

    // The board.
    void ClearlblArray();
    void ClearFigure();
    void ShowWord();
    void EnableCmdLetters();
    void DisableCmdLetters();
    void ClearAllItems();
    void DisplayCategoryFile();
    void UpDateStatusBar(std::int16_t Games, std::int16_t Hangs);
    void SetCategoryMenuItems(CategoryId NFile);
    void SetSoundMenuItems(std::int16_t gSound);

    // The sound effects; a sound that cannot be played turns sound off.
    void PlayLostSound();
    void PlayWinSound();
    void PlayEndSound();

    // Flow state.
    CategoryId CurrentCategory = 0;
    std::int16_t PendingCategory = 0;
    std::int16_t PreviousCategory = 0;
    bool CategoryFileValid = false;
    std::int16_t SoundSetting = 0;

    // The game as the board shows it; only the game's own operations
    // change it.
    const GameState& game() const { return m_game.state(); }
    const Categories& categories() const { return m_categories; }

    // The client area below the menu bar: toolbar, board and status bar.
    QWidget* clientArea() const { return m_client; }

    // The text of the upper row of places as the player sees it, a place a
    // character: found letters and the characters shown from the start,
    // "_" for a letter still hidden; places past the word are left out.
    QString placesText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows what one game operation changed, in this order: a cleared
    // figure, the places, the pressed button, the added figure part, then
    // the status text, the counters and the sound of a win or a loss. A
    // press after the end only moves the focus to New Game. The one place
    // where game changes reach the board.
    void applyChange(const GameChange& change);
    // Lays the places of a new word out, the places in `placesShown`
    // visible from the start.
    void LoadlblLetter(const std::vector<int>& placesShown);

    void buildMenus();
    void buildToolBar();
    void buildBoard();
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption);
    void connectCheckable(QAction* action, std::function<void()> handler);
    void setLevel(bool advanced);
    bool askStartNewGame();
    void soundFailed();
    void updatePlacesDescription();
    void updateFigureDescription();
    // Shows a game change to accessibility: the figure's description, and
    // for a letter press, on the pressed button, what the press did: the
    // letter, whether it was right, the row as it now stands and, at the
    // end, the result with the word. A new word clears the old presses'.
    void announceChange(const GameChange& change);
    ShapeWidget* figurePart(int index) const { return m_figure[static_cast<std::size_t>(index)]; }

    MainWindowServices m_services;
    Categories m_categories;
    WordFiles m_wordFiles;
    Game m_game;
    std::unique_ptr<Ini> m_ini;
    std::unique_ptr<SoundEffects> m_sounds;
    bool m_warmedUp = false;
    // The board shows no usable category: the current category failed its
    // probe at startup and no game has started since. New Game and the
    // Level commands then fetch no word.
    bool m_noUsableCategory = false;

    QWidget* m_client = nullptr;
    QToolBar* m_toolBar = nullptr;
    StatusBar* m_statusBar = nullptr;

public:
    // The controls, public so that tests and the soak can drive and read
    // them. Each one's Qt object name is its control name, which the
    // accessibility tree and the end-to-end tests find it by.
    QAction* mnuNewGame = nullptr;
    QAction* mnuFileExit = nullptr;
    std::array<QAction*, kCategoryCount> mnuCategory{};  // mnuAnimals .. mnuMisc
    QAction* mnuBeginner = nullptr;
    QAction* mnuAdvanced = nullptr;
    QAction* mnuSoundOn = nullptr;
    QAction* mnuSoundOff = nullptr;
    QAction* mnuHelpRules = nullptr;
    QAction* mnuHelpAbout = nullptr;

    std::array<QPushButton*, 26> cmdletter{};
    std::array<QLabel*, 15> lblLetter{};
    std::array<QLabel*, 15> lblAlpha{};
    std::array<ShapeWidget*, 15> WLine{};
    QLabel* lblStatus = nullptr;
    QLabel* lblWordIs = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdNewGame = nullptr;
    QPushButton* cmdExit = nullptr;
    QWidget* lblLetterRow = nullptr;
    FigureArea* figureArea = nullptr;
    StatusBar* sbStatusBar() const { return m_statusBar; }
    QToolBar* tbToolBar() const { return m_toolBar; }

private:
    std::array<ShapeWidget*, Game::kPartCount> m_figure{};  // Head .. Rfoot
};

}  // namespace quillow
