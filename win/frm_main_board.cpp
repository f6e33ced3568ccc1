// The board: how the game state is shown on the main window.
#include "frm_main.h"
#include "win/control_ids.h"
#include "win/text.h"
#include "win/twips.h"

namespace quillow::win {

void frmMain::setPlace(HWND place, std::wstring& caption, const std::wstring& text, bool shown)
{
    caption = text;
    showPlace(place, caption, shown);
}

void frmMain::showPlace(HWND place, const std::wstring& caption, bool shown)
{
    // A hidden place has no text at all, so that neither a screen reader nor
    // any other program can read a letter the player has not been shown.
    if (!shown)
        ShowWindow(place, SW_HIDE);
    setLabelText(place, shown ? caption : std::wstring());
    if (shown)
        ShowWindow(place, SW_SHOWNA);
}

void frmMain::setLabelText(HWND label, const std::wstring& text)
{
    wchar_t current[128] = {};
    GetWindowTextW(label, current, 128);
    if (text != current)
        SetWindowTextW(label, text.c_str());
}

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
        const std::wstring text = inWord ? widen(laid.wordPlaces[i]) : std::wstring();
        setPlace(lblLetter[i], m_letterCaption[i], text, shown[i]);
        setPlace(lblAlpha[i], m_alphaCaption[i], text, false);
        m_drawn.underlines[i] = inWord && !shown[i];
    }
}

void frmMain::ClearlblArray()
{
    for (std::size_t i = 0; i < lblLetter.size(); ++i) {
        setPlace(lblLetter[i], m_letterCaption[i], L" ", false);
        setPlace(lblAlpha[i], m_alphaCaption[i], L" ", false);
        m_drawn.underlines[i] = false;
    }
}

void frmMain::ClearFigure()
{
    m_drawn.parts.fill(false);
}

void frmMain::ShowWord(int places)
{
    for (int i = 0; i < places && i < kPlaceCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        showPlace(lblAlpha[index], m_alphaCaption[index], true);
    }
}

void frmMain::EnableCmdLetters()
{
    for (HWND button : cmdletter)
        EnableWindow(button, TRUE);
}

void frmMain::DisableCmdLetters()
{
    // The keyboard leaves a letter about to be disabled for New Game.
    const HWND focus = GetFocus();
    for (HWND button : cmdletter) {
        if (button == focus)
            SetFocus(cmdNewGame);
        EnableWindow(button, FALSE);
    }
}

void frmMain::disableLetter(int index)
{
    HWND button = cmdletter.at(static_cast<std::size_t>(index));
    // The keyboard moves on to the next button, as it would from a button
    // that could no longer take it.
    if (GetFocus() == button) {
        HWND next = GetNextDlgTabItem(m_hwnd, button, FALSE);
        EnableWindow(button, FALSE);
        SetFocus(next && next != button ? next : cmdNewGame);
        return;
    }
    EnableWindow(button, FALSE);
}

void frmMain::checkCategoryMenuItem(CategoryId id)
{
    for (int i = 0; i < kCategoryCount; ++i)
        CheckMenuItem(m_menu, static_cast<UINT>(kMenuCategoryFirst + i),
                      MF_BYCOMMAND | (i + 1 == id ? MF_CHECKED : MF_UNCHECKED));
}

void frmMain::checkLevelMenuItems(Level level)
{
    CheckMenuItem(m_menu, kMenuBeginner, MF_BYCOMMAND | (level == Level::Beginner ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(m_menu, kMenuAdvanced, MF_BYCOMMAND | (level == Level::Advanced ? MF_CHECKED : MF_UNCHECKED));
}

void frmMain::checkSoundMenuItems(bool on)
{
    CheckMenuItem(m_menu, kMenuSoundOn, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(m_menu, kMenuSoundOff, MF_BYCOMMAND | (on ? MF_UNCHECKED : MF_CHECKED));
    m_sounds.setEnabled(on);
}

void frmMain::tellScreenReader(const SessionUpdate& update)
{
    // The message first: a screen reader takes the rows' changes after it.
    // The announcer holds it as a live region would; before the window
    // shows, it is kept there and told as the window shows.
    if (!update.announcement.empty()) {
        const std::wstring text = spokenText(update.announcement);
        SetWindowTextW(m_announcer, text.c_str());
        if (IsWindowVisible(m_hwnd))
            m_speaker->say(text);
    }
    if (update.reading) {
        const BoardReading& board = *update.reading;
        setLabelText(m_figure, spokenText(board.figureName));
        setLabelText(m_wordRow, spokenText(board.wordName));
        setLabelText(m_lowerRow, widen(board.lowerRow));
    }
}

void frmMain::redrawBoard()
{
    if (!m_hwnd)
        return;
    // The labels are transparent, so the board beneath them is drawn again
    // first, then each control over it.
    RECT client{};
    GetClientRect(m_hwnd, &client);
    RECT board{0, px(732, m_dpi), client.right, client.bottom - px(312, m_dpi)};
    RedrawWindow(m_hwnd, &board, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace quillow::win
