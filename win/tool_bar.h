#pragma once

#include <string_view>

#include "win/win_api.h"

#include <commctrl.h>

namespace quillow::win {

// The toolbar of the nine category buttons (ToolbarWindow32): a separator,
// the buttons Animals .. Misc with their pictures, a separator. Each
// button's text is its key; it is not shown, and serves as its tooltip and
// its name for screen readers. A click sends the button's command ID
// (kToolButtonFirst + n - 1 for category n) to the parent as WM_COMMAND.
class ToolBar {
public:
    ~ToolBar();

    void create(HWND parent, int id);
    HWND hwnd() const { return m_hwnd; }

    // Puts the bar at `rect` of its parent with its pictures for `dpi`; the
    // two separators take what the nine buttons leave of the width.
    void place(const RECT& rect, unsigned dpi);

    // The key of the button that sends `command`, empty for any other
    // command.
    static std::string_view keyOf(int command);

private:
    HWND m_hwnd = nullptr;
    HIMAGELIST m_images = nullptr;
};

}  // namespace quillow::win
