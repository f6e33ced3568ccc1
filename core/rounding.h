#pragma once

namespace quillow {

// The nearest whole number of `value`, a fraction of exactly one half going
// to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The result
// does not depend on the floating-point rounding mode in force. Infinities
// and NaN are returned as they are.
double roundHalfEven(double value);

}  // namespace quillow
