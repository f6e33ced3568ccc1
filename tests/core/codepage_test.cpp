#include <gtest/gtest.h>

#include "core/codepage.h"

using namespace quillow;

TEST(Codepage, UpperCaseFollowsTheCodePagesLetterPairs)
{
    const std::pair<unsigned char, unsigned char> cases[] = {
        {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {' ', ' '},   {'-', '-'}, {0xE9, 0xC9},  // é
        {0xF7, 0xF7},                                                          // division sign has no capital
        {0xDF, 0xDF},                                                          // sharp s stays
        {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0xB5, 0xB5},  // micro sign stays
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(UpperCase1252(in), out) << int(in);
}

TEST(Codepage, RoundTripsThroughUtf8)
{
    const std::string bytes = "CR\xC8ME BR\xDBL\xC9\x80\x8A\x9F";
    const std::string utf8 = Utf8From1252(bytes);
    EXPECT_EQ(utf8, "CR\u00C8ME BR\u00DBL\u00C9\u20AC\u0160\u0178");
    EXPECT_EQ(Encode1252FromUtf8(utf8), bytes);
}

TEST(Codepage, RefusesWhatTheCodePageLacksOrBrokenUtf8)
{
    std::size_t bad = 99;
    EXPECT_EQ(Encode1252FromUtf8("AB\u0394C", &bad), std::nullopt);  // Greek delta
    EXPECT_EQ(bad, 2u);
    EXPECT_EQ(Encode1252FromUtf8("A\xC3"), std::nullopt);             // truncated sequence
    EXPECT_EQ(Encode1252FromUtf8("\xC0\x80"), std::nullopt);          // overlong NUL
    EXPECT_EQ(Encode1252FromUtf8("\xED\xA0\x80"), std::nullopt);      // surrogate
    EXPECT_EQ(Encode1252FromUtf8("\xF0\x9F\x98\x80"), std::nullopt);  // emoji
}
