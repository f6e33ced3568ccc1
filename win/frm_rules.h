#pragma once

#include <array>
#include <vector>

#include "win/win_api.h"

namespace quillow::win {

// The How To Play window, "Playing the game": eighteen lines printed in
// white "System" 9.6 bold on navy from the top-left corner at every paint,
// 7000 x 5000 twips frame included, centred on the screen each time it
// opens. It has no buttons and handles no keys; the close box, the system
// menu and Alt+F4 close it.
bool registerRulesClass(HINSTANCE instance);

// Shows How To Play modally over `owner` until it is closed or the owner
// unloads it (it is listed in `openWindows` while it is up).
void showRules(HWND owner, std::vector<HWND>& openWindows);

// The eighteen lines, the game's own wording, "If your right" included.
const std::array<const wchar_t*, 18>& rulesLines();

}  // namespace quillow::win
