#include "rounding.h"

#include <cmath>

namespace quillow {

double roundHalfEven(double value)
{
    // std::round takes halves away from zero; for an exact half, halving
    // first and doubling after lands on the even neighbour.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

}  // namespace quillow
