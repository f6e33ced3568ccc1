#pragma once

#include <QRect>

namespace quillow {

// Window geometry is given in twips, 1440 to the inch. At 96 logical dots
// per inch one logical pixel is 15 twips; Qt's device-pixel ratio scales
// logical pixels onto dense screens.
inline constexpr double kTwipsPerPixel = 15.0;

// The nearest logical pixel of a twip value.
int px(double twips);

// A rectangle given in twips as left, top, width and height.
QRect twipsRect(double left, double top, double width, double height);

// Twips of a logical pixel value.
inline double twips(double pixels)
{
    return pixels * kTwipsPerPixel;
}

}  // namespace quillow
