#pragma once

#include "win/win_api.h"

#include <commctrl.h>

namespace quillow::win {

// Light grey: the pictures' ground, drawn transparent.
inline constexpr COLORREF kMaskColour = RGB(192, 192, 192);

// The picture of resource `id`, made from the game's drawings at build
// time at 96 dots per inch and at twice that: the one that suits `dpi`,
// scaled to `size` (pixels at 96 dots per inch) at `dpi`. The caller owns
// it; null when the resource is missing.
HBITMAP loadPicture(HINSTANCE instance, int id, SIZE size, unsigned dpi);

// The pictures of resources first .. first + count - 1 in an image list
// that draws light grey transparent, each below `topMargin` transparent
// rows (pixels at 96 dots per inch). The caller owns it.
HIMAGELIST makeImageList(HINSTANCE instance, int first, int count, SIZE size, unsigned dpi, int topMargin = 0);

// The picture of resource `id` on a ground of `face`, its light grey
// replaced by the ground, for a button that shows a bitmap. The caller owns
// it.
HBITMAP pictureOnFace(HINSTANCE instance, int id, SIZE size, unsigned dpi, COLORREF face);

}  // namespace quillow::win
