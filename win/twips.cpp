/*
 * Converts lengths between twips and pixels, keeping fractions in twips and rounding pixels to
 * whole numbers.
 */
#include "twips.h"

#include <cmath>

namespace quillow::win {

int px(double twips, unsigned dpi)
{
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

RECT twipsRect(double left, double top, double width, double height, unsigned dpi)
{
    const int x = px(left, dpi);
    const int y = px(top, dpi);
    return RECT{x, y, x + px(width, dpi), y + px(height, dpi)};
}

double twipsOf(int pixels, unsigned dpi)
{
    return pixels * kTwipsPerInch / dpi;
}

int scaled(int pixelsAt96, unsigned dpi)
{
    // MulDiv rounds to the nearest instead of truncating: 55 at 120 dpi is 68.75, so 69.
    return MulDiv(pixelsAt96, static_cast<int>(dpi), static_cast<int>(kBaseDpi));
}

}  // namespace quillow::win
