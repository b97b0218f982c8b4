/*
 * Converts between numbers and text and handles ASCII case, blanks and quoting. The Try functions
 * do the parsing and report failure by returning false with the output untouched; StrToInt and
 * StrToFloat turn that into EConvertError, and StrToIntDef into a fallback. Float conversions use
 * the decimal separator from FormatSettings in both directions, so text written under one setting
 * may not read back under another.
 */
#include "quorvelkit/rtl/SysUtils.h"

#include <cmath>
#include <cstdlib>

#include "FloatDigits.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/FormatSettings.h"

namespace qk {

namespace {

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

std::string IntToHex(std::int64_t value, int digits) {
  std::uint64_t u = static_cast<std::uint64_t>(value);
  // Negative values that fit 32 bits show their 32-bit pattern: -1 gives FFFFFFFF, while
  // -2147483649 keeps its 64 bits and gives FFFFFFFF7FFFFFFF.
  if (value < 0 && value >= INT32_MIN) u = static_cast<std::uint32_t>(value);
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kHex[u & 15]);
    u >>= 4;
  } while (u != 0);
  if (digits > 64) digits = 64;
  // digits is a minimum: 255 gives FF with 1 and 00FF with 4.
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return s;
}

bool TryStrToInt(std::string_view s, int& value) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    int d = -1;
    const char c = Lower(s[i]);
    if (c >= '0' && c <= '9') d = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return false;
    v = v * base + d;
    // Checking after each digit keeps v at or below 2^32 before the next multiplication, so the
    // 64-bit arithmetic cannot overflow however long the text is.
    if (v > 0x100000000LL) return false;
  }
  if (negative) v = -v;
  // Hexadecimal texts may spell a negative number by its 32-bit pattern.
  if (base == 16 && !negative && v > INT32_MAX && v <= UINT32_MAX)
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  // By now $FFFFFFFF has become -1 and passes, but decimal 4294967295 is still too large and
  // fails.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view s) {
  int v = 0;
  if (!TryStrToInt(s, v))
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

int StrToIntDef(std::string_view s, int fallback) {
  int v = 0;
  return TryStrToInt(s, v) ? v : fallback;
}

std::string FloatToStr(long double value) {
  detail::TFloatRec r = detail::FloatToDecimal(value);
  if (r.special) return r.digits;
  detail::RoundDigits(r, 15);
  // Empty digits mean zero; returning here keeps a minus sign off it and r.digits[0] below valid.
  if (r.digits.empty()) return "0";
  const std::string& dec = FormatSettings().DecimalSeparator;
  std::string out = r.negative ? "-" : "";
  const int n = static_cast<int>(r.digits.size());
  // The digits stand behind an implied leading point, scaled by the power of ten in exponent.
  // Digits 125 give 12.5 at exponent 2, 0.000125 at -3 and, past the limit, 1.25E-5 at -4; hence
  // the exponent - 1.
  if (r.exponent > 15 || r.exponent < -3) {
    out += r.digits[0];
    if (n > 1) out += dec + r.digits.substr(1);
    return out + "E" + std::to_string(r.exponent - 1);
  }
  if (r.exponent <= 0) return out + "0" + dec + std::string(-r.exponent, '0') + r.digits;
  if (n <= r.exponent) return out + r.digits + std::string(r.exponent - n, '0');
  return out + r.digits.substr(0, r.exponent) + dec + r.digits.substr(r.exponent);
}

bool TryStrToFloat(std::string_view s, long double& value) {
  const std::string& dec = FormatSettings().DecimalSeparator;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::string norm;  // rewritten with "." for strtold
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') norm += s[i++], digits = true;
  // The separator is compared as a whole since it may be longer than one character. With "," the
  // text 1,5e3 becomes 1.5e3 for strtold.
  if (!dec.empty() && s.substr(i, dec.size()) == dec) {
    norm += '.';
    i += dec.size();
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') norm += s[i++], digits = true;
  }
  // One digit on either side of the separator is enough: with ".", both "5." and ".5" pass, but
  // "." alone does not.
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    norm += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
    bool expDigits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') norm += s[i++], expDigits = true;
    if (!expDigits) return false;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  if (i != s.size()) return false;
  const long double v = std::strtold(norm.c_str(), nullptr);
  // An exponent too large makes strtold return infinity, which is refused here.
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

long double StrToFloat(std::string_view s) {
  long double v = 0;
  if (!TryStrToFloat(s, v))
    throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) {
  return TrimLeft(TrimRight(s));
}

// The sign carries the order: "a" against "B" gives 97 - 98 = -1. When one text is a prefix of the
// other, the difference in length decides. Bytes outside ASCII are not folded and, compared as
// unsigned, come after the letters.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(Lower(a[i]));
    const auto cb = static_cast<unsigned char>(Lower(b[i]));
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(std::string_view a, std::string_view b) {
  return CompareText(a, b) == 0;
}

std::string QuotedStr(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    // An inner quote is doubled: It's becomes 'It''s'.
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

}  // namespace qk
