#include "geometry_text.h"

#include <array>
#include <charconv>

namespace quillow {

std::string geometryValueText(double twips)
{
    const auto value = static_cast<float>(twips);
    if (value == 0.0f)
        return "0";
    // to_chars ignores the locale, so the point stays a point; the general
    // format drops trailing zeros as the stored form wants.
    std::array<char, 32> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value), std::chars_format::general, 7);
    if (error != std::errc())
        return "0";
    std::string text(buffer.data(), end);
    // The exponent as the store has always written it: "E+07".
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

}  // namespace quillow
