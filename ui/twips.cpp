/*
 * Rounds twip geometry to whole logical pixels.
 */
#include "twips.h"

#include <cmath>

namespace quillow {

int px(double twips)
{
    // Halves round away from zero: 37.5 twips gives 3.
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace quillow
