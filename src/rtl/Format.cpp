// Format: parsing of the format specifiers, then one converter per type.
// Sections: settings, float texts, integer texts, the specifier loop.
#include "quorvelkit/rtl/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "FloatDigits.h"
#include "quorvelkit/rtl/CodePage.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/FormatSettings.h"

namespace qk {

TFormatSettings& FormatSettings() {
  // Built on first use, so other static initialisers may call it. The reference is to the one
  // shared object: a change shows in the next call that reads a setting.
  static TFormatSettings settings;
  return settings;
}

namespace {

constexpr int kMaxWidth = 65535;
constexpr int kMaxDigits = 18;

using detail::TFloatRec;

// ---- Float texts ----

// Digit i of the rounded digit string, '0' past its end.
char DigitAt(const TFloatRec& r, int i) {
  return (i >= 0 && i < static_cast<int>(r.digits.size())) ? r.digits[i] : '0';
}

std::string ExponentText(int exp, int minDigits, bool alwaysSign) {
  std::string s = std::to_string(exp < 0 ? -exp : exp);
  if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
  if (exp < 0) return "-" + s;
  return alwaysSign ? "+" + s : s;
}

// Scientific text of an already rounded record with `precision` digits.
std::string ScientificText(const TFloatRec& r, int precision, bool trimZeros, bool alwaysSign) {
  const std::string& dec = FormatSettings().DecimalSeparator;
  std::string s(1, DigitAt(r, 0));
  int frac = precision - 1;
  if (trimZeros) frac = std::max(0, static_cast<int>(r.digits.size()) - 1);
  if (frac > 0) {
    s += dec;
    for (int i = 1; i <= frac; ++i) s += DigitAt(r, i);
  }
  // The record holds 0.digits while the text shows one digit before the separator, hence one less;
  // 1234.5 has exponent 4 and prints E+003.
  const int exp = r.digits.empty() ? 0 : r.exponent - 1;
  return s + "E" + ExponentText(exp, 3, alwaysSign);
}

// Integer part of a fixed text, with optional thousand separators.
std::string IntegerDigits(const TFloatRec& r, bool thousands) {
  std::string s;
  const int n = std::max(r.exponent, 0);
  for (int i = 0; i < n; ++i) {
    if (thousands && i > 0 && (n - i) % 3 == 0) s += FormatSettings().ThousandSeparator;
    s += DigitAt(r, i);
  }
  return s.empty() ? "0" : s;
}

std::string FixedText(const TFloatRec& r, int decimals, bool thousands) {
  std::string s = IntegerDigits(r, thousands);
  if (decimals > 0) {
    s += FormatSettings().DecimalSeparator;
    // For values below 0.1 the index starts negative and DigitAt supplies the zeros: 0.05 has
    // exponent -1, giving 0 and then 5.
    for (int i = 0; i < decimals; ++i) s += DigitAt(r, r.exponent + i);
  }
  return s;
}

// Unsigned text of v for type e, f, g, n or m, and whether it is negative.
std::string FloatBody(long double v, char type, int precision, bool& negative) {
  TFloatRec r = detail::FloatToDecimal(v);
  negative = r.negative;
  if (r.special) {
    // The text for minus infinity has its own sign; reporting it as negative would add a second
    // one.
    negative = false;
    return r.digits;
  }
  switch (type) {
    case 'e': {
      const int p = std::clamp(precision < 0 ? 15 : precision, 1, kMaxDigits);
      detail::RoundDigits(r, p);
      negative = r.negative;
      return ScientificText(r, p, false, true);
    }
    case 'g': {
      const int p = std::clamp(precision < 0 ? 15 : precision, 1, kMaxDigits);
      detail::RoundDigits(r, p);
      negative = r.negative;
      if (r.digits.empty()) return "0";
      // Fixed notation holds while the integer part fits in p digits and at most three zeros
      // follow the point: 0.0001 has exponent -3 and stays fixed, 0.00001 becomes 1E-005.
      if (r.exponent > p || r.exponent < -3) return ScientificText(r, p, true, true);
      const int decimals = std::max(0, static_cast<int>(r.digits.size()) - r.exponent);
      return FixedText(r, decimals, false);
    }
    default: {  // f, n, m
      const int d = std::clamp(precision, 0, kMaxDigits);
      // More integer digits than the 18 a value holds: scientific instead.
      if (r.exponent > kMaxDigits) return ScientificText(r, kMaxDigits, false, true);
      // Digits before the point plus decimals: 1234.567 with d = 2 keeps 6 digits, 1234.57. For
      // values below 1 the count can fall to zero or less, which RoundDigits handles.
      detail::RoundDigits(r, r.exponent + d);
      // Read again after rounding, which can leave zero: -0.004 to two decimals is 0.00 without a
      // sign.
      negative = r.negative;
      return FixedText(r, d, type != 'f');
    }
  }
}

// body comes without a sign; the layout chosen here places it. Codes not listed use the default
// layout.
std::string CurrencyText(const std::string& body, bool negative) {
  const TFormatSettings& fs = FormatSettings();
  const std::string& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1:
        return body + c;
      case 2:
        return c + " " + body;
      case 3:
        return body + " " + c;
      default:
        return c + body;
    }
  }
  switch (fs.NegCurrFormat) {
    case 1:
      return "-" + c + body;
    case 2:
      return c + "-" + body;
    case 3:
      return c + body + "-";
    case 4:
      return "(" + body + c + ")";
    case 5:
      return "-" + body + c;
    case 6:
      return body + "-" + c;
    case 7:
      return body + c + "-";
    case 8:
      return "-" + body + " " + c;
    case 9:
      return "-" + c + " " + body;
    case 10:
      return body + " " + c + "-";
    case 11:
      return c + " " + body + "-";
    case 12:
      return c + " -" + body;
    case 13:
      return body + "- " + c;
    case 14:
      return "(" + c + " " + body + ")";
    case 15:
      return "(" + body + " " + c + ")";
    default:
      return "(" + c + body + ")";
  }
}

