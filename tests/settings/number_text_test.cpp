/*
 * Checks three conversions separately: text to a 16-bit integer, double to a 16-bit integer, and
 * integer back to text. Two tests run tables of inputs, and the last one feeds the writer's output
 * to the parser for the whole 16-bit range. They share no state, so rows can be added in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "settings/number_text.h"

using namespace quillow;
using namespace std::string_literals;

namespace {

struct ParseCase {
    std::string text;
    std::int16_t expected;
};

// Texts a settings file cannot carry (line feeds, any length) or that probe
// the edges of the reading; the common values are read through a settings
// file in settings_test.cpp.
TEST(NumberTextTest, parsesLeadingNumberIntoSixteenBits)
{
    // Long enough to overflow a double if the digits were summed before the exponent applied. With
    // E-99999 the 100000 nines come to 9.99..., which rounds to 10.
    const std::string manyDigits(100000, '9');
    // Prefixed numbers up to FFFF wrap as 16 bits (&H8000 is -32768), longer ones as 32 bits:
    // &HFFFF8000 is -32768 too, while &H10000 is 65536 and saturates.
    const ParseCase cases[] = {
        {"", 0},
        {"+7", 7},
        {"- 7", -7},
        {"1\n2\t3", 123},
        {"--5", 0},
        {".5", 0},
        {"1.5", 2},
        {"-0.6", -1},
        {"5.e1", 50},
        {"1.2.3", 1},
        {"1E", 1},
        {"1E+2", 100},
        {"1e-1", 0},
        {"1e2.5", 100},
        {"2.5E0", 2},
        {"25D-1", 2},
        {"32767.4", 32767},
        {"32767.5", 32767},
        {"-32768.5", -32768},
        {"-32768.6", -32768},
        {"1E999999999999999999999999", 32767},
        {"-1E400", -32768},
        {"1E-99999999999999999999", 0},
        {manyDigits, 32767},
        {"-" + manyDigits + "E-99999", -10},
        {"0." + std::string(100000, '0') + "1E100002", 10},
        {"&H", 0},
        {"&", 0},
        {"&X10", 0},
        {"-&H10", 0},
        {"&h7fff", 32767},
        {"&H8000", -32768},
        {"&H0FFFF", -1},
        {"&H10000", 32767},
        {"&HFFFF8000", -32768},
        {"&HFFFFFFFF", -1},
        {"&H100000000", 32767},
        {"&H" + std::string(1000, 'F'), 32767},
        {"&o177777", -1},
        {"&O200000", 32767},
        {"&O78", 7},
        {"\0"
         "5"s,
         0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumberText(c.text), c.expected) << "text: \"" << c.text.substr(0, 40) << "\"";
}

TEST(NumberTextTest, roundsHalvesToEvenAndSaturatesOutOfRange)
{
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. NaN has no sign to choose a
    // limit by and is expected at the upper one.
    const struct {
        double value;
        std::int16_t expected;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {-0.5, 0},
        {2.4999, 2},
        {2.5001, 3},
        {65536.0, 32767},
        {-65537.0, -32768},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
        {std::nan(""), 32767},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toInteger16(c.value), c.expected) << "value: " << c.value;
}

TEST(NumberTextTest, writesSignPositionAndReadsItsOwnTextBack)
{
    EXPECT_EQ(numberText(3), " 3");
    EXPECT_EQ(numberText(0), " 0");
    EXPECT_EQ(numberText(-1), "-1");
    EXPECT_EQ(numberText(-32768), "-32768");
    EXPECT_EQ(numberText(32767), " 32767");
    // The counter is an int because a 16-bit one could not pass 32767 to end the loop.
    for (int value = -32768; value <= 32767; ++value) {
        const auto number = static_cast<std::int16_t>(value);
        ASSERT_EQ(parseNumberText(numberText(number)), number);
    }
}

}  // namespace
