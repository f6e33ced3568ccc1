#include "settings/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

#include "core/rounding.h"

namespace quillow {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Walks a text, skipping spaces, tabs and line feeds wherever they stand.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    // The next character that is not skipped, or -1 at the end.
    int peek()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n'))
            ++m_pos;
        return m_pos < m_text.size() ? static_cast<unsigned char>(m_text[m_pos]) : -1;
    }

    void take() { ++m_pos; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

int digitValue(int c, int base)
{
    int value = -1;
    if (isDigit(c))
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < base ? value : -1;
}

double prefixedValue(Cursor& cursor)
{
    const int letter = cursor.peek();
    int base = 0;
    if (letter == 'H' || letter == 'h')
        base = 16;
    else if (letter == 'O' || letter == 'o')
        base = 8;
    else
        return 0;
    cursor.take();

    // Digits past 32 bits are still consumed, but the value stops growing
    // there, so the accumulator never overflows.
    std::uint64_t value = 0;
    bool tooBig = false;
    for (int digit; (digit = digitValue(cursor.peek(), base)) >= 0; cursor.take()) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFu) {
            tooBig = true;
            value = 0;
        }
    }
    if (tooBig)
        return kInfinity;
    if (value <= 0xFFFFu)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

double numberValue(std::string_view text)
{
    Cursor cursor(text);
    if (cursor.peek() == '&') {
        cursor.take();
        return prefixedValue(cursor);
    }

    // The number is copied without its blanks and handed to from_chars,
    // which does not depend on the locale (the window side sets one).
    std::string number;
    bool negative = false;
    if (cursor.peek() == '+' || cursor.peek() == '-') {
        negative = cursor.peek() == '-';
        cursor.take();
    }
    bool hasDigits = false;
    std::size_t integerDigits = 0;         // integer digits after leading zeros
    std::size_t leadingFractionZeros = 0;  // zeros between the point and the first other digit
    bool significant = false;
    for (; isDigit(cursor.peek()); cursor.take()) {
        hasDigits = true;
        significant = significant || cursor.peek() != '0';
        if (significant)
            ++integerDigits;
        number.push_back(static_cast<char>(cursor.peek()));
    }
    if (cursor.peek() == '.') {
        cursor.take();
        number.push_back('.');
        for (; isDigit(cursor.peek()); cursor.take()) {
            hasDigits = true;
            if (!significant && cursor.peek() == '0')
                ++leadingFractionZeros;
            significant = significant || cursor.peek() != '0';
            number.push_back(static_cast<char>(cursor.peek()));
        }
    }
    if (!hasDigits)
        return 0;

    // The exponent is capped far beyond the range of a double, so that its
    // accumulator cannot overflow however many digits follow.
    long exponent = 0;
    const int marker = cursor.peek();
    if (marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd') {
        cursor.take();
        bool negativeExponent = false;
        if (cursor.peek() == '+' || cursor.peek() == '-') {
            negativeExponent = cursor.peek() == '-';
            cursor.take();
        }
        for (; isDigit(cursor.peek()); cursor.take())
            exponent = std::min(exponent * 10 + (cursor.peek() - '0'), 1'000'000L);
        if (negativeExponent)
            exponent = -exponent;
    }
    number.append("e").append(std::to_string(exponent));

    double value = 0;
    const auto error = std::from_chars(number.data(), number.data() + number.size(), value).ec;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: the decimal order of magnitude
        // tells which.
        const auto capped = [](std::size_t count) {
            return static_cast<long>(std::min<std::size_t>(count, 1'000'000));
        };
        const long magnitude =
            integerDigits > 0 ? capped(integerDigits) + exponent : exponent - capped(leadingFractionZeros);
        value = magnitude > 0 ? kInfinity : 0.0;
    } else if (error != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

std::int16_t toInteger16(double value)
{
    const double nearest = roundHalfEven(value);
    if (std::isnan(nearest) || nearest > 32767.0)
        return 32767;
    if (nearest < -32768.0)
        return -32768;
    return static_cast<std::int16_t>(nearest);
}

std::int16_t parseNumberText(std::string_view text)
{
    return toInteger16(numberValue(text));
}

}  // namespace quillow
