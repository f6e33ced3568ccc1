#include "rounding.h"

#include <cmath>

namespace quillow {

double roundHalfEven(double value)
{
    // std::round is not used: MinGW-w64's gives 1 for 0.49999999999999994,
    // the largest double below one half. The fraction value - floor(value)
    // is exact for every finite double, so the comparisons below are too.
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    double nearest = below + 1.0;
    if (fraction < 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) == 0.0))
        nearest = below;
    // -0.4 rounds to -0, as std::round gives it.
    return std::copysign(nearest, value);
}

}  // namespace quillow
