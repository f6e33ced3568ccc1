#pragma once

#include <vector>

#include "win/win_api.h"

namespace quillow::win {

// Shows `window` modally over `owner`: the owner takes no input until the
// window has gone, however it went (closed by the player, or destroyed
// with the owner's other windows as the program unloads). The window is
// listed in `openWindows` while it is up. With `dialogKeys`, Enter, Esc and
// Tab act as in a dialog box. A WM_QUIT met on the way is passed on to the
// loop outside.
void runModal(HWND window, HWND owner, std::vector<HWND>& openWindows, bool dialogKeys);

// Moves a top-level window so that its frame is centred on the work area of
// its monitor, keeping its size (centredPosition's rule, in twips).
void centreOnScreen(HWND window, unsigned dpi);

}  // namespace quillow::win
