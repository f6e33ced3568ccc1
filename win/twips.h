#pragma once

#include "win/win_api.h"

namespace quillow::win {

// Window geometry is given in twips, 1440 to the inch: 15 twips make one
// pixel at 96 dots per inch, 10 at 144.
inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr unsigned kBaseDpi = 96;

// The nearest pixel of a twip value at `dpi` dots per inch.
int px(double twips, unsigned dpi);

// A rectangle given in twips as left, top, width and height, each rounded to
// its nearest pixel on its own (so neighbours keep their given spacing).
RECT twipsRect(double left, double top, double width, double height, unsigned dpi);

// Twips of a pixel value at `dpi`.
double twipsOf(int pixels, unsigned dpi);

// A length given in pixels at 96 dots per inch (a line's width, a picture's
// size), at `dpi`.
int scaled(int pixelsAt96, unsigned dpi);

}  // namespace quillow::win
