#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillow {

// Word text is kept as bytes of the Windows-1252 code page, one byte a
// character. These helpers convert it for display and for the word tool.

// The Windows-1252 upper case of one byte: a-z, the accented small letters
// (0xE0..0xFE but 0xF7), and the pairs 0x9A/0x8A, 0x9C/0x8C, 0x9E/0x8E,
// 0xFF/0x9F. Every other byte is returned unchanged.
unsigned char upperCase1252(unsigned char c);

// `bytes` with every byte upper-cased as above.
std::string upperCase1252(std::string_view bytes);

// True for a Windows-1252 byte that stands for a control character: codes
// below 32, 127, and the five bytes the code page leaves undefined, which
// map to C1 controls.
bool isControl1252(unsigned char c);

// The Unicode code point of a Windows-1252 byte. The five bytes the code
// page leaves undefined map to the C1 control of the same value.
char32_t codePointOf1252(unsigned char c);

// The UTF-8 form of Windows-1252 text.
std::string utf8From1252(std::string_view bytes);

// The Windows-1252 form of UTF-8 text, or nullopt when the text is not
// valid UTF-8 or holds a character the code page lacks. On failure
// `badIndex`, when given, receives the index (in characters) of the first
// character that could not be encoded.
std::optional<std::string> encode1252FromUtf8(std::string_view utf8, std::size_t* badIndex = nullptr);

}  // namespace quillow
