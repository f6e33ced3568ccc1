// Reads arbitrary text as a settings number and compares the result with a
// slow reference that decides on the decimal digits themselves; then checks
// that the text written for the result reads back as the same number.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "settings/number_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace quillow::fuzzing {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int digitValue(char c, int base)
{
    int value = 99;
    if (isDigit(c))
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

std::int16_t saturate(long long value)
{
    return static_cast<std::int16_t>(std::clamp<long long>(value, INT16_MIN, INT16_MAX));
}

// "&H" and "&O" numbers: up to FFFF a 16-bit two's-complement value, up to
// FFFFFFFF a 32-bit one, beyond that +infinity (so the largest setting).
std::int16_t referencePrefixed(std::string_view rest, int base)
{
    unsigned long long value = 0;
    for (const char c : rest) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFull)
            return INT16_MAX;
    }
    if (value <= 0xFFFFull)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return saturate(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// `a` - `b` for digit strings of fractions (0.a - 0.b) of the same length,
// where a >= b.
std::string subtractFraction(std::string a, const std::string& b)
{
    int borrow = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        int d = (a[i] - '0') - (b[i] - '0') - borrow;
        borrow = d < 0;
        a[i] = static_cast<char>('0' + (d + 10) % 10);
    }
    return a;
}

// The digits after the point of 2^-m, which has exactly m of them
// (2^-m = 5^m / 10^m).
std::string fractionOfPowerOfHalf(int m)
{
    std::string digits = "1";  // 5^m, most significant digit first
    for (int i = 0; i < m; ++i) {
        int carry = 0;
        for (std::size_t j = digits.size(); j-- > 0;) {
            const int d = (digits[j] - '0') * 5 + carry;
            digits[j] = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        if (carry)
            digits.insert(digits.begin(), static_cast<char>('0' + carry));
    }
    return std::string(static_cast<std::size_t>(m) - digits.size(), '0') + digits;
}

// Whether a magnitude with integer part `whole` and fraction digits
// `fraction` (not a plain one half) becomes exactly whole + 0.5 as a
// double: that happens within half a unit in the last place of it. The
// reader's contract goes through a double, so such a text reads as a half.
bool roundsToHalfAsDouble(long long whole, const std::string& fraction)
{
    int exponentOfHalf = -1;  // whole + 0.5 lies in [2^k, 2^(k+1))
    for (long long w = whole; w > 0; w >>= 1)
        ++exponentOfHalf;
    const int m = 53 - exponentOfHalf;  // half an ulp is 2^-m
    const std::string halfUlp = fractionOfPowerOfHalf(m);

    const std::size_t width = std::max(fraction.size(), halfUlp.size());
    std::string f = fraction;
    f.resize(width, '0');
    std::string half = "5";
    half.resize(width, '0');
    const std::string distance = f > half ? subtractFraction(f, half) : subtractFraction(half, f);
    std::string limit = halfUlp;
    limit.resize(width, '0');
    return distance <= limit;
}

// The settings reader from its rules, with exact decimal arithmetic: blanks,
// tabs and line feeds dropped everywhere; a sign, digits, a fraction and an
// exponent (E or D); the nearest integer with halves to the even neighbour,
// saturating at the 16-bit limits.
std::int16_t referenceNumber(std::string_view text)
{
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s.push_back(c);
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return referencePrefixed(std::string_view(s).substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o')
            return referencePrefixed(std::string_view(s).substr(2), 8);
        return 0;
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::string digits;  // integer and fraction digits: the value is digits * 10^scale
    long long scale = 0;
    bool any = false;
    for (; i < s.size() && isDigit(s[i]); ++i, any = true)
        digits.push_back(s[i]);
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigit(s[i]); ++i, any = true, --scale)
            digits.push_back(s[i]);
    if (!any)
        return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            negativeExponent = s[j++] == '-';
        long long exponent = 0;
        for (; j < s.size() && isDigit(s[j]); ++j)
            exponent = std::min(exponent * 10 + (s[j] - '0'), 1'000'000'000LL);
        scale += negativeExponent ? -exponent : exponent;
    }

    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty())
        return 0;
    // Digits before the point; every magnitude of 10^6 or more saturates,
    // every one below 0.1 is 0.
    const long long before = static_cast<long long>(digits.size()) + scale;
    if (before > 6)
        return negative ? INT16_MIN : INT16_MAX;
    if (before < 0)
        return 0;
    long long whole = 0;
    for (long long k = 0; k < before; ++k)
        whole = whole * 10 + (k < static_cast<long long>(digits.size()) ? digits[k] - '0' : 0);
    std::string fraction = before < static_cast<long long>(digits.size()) ? digits.substr(before) : "";
    fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));

    long long nearest = whole;
    if (!fraction.empty()) {
        const bool exactHalf = fraction == "5" || roundsToHalfAsDouble(whole, fraction);
        if (exactHalf)
            nearest = whole % 2 == 0 ? whole : whole + 1;
        else if (fraction > "5")
            nearest = whole + 1;
    }
    return saturate(negative ? -nearest : nearest);
}

// The nearest integer of a double from the rules: halves to even, NaN and
// everything from 32767.5 up to 32767, everything below -32768.5 to -32768.
std::int16_t referenceToInteger16(double value)
{
    if (std::isnan(value))
        return INT16_MAX;
    const double nearest = std::nearbyint(value);  // the default mode rounds halves to even
    if (nearest > INT16_MAX)
        return INT16_MAX;
    if (nearest < INT16_MIN)
        return INT16_MIN;
    return static_cast<std::int16_t>(nearest);
}

}  // namespace
}  // namespace quillow::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillow;
    using namespace quillow::fuzzing;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::int16_t read = parseNumberText(text);
    if (read != referenceNumber(text)) {
        std::fprintf(stderr, "read %d, reference %d\n", read, referenceNumber(text));
        check(false, "the number reader agrees with the reference");
    }

    const std::string written = numberText(read);
    check(written == (read < 0 ? "" : " ") + std::to_string(read), "a number is written after its sign position");
    check(parseNumberText(written) == read, "a written number reads back as itself");

    // The same bytes as a double, for the rounding alone: NaNs, infinities,
    // halves and values near the limits.
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        check(toInteger16(value) == referenceToInteger16(value), "the nearest 16-bit integer of a double");
    }
    return 0;
}
