/*
 * Tests that roundHalfEven gives the nearest whole double with ties to even, keeps infinities and
 * NaN, and ignores a changed rounding mode.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "core/rounding.h"

using namespace quillow;

namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbourAndOtherFractionsToTheNearest)
{
    // 0.49999999999999994 is the double just below one half: adding 0.5 and taking the floor would
    // give 1. EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of a zero result is not checked.
    const std::pair<double, double> cases[] = {
        {0.0, 0.0},
        {0.4, 0.0},
        {0.5, 0.0},
        {0.6, 1.0},
        {1.5, 2.0},
        {2.5, 2.0},
        {3.5, 4.0},
        {-0.5, -0.0},
        {-1.5, -2.0},
        {-2.5, -2.0},
        {-2.6, -3.0},
        {1000.5, 1000.0},
        {1001.5, 1002.0},
        {32767.5, 32768.0},
        {-32768.5, -32768.0},
        {0.49999999999999994, 0.0},
        {4503599627370497.0, 4503599627370497.0},  // above 2^52 every double is whole
    };
    for (const auto& [value, nearest] : cases)
        EXPECT_EQ(roundHalfEven(value), nearest) << value;
}

TEST(Rounding, KeepsInfinityAndNan)
{
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(roundHalfEven(infinity), infinity);
    EXPECT_EQ(roundHalfEven(-infinity), -infinity);
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));
}

// std::nearbyint would follow the rounding mode and take 2.5 up to 3 here.
TEST(Rounding, DoesNotFollowTheRoundingMode)
{
    // The mode is restored before the comparisons. Rounding upward would turn -3.5 into -3.
    const int saved = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    const double up = roundHalfEven(2.5);
    const double down = roundHalfEven(-3.5);
    std::fesetround(saved);
    EXPECT_EQ(up, 2.0);
    EXPECT_EQ(down, -4.0);
}

}  // namespace
