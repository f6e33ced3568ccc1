#pragma once

#include <cstdint>
#include <string>

namespace quillow {

// The decimal digits of `value` after a sign position: a space for 0 and
// positive values, '-' for negative ones (" 3", " 0", "-1", " 32767"). This
// is how the status bar shows the counters and how settings values are
// written.
inline std::string numberText(std::int16_t value)
{
    std::string text = value < 0 ? std::string() : std::string(" ");
    text += std::to_string(value);
    return text;
}

}  // namespace quillow
