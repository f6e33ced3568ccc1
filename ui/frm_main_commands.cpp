// The commands of the main window: each control's event goes to the game's
// flow, and the window shows what comes back. While a modal box is up no
// command of this window runs: an accessibility action reaches a control
// that the box blocks for keys and the mouse.
#include <algorithm>
#include <functional>
#include <utility>

#include "frm_main.h"
#include "sound/sound_effects.h"
#include "ui/watchdog.h"

namespace quillow {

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

void frmMain::onCategoryMenuClick(CategoryId id)
{
    runCommand(&GameSession::onCategoryMenuClick, id);
}

void frmMain::tbToolBar_ButtonClick(const QString& key)
{
    runCommand(&GameSession::tbToolBar_ButtonClick, key.toStdString());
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

void frmMain::cmdExit_Click()
{
    runCommand([](GameSession& session) {
        // From the question to the program's end, a window that stops
        // answering (Qt's X11 code can wait for good with no spare file
        // descriptor) ends the program rather than leave it frozen.
        watchdog::watchAnswers("the window stopped answering at Exit");
        SessionUpdate update = session.cmdExit_Click();
        if (!update.quit)
            watchdog::stopWatching();
        return update;
    });
}

void frmMain::showUpdate(const SessionUpdate& update)
{
    // A screen reader takes the program's accessibility events one by one, in
    // order, and the message is what the player waits for: it goes out before
    // the board's changes, whose events (a new word's places, 26 letter
    // buttons enabled) would otherwise come first and hold it back. Only what
    // moves the keyboard focus comes before it: a screen reader presents the
    // newly focused control and would cut off a message told earlier.
    for (const GameChange& change : update.changes) {
        if (change.letterPressed >= 0)
            cmdletter.at(static_cast<std::size_t>(change.letterPressed))->setEnabled(false);
    }
    if (update.lettersEnabled && !*update.lettersEnabled)
        DisableCmdLetters();
    if (update.focusNewGame)
        cmdNewGame->setFocus();
    tellScreenReader(update);

    // A word laid sets every place anew, so the places are cleared only when
    // none is: cleared first, they would be hidden and shown again for
    // nothing, each change one more event for a screen reader.
    const bool wordLaid =
        std::any_of(update.changes.begin(), update.changes.end(), [](const GameChange& c) { return c.wordLaid; });
    if (update.placesCleared && !wordLaid)
        ClearlblArray();
    for (const GameChange& change : update.changes)
        applyChange(change);
    if (update.lettersEnabled && *update.lettersEnabled)
        EnableCmdLetters();
    if (update.wordIsShown)
        lblWordIs->setVisible(*update.wordIsShown);
    if (update.statusText)
        lblStatus->setText(QString::fromStdString(*update.statusText));
    if (update.placesSpelledOut > 0)
        ShowWord(update.placesSpelledOut);
    for (const auto& [panel, text] : update.panels)
        m_statusBar->setPanelText(static_cast<int>(panel), QString::fromStdString(text));
    if (update.categoryChecked)
        checkCategoryMenuItem(*update.categoryChecked);
    if (update.levelChecked)
        checkLevelMenuItems(*update.levelChecked);
    if (update.soundOn)
        checkSoundMenuItems(*update.soundOn);
    m_sounds->play(update.sound, update.soundPlay);
    // The flow has saved the settings by now.
    if (update.quit)
        close();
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
        for (const int place : change.placesShown)
            lblLetter.at(static_cast<std::size_t>(place))->show();
    }
    if (change.figurePartAdded >= 0)
        figurePart(change.figurePartAdded)->show();
}

void frmMain::checkSoundMenuItems(bool on)
{
    mnuSoundOn->setChecked(on);
    mnuSoundOff->setChecked(!on);
    m_sounds->setEnabled(on);
    if (on)
        warmUpSound();
}

void frmMain::warmUpSound()
{
    // Nothing of the sound side starts before the board's first paint.
    if (m_painted)
        m_sounds->warmUp();
}

}  // namespace quillow
