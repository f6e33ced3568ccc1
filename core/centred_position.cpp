#include "centred_position.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/rounding.h"

namespace quillow {

namespace {

// A screen smaller than the window by more than the 32-bit range cannot occur
// in practice; clamping keeps the conversion defined if it ever does.
std::int32_t toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = roundHalfEven(value);
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

CentredPosition centredPosition(double screenWidth, double screenHeight, double windowWidth, double windowHeight)
{
    // Integer division in C++ already truncates toward zero.
    const std::int32_t dy = toInt32(screenHeight - windowHeight);
    const std::int32_t dx = toInt32(screenWidth - windowWidth);
    return {dx / 2, dy / 2};
}

}  // namespace quillow
