/*
 * Turns a floating-point value into a string of decimal digits with an exponent, then shortens
 * that string by decimal rounding. FloatToDecimal builds the record and RoundDigits changes it in
 * place, clearing the sign when nothing but zero is left. Infinities and NaN carry their name
 * instead of digits and pass through rounding unchanged.
 */
#include "FloatDigits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qk::detail {

TFloatRec FloatToDecimal(long double v) {
  TFloatRec rec;
  if (!std::isfinite(v)) {
    rec.special = true;
    rec.negative = std::signbit(v) && !std::isnan(v);
    rec.digits = SpecialText(v);
    return rec;
  }
  rec.negative = std::signbit(v);
  if (v == 0) {
    rec.negative = false;
    return rec;
  }
  // "%.17Le" gives exactly 18 significant digits, correctly rounded.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  rec.digits = digits;
  // 1234.5 prints as 1.2345 with e+03; moving the point before the first digit makes the exponent
  // 4.
  rec.exponent = exp10 + 1;
  return rec;
}

void RoundDigits(TFloatRec& rec, int count) {
  if (rec.special || static_cast<int>(rec.digits.size()) <= count) return;
  // The value is under a tenth of the last kept place, so it rounds to zero.
  if (count < 0) {
    rec.digits.clear();
    rec.exponent = 0;
    rec.negative = false;
    return;
  }
  const bool up = rec.digits[count] >= '5';
  rec.digits.resize(count);
  if (up) {
    int i = count - 1;
    while (i >= 0 && rec.digits[i] == '9') rec.digits[i--] = '0';
    if (i >= 0) {
      ++rec.digits[i];
    } else {
      // The kept digits were all nines, or none was kept: 9.95 to two digits becomes 10, and 0.6
      // to zero digits becomes 1.
      rec.digits.insert(rec.digits.begin(), '1');
      ++rec.exponent;
    }
  }
  while (!rec.digits.empty() && rec.digits.back() == '0') rec.digits.pop_back();
  if (rec.digits.empty()) {
    rec.exponent = 0;
    rec.negative = false;
  }
}

std::string SpecialText(long double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

}  // namespace qk::detail
