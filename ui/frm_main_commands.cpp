// The commands of the main window: each control's event goes to the game's
// flow, and the window shows what comes back. While a modal box is up no
// command of this window runs: an accessibility action reaches a control
// that the box blocks for keys and the mouse.
#include "frm_main.h"
#include "settings/number_text.h"
#include "sound/sound_effects.h"
#include "ui/watchdog.h"

namespace quillow {

void frmMain::cmdletter_Click(int index)
{
    if (blockedByModalBox())
        return;
    showUpdate(m_session.cmdletter_Click(index));
}

void frmMain::cmdNewGame_Click()
{
    if (blockedByModalBox())
        return;
    showUpdate(m_session.cmdNewGame_Click());
}

void frmMain::onCategoryMenuClick(CategoryId id)
{
    if (blockedByModalBox())
        return;
    showUpdate(m_session.onCategoryMenuClick(id));
}

void frmMain::tbToolBar_ButtonClick(const QString& key)
{
    if (blockedByModalBox())
        return;
    showUpdate(m_session.tbToolBar_ButtonClick(key.toStdString()));
}

void frmMain::onLevelMenuClick(Level level)
{
    if (blockedByModalBox())
        return;
    showUpdate(m_session.onLevelMenuClick(level));
}

void frmMain::mnuSoundOn_Click()
{
    if (blockedByModalBox())
        return;
    showUpdate(m_session.mnuSoundOn_Click());
}

void frmMain::mnuSoundOff_Click()
{
    if (blockedByModalBox())
        return;
    showUpdate(m_session.mnuSoundOff_Click());
}

void frmMain::cmdExit_Click()
{
    if (blockedByModalBox())
        return;
    // From the question to the program's end, a window that stops answering
    // (Qt's X11 code can wait for good with no spare file descriptor) ends
    // the program rather than leave it frozen.
    watchdog::watchAnswers("the window stopped answering at Exit");
    const SessionUpdate update = m_session.cmdExit_Click();
    if (!update.quit)
        watchdog::stopWatching();
    showUpdate(update);
}

void frmMain::showUpdate(const SessionUpdate& update)
{
    if (update.placesCleared)
        ClearlblArray();
    for (const GameChange& change : update.changes)
        applyChange(change);
    if (update.lettersEnabled) {
        if (*update.lettersEnabled)
            EnableCmdLetters();
        else
            DisableCmdLetters();
    }
    if (update.wordIsShown)
        lblWordIs->setVisible(*update.wordIsShown);
    if (update.statusText)
        lblStatus->setText(QString::fromStdString(*update.statusText));
    if (update.placesSpelledOut > 0)
        ShowWord(update.placesSpelledOut);
    for (const auto& [panel, text] : update.panels)
        m_statusBar->setPanelText(static_cast<int>(panel), QString::fromStdString(text));
    if (update.counters)
        UpDateStatusBar(update.counters->first, update.counters->second);
    if (update.categoryChecked)
        checkCategoryMenuItem(*update.categoryChecked);
    if (update.levelChecked)
        checkLevelMenuItems(*update.levelChecked);
    if (update.soundOn)
        checkSoundMenuItems(*update.soundOn);
    m_sounds->play(update.sound, update.soundPlay);
    // The focus first: a screen reader's presentation of the focused
    // control would otherwise cut the message off.
    if (update.focusNewGame)
        cmdNewGame->setFocus();
    tellScreenReader(update);
    // The flow has saved the settings by now.
    if (update.quit)
        close();
}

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
    if (change.letterPressed >= 0)
        cmdletter.at(static_cast<std::size_t>(change.letterPressed))->setEnabled(false);
    if (change.figurePartAdded >= 0)
        figurePart(change.figurePartAdded)->show();
}

void frmMain::UpDateStatusBar(std::int16_t Games, std::int16_t Hangs)
{
    // A count is written with its sign position: " 7", "-1".
    m_statusBar->setPanelText(static_cast<int>(StatusPanel::Games), QString::fromStdString(numberText(Games)));
    m_statusBar->setPanelText(static_cast<int>(StatusPanel::Wins), QString::fromStdString(numberText(Hangs)));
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
