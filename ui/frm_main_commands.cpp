// The commands of the main window: what each control and menu item does.
#include "core/word_file.h"
#include "frm_main.h"
#include "settings/settings.h"
#include "sound/sound_effects.h"

namespace quillow {

bool frmMain::askStartNewGame()
{
    return m_services.notices.msgBox("Start New Game?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Quillow!") ==
           IDYES;
}

void frmMain::InitNewGame()
{
    const GameChange cleared = m_game.beginGame();
    ClearlblArray();
    applyChange(cleared);
    m_categories.FindCategoryFile(CurrentCategory);
    DisplayCategoryFile();
    m_game.startPlay();
    EnableCmdLetters();
    lblStatus->setText(QString());
    lblWordIs->hide();
    std::int32_t maxWords = m_game.state().MaxWords;
    m_wordFiles.FindMaxWords(m_categories.CategoryFileName, maxWords);
    m_game.takeWordCount(maxWords);
    m_game.drawWordNumber(m_services.random);
    // A word number past the end of the file keeps the word as it was.
    std::string word = m_game.state().CurrentWord;
    m_wordFiles.GetWordsFromFile(m_categories.CategoryFileName, m_game.state().WordNumberPicked, word);
    applyChange(m_game.layWord(word));
    m_noUsableCategory = false;
}

void frmMain::cmdNewGame_Click()
{
    // Without a usable category only one that has just passed its probe
    // (SelectNewCategory, which names it in PendingCategory) starts a game;
    // the current one failed its probe, and a game started on it would end
    // the program at the fetch. After a refused choice, CategoryFileValid is
    // true again but the current category is still the unusable one.
    if (!CategoryFileValid || (m_noUsableCategory && PendingCategory == CurrentCategory)) {
        m_services.notices.msgBox("Please select new category!", MB_OK);
        return;
    }
    if (!m_game.state().GameOver && !askStartNewGame()) {
        PendingCategory = CurrentCategory;
        SetCategoryMenuItems(PendingCategory);
        return;
    }
    CurrentCategory = PendingCategory;
    SetCategoryMenuItems(PendingCategory);
    InitNewGame();
}

void frmMain::cmdletter_Click(int index)
{
    applyChange(m_game.pressLetter(static_cast<std::int16_t>(index)));
}

void frmMain::applyChange(const GameChange& change)
{
    if (change.outcome == LetterOutcome::Ignored) {
        cmdNewGame->setFocus();
        return;
    }
    if (change.figureCleared)
        ClearFigure();
    if (change.wordLaid) {
        LoadlblLetter(change.placesShown);
    } else {
        for (const int place : change.placesShown)
            lblLetter[static_cast<std::size_t>(place)]->show();
        updatePlacesDescription();
    }
    if (change.letterPressed >= 0)
        cmdletter[static_cast<std::size_t>(change.letterPressed)]->setEnabled(false);
    if (change.figurePartAdded >= 0)
        figurePart(change.figurePartAdded)->show();
    const GameState& game = m_game.state();
    switch (change.outcome) {
    case LetterOutcome::Won:
        lblStatus->setText("You Win!");
        UpDateStatusBar(game.GamesPlayed, game.GamesWon);
        if (SoundSetting == 1)
            PlayWinSound();
        break;
    case LetterOutcome::Lost:
        lblWordIs->show();
        lblStatus->setText("You Lost!");
        ShowWord();
        UpDateStatusBar(game.GamesPlayed, game.GamesWon);
        if (SoundSetting == 1)
            PlayEndSound();
        break;
    case LetterOutcome::Wrong:
        if (SoundSetting == 1)
            PlayLostSound();
        break;
    case LetterOutcome::NoPress:
    case LetterOutcome::Right:
    case LetterOutcome::Ignored: break;
    }
    announceChange(change);
}

void frmMain::onCategoryMenuClick(CategoryId id)
{
    PreviousCategory = CurrentCategory;
    if (m_categories.refuseIfBad(id))
        return;
    PendingCategory = id;
    SelectNewCategory(PendingCategory);
}

void frmMain::tbToolBar_ButtonClick(const QString& key)
{
    for (const CategoryRow& row : kCategoryTable) {
        if (key == QLatin1String(row.name)) {
            onCategoryMenuClick(row.id);
            return;
        }
    }
}

void frmMain::SelectNewCategory(std::int16_t& mtmp)
{
    m_categories.FindCategoryFile(mtmp);
    CategoryFileValid = true;
    m_wordFiles.CheckCategoryFile(m_categories.CategoryFileName, CategoryFileValid);
    if (CategoryFileValid) {
        if (mtmp != CurrentCategory)
            cmdNewGame_Click();
        return;
    }
    CategoryFileValid = true;
    m_categories.SetCategoryFlagTrue(mtmp);
    mtmp = PreviousCategory;
    reportBadFile(m_services.notices, m_categories.CategoryFileName);
}

void frmMain::setLevel(bool advanced)
{
    if (m_game.state().AdvancedLevel == advanced)
        return;
    if (!m_game.state().GameOver && !askStartNewGame())
        return;
    m_statusBar->setPanelText(1, advanced ? "Advanced" : "Beginner");
    m_game.setAdvancedLevel(advanced);
    mnuBeginner->setChecked(!advanced);
    mnuAdvanced->setChecked(advanced);
    // Without a usable category the new level waits for the next game; the
    // board stays empty.
    if (!m_noUsableCategory)
        InitNewGame();
}

void frmMain::mnuBeginner_Click()
{
    setLevel(false);
}

void frmMain::mnuAdvanced_Click()
{
    setLevel(true);
}

void frmMain::cmdExit_Click()
{
    if (m_services.notices.msgBox("Quit Game?", MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2, "Quillow!") != IDYES)
        return;
    SaveSettings(*m_ini, CurrentCategory, SoundSetting);
    close();
}

void frmMain::mnuSoundOn_Click()
{
    SoundSetting = 1;
    SetSoundMenuItems(SoundSetting);
    m_sounds->warmUp();
}

void frmMain::mnuSoundOff_Click()
{
    SoundSetting = 0;
    SetSoundMenuItems(SoundSetting);
}

void frmMain::PlayLostSound()
{
    m_sounds->PlayLostSound();
}

void frmMain::PlayWinSound()
{
    m_sounds->PlayWinSound();
}

void frmMain::PlayEndSound()
{
    m_sounds->PlayEndSound();
}

void frmMain::soundFailed()
{
    SoundSetting = 0;
    SetSoundMenuItems(SoundSetting);
}

}  // namespace quillow
