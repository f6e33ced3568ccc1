#pragma once

#include "win/win_api.h"

namespace quillow::win {

// The main window's client area below the menu bar and its two bars, in
// twips; where the client area's top-left corner lies on the screen, in
// twips; and the window's styles: a fixed size, with neither minimise nor
// maximise. The start-up benchmark's floor window takes the same.
inline constexpr double kMainClientWidth = 8628;
inline constexpr double kMainClientHeight = 5736;
inline constexpr double kMainToolBarHeight = 732;
inline constexpr double kMainStatusBarHeight = 312;
inline constexpr double kMainClientLeft = 1788;
inline constexpr double kMainClientTop = 2160;
inline constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
inline constexpr DWORD kMainExStyle = 0;

}  // namespace quillow::win
