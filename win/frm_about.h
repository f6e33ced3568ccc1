#pragma once

#include <vector>

#include "win/win_api.h"

namespace quillow::win {

// The About box: the program icon on light grey, the title "Quillow" in
// dark red Times New Roman, "Version 1.0.0" in dark blue, three engraved
// rules and OK, which is both the default and the cancel button (Enter and
// Esc press it). It is centred on the screen each time it opens.
bool registerAboutClass(HINSTANCE instance);

// Shows the About box modally over `owner` until it is closed or the owner
// unloads it (it is listed in `openWindows` while it is up).
void showAbout(HWND owner, std::vector<HWND>& openWindows);

}  // namespace quillow::win
