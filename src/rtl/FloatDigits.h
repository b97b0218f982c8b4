// Decimal digits of a floating-point value, rounded the class library's way:
// first to 18 significant digits, then to the wanted count with halves away
// from zero. Shared by Format and the float-to-text helpers.
#pragma once

#include <string>

namespace qk::detail {

struct TFloatRec {
  bool negative = false;
  bool special = false;  // infinity or not-a-number; text then holds its name
  // value = 0.digits * 10^exponent; digits holds no trailing zeros and is
  // empty for zero.
  std::string digits;
  int exponent = 0;
};

// The 18-digit decimal form of v.
TFloatRec FloatToDecimal(long double v);

// Rounds rec to keep `count` significant digits (count may be zero or
// negative, relative to the exponent, for fixed-point rounding).
void RoundDigits(TFloatRec& rec, int count);

// Text for an infinite or not-a-number value: "INF", "-INF", "NAN".
std::string SpecialText(long double v);

}  // namespace qk::detail
