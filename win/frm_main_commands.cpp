// The commands of the main window: each control's event goes to the game's
// flow, and the window shows what comes back. While a modal box is up no
// command of this window runs: a message posted to a control behind the box
// would otherwise start one in the middle of another.
#include <algorithm>
#include <functional>
#include <utility>

#include "frm_main.h"
#include "win/control_ids.h"
#include "win/text.h"

namespace quillow::win {

template <typename Command, typename... Args>
void frmMain::runCommand(Command command, Args&&... args)
{
    if (blockedByModalBox())
        return;
    showUpdate(std::invoke(command, m_session, std::forward<Args>(args)...));
}

void frmMain::cmdletter_Click(int index)
{
    runCommand(&GameSession::cmdletter_Click, index);
}

void frmMain::cmdNewGame_Click()
{
    runCommand(&GameSession::cmdNewGame_Click);
}

void frmMain::cmdExit_Click()
{
    runCommand(&GameSession::cmdExit_Click);
}

void frmMain::onCategoryMenuClick(CategoryId id)
{
    runCommand(&GameSession::onCategoryMenuClick, id);
}

void frmMain::tbToolBar_ButtonClick(std::string_view key)
{
    runCommand(&GameSession::tbToolBar_ButtonClick, key);
}

void frmMain::onLevelMenuClick(Level level)
{
    runCommand(&GameSession::onLevelMenuClick, level);
}

void frmMain::mnuSoundOn_Click()
{
    runCommand(&GameSession::mnuSoundOn_Click);
}

void frmMain::mnuSoundOff_Click()
{
    runCommand(&GameSession::mnuSoundOff_Click);
}

void frmMain::stateKeyPressed()
{
    if (blockedByModalBox())
        return;
    // Pressed twice within the double-click time, the key repeats the last
    // message; a third press starts over with the state.
    const DWORD now = GetTickCount();
    const bool second = m_stateKeyPressed && now - m_stateKeyPressedAt <= GetDoubleClickTime();
    m_stateKeyPressed = !second;
    m_stateKeyPressedAt = now;
    showUpdate(second ? m_session.repeatLastAnnouncement() : m_session.tellState());
}

void frmMain::showUpdate(const SessionUpdate& update)
{
    // A screen reader takes the program's events in order, and the message
    // is what the player waits for: it goes out before the board's changes.
    // Only what moves the keyboard focus comes before it, as a screen reader
    // presents the newly focused control and would cut off a message told
    // earlier.
    for (const GameChange& change : update.changes) {
        if (change.letterPressed >= 0)
            disableLetter(change.letterPressed);
    }
    if (update.lettersEnabled && !*update.lettersEnabled)
        DisableCmdLetters();
    if (update.focusNewGame)
        SetFocus(cmdNewGame);
    tellScreenReader(update);

    // A word laid sets every place anew, so the places are cleared only when
    // none is.
    const bool wordLaid =
        std::any_of(update.changes.begin(), update.changes.end(), [](const GameChange& c) { return c.wordLaid; });
    if (update.placesCleared && !wordLaid)
        ClearlblArray();
    for (const GameChange& change : update.changes)
        applyChange(change);
    if (update.lettersEnabled && *update.lettersEnabled)
        EnableCmdLetters();
    if (update.wordIsShown)
        ShowWindow(lblWordIs, *update.wordIsShown ? SW_SHOWNA : SW_HIDE);
    if (update.statusText)
        setLabelText(lblStatus, widen(*update.statusText));
    if (update.placesSpelledOut > 0)
        ShowWord(update.placesSpelledOut);
    for (const auto& [panel, text] : update.panels)
        m_statusBar.setPanelText(static_cast<int>(panel), widen(text));
    if (update.categoryChecked)
        checkCategoryMenuItem(*update.categoryChecked);
    if (update.levelChecked)
        checkLevelMenuItems(*update.levelChecked);
    if (update.soundOn)
        checkSoundMenuItems(*update.soundOn);
    // The board as it now stands shows before anything that follows (a box
    // over it, the sound).
    redrawBoard();
    m_sounds.play(update.sound, update.soundPlay);
    // The flow has saved the settings by now.
    if (update.quit && m_hwnd) {
        Form_Unload();
        DestroyWindow(m_hwnd);
    }
}

// Draws one change of the board; the pressed letter's button was disabled
// before the message was told (showUpdate).
void frmMain::applyChange(const GameChange& change)
{
    if (change.figureCleared)
        ClearFigure();
    if (change.wordLaid) {
        LoadlblLetter(change);
    } else {
        for (const int place : change.placesShown) {
            const auto i = static_cast<std::size_t>(place);
            showPlace(lblLetter.at(i), m_letterCaption.at(i), true);
        }
    }
    if (change.figurePartAdded >= 0)
        m_drawn.parts.at(static_cast<std::size_t>(change.figurePartAdded)) = true;
}

}  // namespace quillow::win
