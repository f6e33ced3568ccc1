#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// numberText, the writing side of parseNumberText, lives in the core, which
// writes the counters with it.
#include "core/number_text.h"

namespace quillow {

// The leading number of `text`. Spaces, tabs and line feeds are skipped
// wherever they stand, even between digits (" 1 2" reads 12). A number is
// an optional sign, digits, an optional '.' with a fraction, and an
// optional exponent: 'E' or 'D' in either case, an optional sign, digits.
// It ends at the first character that cannot continue it; a text that
// begins with no number gives 0. "&H" and "&O" (either case) introduce a
// hexadecimal or an octal number, read as a 16-bit two's-complement value
// when it is at most FFFF ("&HFFFF" gives -1), as a 32-bit one when it is at
// most FFFFFFFF, and as +infinity beyond. Huge exponents give +-infinity or
// 0; any length of text is safe.
double numberValue(std::string_view text);

// The nearest integer of `value` by roundHalfEven (2.5 gives 2, 3.5 gives
// 4, -2.5 gives -2). A value whose nearest integer lies outside -32768..32767 (infinity included)
// saturates to -32768 or 32767, and so does NaN (to 32767): it never wraps
// round into a small number. Neither limit is a category (1 to 9) or means
// sound on (1), so an out-of-range setting can never read as a valid one.
std::int16_t toInteger16(double value);

// toInteger16(numberValue(text)): how a settings value is read.
std::int16_t parseNumberText(std::string_view text);

}  // namespace quillow
