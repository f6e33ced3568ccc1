#pragma once

#include <string>

namespace quillow {

// The stored text of a window geometry value in twips: the value as the
// window holds it (single precision), in its shortest decimal form with at
// most 7 significant digits, '-' when negative, no leading space, a point
// whatever the locale: 1788 gives "1788", 1788.5 gives "1788.5", -0 gives
// "0", 12345678 gives "1.234568E+07". The value must be finite.
std::string geometryValueText(double twips);

}  // namespace quillow
