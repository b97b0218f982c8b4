// UTF-8 text and the Windows-1252 code page.
// Strings are UTF-8 everywhere; components that work on character codes
// 32 to 255 (glyph tables, accelerators, the calculator's letters) convert
// through Windows-1252 with these helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qk {

// The code point of one Windows-1252 byte. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of
// the same number, as the platform's own conversion does, so that every
// byte survives a round trip.
char32_t Cp1252ToUnicode(std::uint8_t code);

// The Windows-1252 byte for a code point, or '?' when the code page has none.
std::uint8_t UnicodeToCp1252(char32_t cp);

// Decodes the code point that starts at text[pos] and advances pos past it.
// A malformed or truncated sequence yields U+FFFD and advances one byte, so
// a loop over any input always terminates.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends cp as UTF-8; code points beyond U+10FFFF or surrogates become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Whole-string conversions. Utf8ToCp1252 turns every code point without a
// Windows-1252 byte (and every malformed sequence) into '?'.
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace qk
