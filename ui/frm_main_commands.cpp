// The commands of the main window: what each control and menu item does.
#include "core/word_file.h"
#include "frm_main.h"
#include "settings/settings.h"
#include "sound/sound_effects.h"

namespace quillow {

bool frmMain::askStartNewGame()
{
    return m_services.notices.MsgBox("Start New Game?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Quillow!") ==
           IDYES;
}

void frmMain::InitNewGame()
{
    m_game.GameDecided = false;
    ClearlblArray();
    ClearFigure();
    m_categories.FindCategoryFile(CurrentCategory);
    DisplayCategoryFile();
    m_game.GameOver = false;
    EnableCmdLetters();
    lblStatus->setText(QString());
    lblWordIs->hide();
    m_wordFiles.FindMaxWords(m_game.MaxWords);
    m_game.DrawWordNumber(m_services.random);
    m_wordFiles.GetWordsFromFile(m_game.WordNumberPicked, m_game.CurrentWord);
    m_game.LoadWord(m_game.CurrentWord);
    LoadlblLetter();
}

void frmMain::cmdNewGame_Click()
{
    if (!CategoryFileValid) {
        m_services.notices.MsgBox("Please select new category!", MB_OK);
        return;
    }
    if (!m_game.GameOver && !askStartNewGame()) {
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
    const LetterOutcome outcome = m_game.PressLetter(static_cast<std::int16_t>(index));
    if (outcome == LetterOutcome::Ignored) {
        cmdNewGame->setFocus();
        return;
    }
    cmdletter[static_cast<std::size_t>(index)]->setEnabled(false);
    switch (outcome) {
    case LetterOutcome::Won:
        lblStatus->setText("You Win!");
        UpDateStatusBar(m_game.GamesPlayed, m_game.GamesWon);
        if (SoundSetting == 1)
            PlayWinSound();
        break;
    case LetterOutcome::Lost:
        lblWordIs->show();
        lblStatus->setText("You Lost!");
        ShowWord();
        UpDateStatusBar(m_game.GamesPlayed, m_game.GamesWon);
        if (SoundSetting == 1)
            PlayEndSound();
        break;
    case LetterOutcome::Wrong:
        if (SoundSetting == 1)
            PlayLostSound();
        break;
    case LetterOutcome::Right:
    case LetterOutcome::Ignored: break;
    }
}

void frmMain::CategoryMenu_Click(CategoryId id)
{
    PreviousCategory = CurrentCategory;
    if (m_categories.RefuseIfBad(id))
        return;
    PendingCategory = id;
    SelectNewCategory(PendingCategory);
}

void frmMain::tbToolBar_ButtonClick(const QString& key)
{
    for (const CategoryRow& row : kCategoryTable) {
        if (key == QLatin1String(row.name)) {
            CategoryMenu_Click(row.id);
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
    m_services.notices.Beep();
    m_services.notices.MsgBox("File is missing or corrupted!", MB_OK | MB_ICONSTOP, m_categories.CategoryFileName);
}

void frmMain::setLevel(bool advanced)
{
    if (m_game.AdvancedLevel == advanced)
        return;
    if (!m_game.GameOver && !askStartNewGame())
        return;
    m_statusBar->setPanelText(1, advanced ? "Advanced" : "Beginner");
    m_game.AdvancedLevel = advanced;
    mnuBeginner->setChecked(!advanced);
    mnuAdvanced->setChecked(advanced);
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
    if (m_services.notices.MsgBox("Quit Game?", MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2, "Quillow!") != IDYES)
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
