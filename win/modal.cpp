/*
 * Runs a nested message loop that makes one window modal over another, and centres windows on
 * their monitor. The loop lasts until the window is destroyed, by its own procedure or from
 * elsewhere, and then undoes what it set up: the list entry and the owner's disabled state.
 */
#include "modal.h"

#include <algorithm>

#include "core/centred_position.h"
#include "win/twips.h"

namespace quillow::win {

void runModal(HWND window, HWND owner, std::vector<HWND>& openWindows, bool dialogKeys)
{
    openWindows.push_back(window);
    EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    if (dialogKeys)
        SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
    MSG message{};
    bool quit = false;
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // Zero means WM_QUIT, while a negative result is an error, which ends the loop without
            // quitting the program.
            quit = got == 0;
            break;
        }
        if (dialogKeys && IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    openWindows.erase(std::remove(openWindows.begin(), openWindows.end(), window), openWindows.end());
    // The owner is enabled before a window still open is destroyed, so that activation can return
    // to it.
    if (IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    if (IsWindow(window))
        DestroyWindow(window);
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam));
}

void centreOnScreen(HWND window, unsigned dpi)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    RECT frame{};
    GetWindowRect(window, &frame);
    const CentredPosition at =
        centredPosition(twipsOf(area.right - area.left, dpi), twipsOf(area.bottom - area.top, dpi),
                        twipsOf(frame.right - frame.left, dpi), twipsOf(frame.bottom - frame.top, dpi));
    // The work area's corner is added because it need not lie at 0,0, as with a taskbar on the
    // left or a second monitor.
    SetWindowPos(window, nullptr, area.left + px(at.left, dpi), area.top + px(at.top, dpi), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quillow::win
