// Small string and number conversions with the class library's names and
// rules. Case conversions and comparisons are ASCII-only; separators come
// from FormatSettings().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qk {

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal with at least `digits` digits (two's complement for
// negative values, 32-bit when the value fits).
std::string IntToHex(std::int64_t value, int digits);

// Decimal or "$"-prefixed hexadecimal, optional sign and leading spaces,
// within 32 bits. StrToInt raises EConvertError "'s' is not a valid integer value".
bool TryStrToInt(std::string_view s, int& value);
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int fallback);

// Shortest text of up to 15 significant digits; scientific ("1E20", "1.5E-7")
// when the exponent is beyond 15 digits or below 0.0001.
std::string FloatToStr(long double value);
// Spaces, sign, digits with DecimalSeparator, optional exponent E[+-]digits,
// spaces. StrToFloat raises EConvertError "'s' is not a valid floating point value".
bool TryStrToFloat(std::string_view s, long double& value);
long double StrToFloat(std::string_view s);

std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Removes characters up to and including space (control characters too).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// <0, 0, >0 like strcmp, ignoring ASCII case.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// 'text' with inner quotes doubled.
std::string QuotedStr(std::string_view s);

}  // namespace qk
