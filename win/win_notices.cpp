#include "win_notices.h"

#include "win/text.h"

namespace quillow::win {

int WinNotices::msgBox(const std::string& text, int style, const std::optional<std::string>& title)
{
    const HWND owner = m_owner && IsWindowVisible(m_owner) ? m_owner : nullptr;
    // Without an owner the box still keeps every window of the program from
    // input while it is up.
    const UINT modality = owner ? MB_APPLMODAL : MB_TASKMODAL;
    const int answer = MessageBoxW(owner, widen(text).c_str(), widen(title.value_or(kAppTitle)).c_str(),
                                   static_cast<UINT>(style) | modality);
    // The system's answers are the values the notices promise.
    if (style & MB_YESNO)
        return answer == IDYES ? IDYES : IDNO;
    return IDOK;
}

void WinNotices::beep()
{
    MessageBeep(MB_OK);
}

void WinNotices::endProgram()
{
    ExitProcess(1);
}

}  // namespace quillow::win
