// Text encoding at the file boundary.
//
// Inside the program text is UTF-8. Data, settings and preset files hold one byte per character
// in Windows-1252; convert when a file is read (Cp1252ToUtf8) and when it is written
// (Utf8ToCp1252). The five bytes that Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D) map to
// the C1 control characters of the same number, so every byte survives the round trip.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

std::string Cp1252ToUtf8(std::string_view bytes);

// Characters without a Windows-1252 byte, and bytes that are not valid UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF) and hold at least one non-ASCII character: a file in that form is read as UTF-8.
bool IsNonAsciiUtf8(std::string_view bytes);
// True when every character of the UTF-8 text has a Windows-1252 byte, so that Utf8ToCp1252
// loses nothing.
bool FitsCp1252(std::string_view text);

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

} // namespace tarvo
