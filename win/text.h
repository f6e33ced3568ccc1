#pragma once

#include <string>
#include <string_view>

#include "core/phrase.h"

namespace quillow::win {

// UTF-8 (the core's texts) to UTF-16 (the system's) and back. Invalid
// sequences become U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// A phrase as a screen reader is told it. The window speaks English: the
// translations are Qt's files, which the Linux window reads.
std::wstring spokenText(const Phrase& phrase);

}  // namespace quillow::win