// ---- Integer texts ----

std::string PadDigits(std::string digits, int precision) {
  // A precision of -1 adds nothing. The sign is put on afterwards, so -42 with precision 5 gives
  // -00042.
  if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
  return digits;
}

std::string Hex(std::uint64_t v) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kHex[v & 15]);
    v >>= 4;
  } while (v != 0);
  return s;
}

// A negative signed argument read as unsigned: 32-bit two's complement when
// the value fits in 32 bits (the class library's Integer), else 64-bit.
std::uint64_t AsUnsigned(std::int64_t v) {
  // -1 gives 4294967295, or FFFFFFFF in hexadecimal; anything below INT32_MIN takes the 64-bit
  // form.
  if (v >= INT32_MIN && v < 0) return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
  return static_cast<std::uint64_t>(v);
}

// ---- The specifier loop ----

class Formatter {
 public:
  // Only views the format and the arguments, so both must outlive it; m_args points into the array
  // behind the caller's initializer list, which lasts for that call to Format.
  Formatter(std::string_view fmt, std::initializer_list<TVarRec> args)
      : m_fmt(fmt), m_args(args.begin()), m_count(static_cast<int>(args.size())) {}

  // Copies literal text up to each percent sign, then lets Directive handle the specifier and
  // return where to go on. The result is moved out at the end, so an object serves for one run.
  std::string Run() {
    std::size_t i = 0;
    while (i < m_fmt.size()) {
      const std::size_t pct = m_fmt.find('%', i);
      if (pct == std::string_view::npos) {
        m_out.append(m_fmt.substr(i));
        break;
      }
      m_out.append(m_fmt.substr(i, pct - i));
      i = Directive(pct + 1);
    }
    return std::move(m_out);
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + std::string(m_fmt) +
                        "' invalid or incompatible with argument");
  }

  const TVarRec& NextArg() {
    // m_next may have been set to any index by a specifier such as %7:d, so the check is made
    // here, at the point of use.
    if (m_next >= m_count)
      throw EConvertError("No argument for format '" + std::string(m_fmt) + "'");
    return m_args[m_next++];
  }

  // Digits or "*" at position i; nullopt when neither is there. Only "*" can
  // give a negative value.
  std::optional<int> Number(std::size_t& i) {
    if (i < m_fmt.size() && m_fmt[i] == '*') {
      ++i;
      const TVarRec& a = NextArg();
      if (a.kind == TVarRec::Kind::vtInteger && a.i >= -kMaxWidth && a.i <= kMaxWidth)
        return static_cast<int>(a.i);
      if (a.kind == TVarRec::Kind::vtUnsigned && a.u <= kMaxWidth) return static_cast<int>(a.u);
      Invalid();
    }
    if (i >= m_fmt.size() || m_fmt[i] < '0' || m_fmt[i] > '9') return std::nullopt;
    int n = 0;
    while (i < m_fmt.size() && m_fmt[i] >= '0' && m_fmt[i] <= '9') {
      n = n * 10 + (m_fmt[i++] - '0');
      // Tested after each digit, so n cannot overflow however long the number is.
      if (n > kMaxWidth) Invalid();
    }
    return n;
  }

  // Parses one specifier whose "%" precedes position i; returns the position after it.
  std::size_t Directive(std::size_t i) {
    if (i < m_fmt.size() && m_fmt[i] == '%') {
      m_out += '%';
      return i + 1;
    }
    std::optional<int> n = Number(i);
    if (i < m_fmt.size() && m_fmt[i] == ':') {
      if (!n || *n < 0) Invalid();
      // Later specifiers go on from here: %1:s %s uses arguments 1 and 2, and %0:s can use the
      // first one again.
      m_next = *n;
      ++i;
      n.reset();
    }
    bool left = false;
    // Once a number was read as the width, a minus sign is no longer allowed, and %10-s ends in
    // Invalid.
    if (!n && i < m_fmt.size() && m_fmt[i] == '-') {
      left = true;
      ++i;
    }
    // Stars take arguments in reading order: %*.*f uses the width, the precision, then the value.
    int width = n ? *n : Number(i).value_or(0);
    if (width < 0) {  // a negative "*" width justifies to the left
      left = true;
      width = -width;
    }
    int precision = -1;
    if (i < m_fmt.size() && m_fmt[i] == '.') {
      ++i;
      // A lone point means precision 0, while a negative star falls back to -1, the mark for none
      // given.
      precision = std::max(-1, Number(i).value_or(0));
    }
    if (i >= m_fmt.size()) Invalid();
    const char c = m_fmt[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) Invalid();
    // Setting bit 0x20 lowers an ASCII letter, so %D and %d are alike; the letter test above makes
    // this valid.
    std::string text = Convert(static_cast<char>(c | 0x20), precision);
    // Width counts code points, not bytes, so accented text is padded like plain text.
    const int length = CountCharacters(text);
    if (width > length) {
      const std::string pad(width - length, ' ');
      text = left ? text + pad : pad + text;
    }
    m_out += text;
    return i + 1;
  }

  std::string Convert(char type, int precision) {
    using K = TVarRec::Kind;
    switch (type) {
      case 'd': {
        const TVarRec& a = NextArg();
        if (a.kind == K::vtInteger) {
          // Negating as unsigned keeps the lowest 64-bit value defined: its magnitude
          // 9223372036854775808 does not fit the signed type.
          const std::uint64_t mag =
              a.i < 0 ? 0 - static_cast<std::uint64_t>(a.i) : static_cast<std::uint64_t>(a.i);
          return (a.i < 0 ? "-" : "") + PadDigits(std::to_string(mag), precision);
        }
        if (a.kind == K::vtUnsigned) return PadDigits(std::to_string(a.u), precision);
        Invalid();
      }
      case 'u': {
        const TVarRec& a = NextArg();
        if (a.kind == K::vtInteger) return PadDigits(std::to_string(AsUnsigned(a.i)), precision);
        if (a.kind == K::vtUnsigned) return PadDigits(std::to_string(a.u), precision);
        Invalid();
      }
      case 'x': {
        const TVarRec& a = NextArg();
        if (a.kind == K::vtInteger) return PadDigits(Hex(AsUnsigned(a.i)), precision);
        if (a.kind == K::vtUnsigned) return PadDigits(Hex(a.u), precision);
        Invalid();
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        const TVarRec& a = NextArg();
        if (a.kind != K::vtExtended) Invalid();
        // Defaults are set here because FloatBody would clamp -1 to no decimals for these types; e
        // and g get their default of 15 digits there.
        if (type == 'm' && precision < 0) precision = FormatSettings().CurrencyDecimals;
        if ((type == 'f' || type == 'n') && precision < 0) precision = 2;
        bool negative = false;
        const std::string body = FloatBody(a.e, type, precision, negative);
        // Infinity and NaN skip the currency layout and come out as bare names.
        if (type == 'm' && std::isfinite(a.e)) return CurrencyText(body, negative);
        return negative ? "-" + body : body;
      }
      case 'p': {
        const TVarRec& a = NextArg();
        if (a.kind != K::vtPointer) Invalid();
        // Two digits per byte, so 16 on a 64-bit platform; a given precision is ignored.
        return PadDigits(Hex(reinterpret_cast<std::uintptr_t>(a.p)), sizeof(void*) * 2);
      }
      case 's': {
        const TVarRec& a = NextArg();
        std::string s;
        if (a.kind == K::vtString) {
          s = a.s;
        } else if (a.kind == K::vtChar) {
          AppendUtf8(s, a.c);
        } else {
          Invalid();
        }
        if (precision >= 0) s = CutCharacters(s, precision);
        return s;
      }
      default:
        Invalid();
    }
  }

  static int CountCharacters(const std::string& s) {
    int n = 0;
    // The loop ends because DecodeUtf8 moves pos on every call; where it meets malformed input, it
    // steps over one byte, and that byte counts as one character.
    for (std::size_t pos = 0; pos < s.size(); ++n) DecodeUtf8(s, pos);
    return n;
  }

  // The first n code points of s, never splitting a UTF-8 sequence.
  static std::string CutCharacters(const std::string& s, int n) {
    std::size_t pos = 0;
    for (int k = 0; k < n && pos < s.size(); ++k) DecodeUtf8(s, pos);
    return s.substr(0, pos);
  }

  std::string_view m_fmt;
  const TVarRec* m_args;
  int m_count;
  int m_next = 0;
  std::string m_out;
};

}  // namespace

std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args) {
  return Formatter(fmt, args).Run();
}

}  // namespace qk
