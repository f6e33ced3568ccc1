/*
 * Converts text between Windows-1252 bytes and UTF-8, and upper-cases it byte by byte. Both
 * directions pass through a Unicode code point and share kHighControls, which is read by index
 * when decoding and searched when encoding. Only encoding can refuse its input, since each byte
 * has a code point but not each code point has a byte.
 */
#include "codepage.h"

#include <array>

namespace quillow {

namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the most it writes, which is enough because the largest code point in the table
// is 0x2122. The euro sign, 0x20AC, takes the last branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at `pos`; returns false on a malformed,
// overlong or surrogate sequence.
bool nextCodePoint(std::string_view s, std::size_t& pos, char32_t& cp)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    // The smallest value that needs a sequence of this length, so that an overlong form is caught
    // below: C1 81 decodes to 0x41, which is under 0x80, and is rejected.
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // Keeps the reads of the loop below inside the view when the text is cut off in the middle of
    // a character.
    if (pos + static_cast<std::size_t>(extra) >= s.size())
        return false;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    // pos moves only on success, past the lead byte and its extra bytes.
    pos += static_cast<std::size_t>(extra) + 1;
    return true;
}

std::optional<unsigned char> byteFor(char32_t cp)
{
    // Code points 0x80 to 0x9F are left to the search: 0x81 is found at index 1 and gives byte
    // 0x81, while 0x80 is not in the table and has no byte.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

}  // namespace

unsigned char upperCase1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // 0xF7 is the division sign; subtracting 0x20 would turn it into 0xD7, the multiplication
    // sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

std::string upperCase1252(std::string_view bytes)
{
    std::string upper(bytes);
    for (char& c : upper)
        c = static_cast<char>(upperCase1252(static_cast<unsigned char>(c)));
    return upper;
}

bool isControl1252(unsigned char c)
{
    // Tests the code point and not the byte: 0x80 maps to 0x20AC and is no control, while 0x81
    // maps to itself and is one.
    const char32_t cp = codePointOf1252(c);
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

char32_t codePointOf1252(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F)
        return kHighControls[c - 0x80];
    return c;
}

std::string utf8From1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes)
        appendUtf8(out, codePointOf1252(static_cast<unsigned char>(ch)));
    return out;
}

std::optional<std::string> encode1252FromUtf8(std::string_view utf8, std::size_t* badIndex)
{
    std::string out;
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        std::optional<unsigned char> b;
        // b stays empty both for a malformed sequence and for a character without a byte, so the
        // two are reported alike.
        if (nextCodePoint(utf8, pos, cp))
            b = byteFor(cp);
        if (!b) {
            if (badIndex)
                *badIndex = index;
            return std::nullopt;
        }
        out += static_cast<char>(*b);
        // Counts characters, not bytes: after one two-byte letter, a bad character has index 1
        // although it starts at byte 2.
        ++index;
    }
    return out;
}

}  // namespace quillow
