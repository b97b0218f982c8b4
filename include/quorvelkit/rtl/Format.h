// Format: the class library's string formatting, with a typed argument list
// in place of varargs, so a mismatch is a clear EConvertError rather than
// undefined behaviour.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qk {

// One argument of Format. Strings are held by view: the argument list lives
// only for the duration of the call.
struct TVarRec {
  enum class Kind { vtInteger, vtUnsigned, vtExtended, vtString, vtPointer, vtChar };

  TVarRec(int v) : kind(Kind::vtInteger), i(v) {}
  TVarRec(long v) : kind(Kind::vtInteger), i(v) {}
  TVarRec(long long v) : kind(Kind::vtInteger), i(v) {}
  TVarRec(unsigned v) : kind(Kind::vtUnsigned), u(v) {}
  TVarRec(unsigned long v) : kind(Kind::vtUnsigned), u(v) {}
  TVarRec(unsigned long long v) : kind(Kind::vtUnsigned), u(v) {}
  TVarRec(float v) : kind(Kind::vtExtended), e(v) {}
  TVarRec(double v) : kind(Kind::vtExtended), e(v) {}
  TVarRec(long double v) : kind(Kind::vtExtended), e(v) {}
  TVarRec(const char* v) : kind(Kind::vtString), s(v ? v : "") {}
  TVarRec(std::string_view v) : kind(Kind::vtString), s(v) {}
  TVarRec(const std::string& v) : kind(Kind::vtString), s(v) {}
  TVarRec(const void* v) : kind(Kind::vtPointer), p(v) {}
  TVarRec(char v) : kind(Kind::vtChar), c(static_cast<unsigned char>(v)) {}
  TVarRec(char32_t v) : kind(Kind::vtChar), c(v) {}
  TVarRec(bool) = delete;  // the class library has no Boolean conversion

  Kind kind;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  long double e = 0;
  std::string_view s;
  const void* p = nullptr;
  char32_t c = 0;
};

// Formats args by fmt: "%" [index ":"] ["-"] [width] ["." precision] type,
// where index, width and precision are digits or "*" (taken from the next
// integer argument), and "%%" is a percent sign. Types:
//   d  signed integer; precision = minimum digits (zero-padded)
//   u  unsigned integer (a negative integer reads as its two's complement)
//   x  upper-case hexadecimal; precision = minimum digits
//   e  scientific: precision significant digits (default 15), one before the
//      separator, "E", sign, at least three exponent digits
//   f  fixed: precision decimals (default 2)
//   g  general: the shorter of fixed and scientific for precision significant
//      digits (default 15), trailing zeros dropped
//   n  as f with thousand separators
//   m  money, by the currency settings (precision default CurrencyDecimals)
//   p  pointer as upper-case hexadecimal, two digits per byte
//   s  string or character; precision = maximum characters
// Float digits are first rounded to 18 significant digits, then to the
// requested count with halves away from zero, as the class library does;
// infinities and not-a-number print as "INF", "-INF" and "NAN".
// Width and precision are limited to 65535. Raises EConvertError when the
// format is malformed, an argument is missing or has the wrong type.
std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args);

}  // namespace qk
