// The board: how the game state is shown on the main window.
#include "frm_main.h"
#include "ui/translation.h"

namespace quillow {

void frmMain::LoadlblLetter(const GameChange& laid)
{
    std::array<bool, kPlaceCount> shown{};
    for (const int place : laid.placesShown)
        shown.at(static_cast<std::size_t>(place)) = true;
    // Each place goes straight to its new state: a place hidden and shown
    // again, or given a text twice, sends a screen reader events that it
    // takes one by one before the new game's message.
    for (std::size_t i = 0; i < lblLetter.size(); ++i) {
        const bool inWord = i < laid.wordPlaces.size();
        const QString text = inWord ? QString::fromStdString(laid.wordPlaces[i]) : QString();
        lblLetter[i]->setText(text);
        lblAlpha[i]->setText(text);
        lblLetter[i]->setVisible(shown[i]);
        lblAlpha[i]->hide();
        WLine[i]->setVisible(inWord && !shown[i]);
    }
}

void frmMain::ClearlblArray()
{
    for (std::size_t i = 0; i < lblLetter.size(); ++i) {
        lblLetter[i]->setText(" ");
        lblAlpha[i]->setText(" ");
        lblLetter[i]->hide();
        lblAlpha[i]->hide();
        WLine[i]->hide();
    }
}

void frmMain::ClearFigure()
{
    for (ShapeWidget* part : m_figure)
        part->hide();
}

void frmMain::ShowWord(int places)
{
    for (int i = 0; i < places && i < kPlaceCount; ++i)
        lblAlpha.at(static_cast<std::size_t>(i))->show();
}

void frmMain::EnableCmdLetters()
{
    for (QPushButton* button : cmdletter)
        button->setEnabled(true);
}

void frmMain::DisableCmdLetters()
{
    for (QPushButton* button : cmdletter)
        button->setEnabled(false);
}

void frmMain::checkCategoryMenuItem(CategoryId id)
{
    for (std::size_t i = 0; i < mnuCategory.size(); ++i)
        mnuCategory[i]->setChecked(static_cast<int>(i) + 1 == id);
}

void frmMain::checkLevelMenuItems(Level level)
{
    for (const LevelRow& row : kLevelTable)
        mnuLevel[static_cast<std::size_t>(row.level)]->setChecked(row.level == level);
}

void frmMain::tellScreenReader(const SessionUpdate& update)
{
    // The message first: a screen reader takes the rows' changes after it.
    if (!update.announcement.empty())
        announcer->say(spokenText(update.announcement));
    if (update.reading) {
        const BoardReading& board = *update.reading;
        updateAccessibleName(figureArea, spokenText(board.figureName));
        updateAccessibleDescription(figureArea, spokenText(board.figureState));
        updateAccessibleName(lblLetterRow, spokenText(board.wordName));
        updateAccessibleDescription(lblLetterRow, QString::fromStdString(board.wordShown));
        updateAccessibleName(lblAlphaRow, QString::fromStdString(board.lowerRow));
    }
}

}  // namespace quillow
