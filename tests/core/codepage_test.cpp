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
        EXPECT_EQ(upperCase1252(in), out) << int(in);
}

TEST(Codepage, UpperCaseOfATextTakesEachByteOnItsOwn)
{
    EXPECT_EQ(upperCase1252(std::string_view("cr\xE8me br\xFBl\xE9"
                                             "e \x9A\xFF-1")),
              "CR\xC8ME BR\xDBL\xC9"
              "E \x8A\x9F-1");
    EXPECT_EQ(upperCase1252(std::string_view("")), "");
    // A NUL byte inside the text is kept and does not end it.
    EXPECT_EQ(upperCase1252(std::string_view("a\0b", 3)), std::string("A\0B", 3));
}

// The word tool refuses words holding these bytes: the game would show a
// control character on the board.
TEST(Codepage, ControlBytesAreTheC0AndC1ControlsAndTheUndefinedBytes)
{
    const std::pair<unsigned char, bool> cases[] = {
        {0x00, true}, {0x09, true},  {0x1F, true},  {0x20, false}, {'A', false},  {0x7E, false},
        {0x7F, true}, {0x80, false}, {0x81, true},  {0x8A, false}, {0x8D, true},  {0x8F, true},
        {0x90, true}, {0x9D, true},  {0x9F, false}, {0xA0, false}, {0xE9, false}, {0xFF, false},
    };
    for (const auto& [byte, control] : cases)
        EXPECT_EQ(isControl1252(byte), control) << int(byte);
}

TEST(Codepage, RoundTripsThroughUtf8)
{
    const std::string bytes = "CR\xC8ME BR\xDBL\xC9\x80\x8A\x9F";
    const std::string utf8 = utf8From1252(bytes);
    EXPECT_EQ(utf8, "CR\u00C8ME BR\u00DBL\u00C9\u20AC\u0160\u0178");
    EXPECT_EQ(encode1252FromUtf8(utf8), bytes);
}

TEST(Codepage, RefusesWhatTheCodePageLacksOrBrokenUtf8)
{
    std::size_t bad = 99;
    EXPECT_EQ(encode1252FromUtf8("AB\u0394C", &bad), std::nullopt);  // Greek delta
    EXPECT_EQ(bad, 2u);
    EXPECT_EQ(encode1252FromUtf8("A\xC3"), std::nullopt);             // truncated sequence
    EXPECT_EQ(encode1252FromUtf8("\xC0\x80"), std::nullopt);          // overlong NUL
    EXPECT_EQ(encode1252FromUtf8("\xED\xA0\x80"), std::nullopt);      // surrogate
    EXPECT_EQ(encode1252FromUtf8("\xF0\x9F\x98\x80"), std::nullopt);  // emoji
}
