// TqCalc: published properties, evaluation on assignment, the grammar
// (Udtryk, Led, Faktor, Tal, Parantes, FuncNr, NaesteTegn), the name table
// and the formatting of results.
#include "quorvelkit/pack/services/Calc.h"

#include <cmath>
#include <cstring>

#include "quorvelkit/pack/services/MathHelpers.h"
#include "quorvelkit/rtl/CodePage.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/Format.h"

namespace qk {

namespace {

constexpr std::size_t kMaxExpression = 254;
constexpr char kEndMarker = '\r';

constexpr const char* kResultNames[] = {"TqkOK",       "TqkNumberMissing", "TqkFunctionMissing",
                                        "TqkLeftPar",  "TqkRightPar",      "TqkDivZero",
                                        "TqkOverFlow", "TqkFormatError"};

// The name table, in its order: nine registers, two constants, then the
// functions that take an argument (from EXP on).
constexpr const char* kNames[] = {"A",      "B",    "C",     "D",      "F",       "G",    "H",
                                  "I",      "J",    "PI",    "E",      "EXP",     "SIN",  "COS",
                                  "ARCTAN", "ABS",  "FRAC",  "ARCSIN", "ARCCOS",  "LN",   "LOG",
                                  "SQR",    "SQRT", "ROUND", "TRUNC",  "CEILING", "FLOOR"};
enum NameIndex {
  kPi = 10,
  kE,
  kExp,
  kSin,
  kCos,
  kArcTan,
  kAbs,
  kFrac,
  kArcSin,
  kArcCos,
  kLn,
  kLog,
  kSqr,
  kSqrt,
  kRound,
  kTrunc,
  kCeiling,
  kFloor,
};

// A value outside 32-bit integers cannot be converted.
struct IntOverflow {};

long double ToInt32(long double v) {
  if (!(v >= -2147483648.0L && v <= 2147483647.0L)) throw IntOverflow{};
  return v;
}

// Nearest integer, an exact half to the even neighbour.
long double RoundHalfEven(long double x) {
  const long double f = std::floor(x);
  const long double d = x - f;
  if (d > 0.5L || (d == 0.5L && std::fmod(f, 2.0L) != 0)) return f + 1;
  return f;
}

}  // namespace

const TTypeInfo* TqCalcResultType() {
  static const TTypeInfo* type =
      EnumType("TqCalcResult", {"TqkOK", "TqkNumberMissing", "TqkFunctionMissing", "TqkLeftPar",
                                "TqkRightPar", "TqkDivZero", "TqkOverFlow", "TqkFormatError"});
  return type;
}

const char* CalcResultName(TqCalcResult code) {
  return code <= TqkFormatError ? kResultNames[code] : "?";
}

// ---- Component ----

TqCalc::TqCalc(TComponent* AOwner) : TComponent(AOwner) {
  m_text.reserve(kMaxExpression + 1);
  m_text = "0";
  m_text += kEndMarker;
}

void TqCalc::Publish(TPublisher<TqCalc>& p) {
  static const TTypeInfo* byteType = SubrangeType("Byte", 0, 255);
  p.Bool("PushResult", &TqCalc::PushResult, &TqCalc::SetPushResult, true);
  p.Enum("CalcResult", &TqCalc::CalcResult, &TqCalc::SetCalcResult, TqkOK, TqCalcResultType())
      .NoDefault();
  p.Integer("WhereIsLastError", &TqCalc::WhereIsLastError, &TqCalc::SetWhereIsLastError, 0,
            byteType)
      .NoDefault();
  p.String("CalcLine", &TqCalc::CalcLine, &TqCalc::SetCalcLine);
  p.String("FormatLine", &TqCalc::FormatLine, &TqCalc::SetFormatLine);
  p.String("Number", &TqCalc::Number, &TqCalc::SetNumber);
  static const char kLetters[] = "ABCDFGHIJ";
  for (int i = 1; i <= 9; ++i) {
    p.String(
        std::string("Register") + kLetters[i - 1],
        [i](const TqCalc& c) { return c.RegisterText(i); },
        [i](TqCalc& c, const std::string& v) { c.SetRegisterText(i, v); });
  }
  for (int i = 1; i <= 9; ++i) {
    p.Float(
        std::string("Register") + kLetters[i - 1] + "Num",
        [i](const TqCalc& c) { return c.RegisterNum(i); },
        [i](TqCalc& c, long double v) { c.SetRegisterNum(i, v); });
  }
  p.Float("NumberNum", &TqCalc::NumberNum, &TqCalc::SetNumberNum);
  p.Event("OnError", &TqCalc::OnError, "TCalcErrorEvent");
  p.Event("OnOK", &TqCalc::OnOK);
}

std::uint8_t TqCalc::WhereIsLastError() const {
  // A missing ")" after a full 254-character expression leaves the scan one
  // past the end marker, at 256, which a Byte cannot hold; it reads as 255.
  return static_cast<std::uint8_t>(m_pos > 255 ? 255 : m_pos);
}

std::string TqCalc::CalcLine() const {
  return Cp1252ToUtf8(std::string_view(m_text).substr(0, m_text.size() - 1));
}

void TqCalc::SetCalcLine(const std::string& value) {
  // 1. The first 254 characters, as Windows-1252, and the end marker.
  m_text.clear();
  if (value.empty()) {
    m_text = "0";
  } else {
    std::size_t pos = 0;
    while (pos < value.size() && m_text.size() < kMaxExpression) {
      const auto b = static_cast<unsigned char>(value[pos]);
      if (b < 0x80) {
        m_text += static_cast<char>(b);
        ++pos;
      } else {
        m_text += static_cast<char>(UnicodeToCp1252(DecodeUtf8(value, pos)));
      }
    }
  }
  m_text += kEndMarker;

  // 2. and 3.
  m_result = TqkOK;
  m_pos = 1;
  long double value3 = 0;
  try {
    value3 = Udtryk();
  } catch (const Abort&) {
    m_result = TqkOverFlow;
    value3 = 0;
  }

  // 4. Push, whatever the result code; 5. the result.
  if (m_pushResult) {
    for (int i = 8; i > 0; --i) m_registers[i] = m_registers[i - 1];
    m_registers[0] = value3;
  }
  m_number = value3;

  // 6. and 7.
  if (m_result != TqkOK) {
    if (OnError) FireEvent(this, OnError, this, CalcLine(), WhereIsLastError());
  } else {
    FireEvent(this, OnOK, this);
  }
}

std::string TqCalc::FormatValue(long double value) const {
  try {
    return Format(m_formatLine.empty() ? std::string_view("%e") : std::string_view(m_formatLine),
                  {value});
  } catch (const EConvertError&) {
    const TqCalcResult saved = m_result;
    m_result = TqkFormatError;
    const std::weak_ptr<void> alive = AliveToken();
    try {
      FireEvent(this, OnError, const_cast<TqCalc*>(this), m_formatLine, std::uint8_t{0});
    } catch (...) {
      if (!alive.expired()) m_result = saved;
      throw;
    }
    if (alive.expired()) return {};  // the handler freed the calculator
    m_result = saved;
    return {};
  }
}

// ---- Grammar ----

char TqCalc::Current() const {
  // The scan reaches at most one place past the end marker; the string's
  // terminating NUL stands there and matches nothing.
  const auto i = static_cast<std::size_t>(m_pos - 1);
  return i <= m_text.size() ? m_text[i] : '\0';
}

char TqCalc::NaesteTegn() {
  while (Current() == ' ') ++m_pos;
  return Current();
}

long double TqCalc::Udtryk() {
  long double sum = 0;
  if (NaesteTegn() != '-') sum = Led();
  for (char op = NaesteTegn(); (op == '+' || op == '-') && m_result == TqkOK; op = NaesteTegn()) {
    ++m_pos;
    const long double term = Led();
    sum = op == '+' ? sum + term : sum - term;
    if (!std::isfinite(sum)) throw Abort{};
  }
  return sum;
}

long double TqCalc::Led() {
  long double product = Faktor();
  for (char op = NaesteTegn(); (op == '*' || op == '/' || op == '^') && m_result == TqkOK;
       op = NaesteTegn()) {
    ++m_pos;
    const double f = Faktor();
    if (op == '*') {
      product *= f;
    } else if (op == '/') {
      // A zero divisor leaves the product as it is. When the factor itself
      // failed (and so read as 0) its code stands: a code once set is kept.
      if (f != 0)
        product /= f;
      else if (m_result == TqkOK)
        m_result = TqkDivZero;
    } else {
      product = Power(product, f);
    }
    if (!std::isfinite(product)) throw Abort{};
  }
  return product;
}

double TqCalc::Faktor() {
  long double v = 0;
  const char c = NaesteTegn();
  const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  if (up == '(') {
    v = Parantes();
  } else if (up >= 'A' && up <= 'Z') {
    // An unknown name has set TqkFunctionMissing and counts as 0.
    const int index = FuncNr();
    v = index == 0 ? 0 : NameValue(index);
  } else {
    v = Tal();
  }
  // Factors are held in double precision; one that does not fit is a fault.
  const double d = static_cast<double>(v);
  if (!std::isfinite(d)) throw Abort{};
  return d;
}

long double TqCalc::Tal() {
  long double value = 0;
  bool digits = false;
  for (char c = Current(); c >= '0' && c <= '9'; c = Current()) {
    value = value * 10 + (c - '0');
    digits = true;
    ++m_pos;
  }
  const char sep = Current();
  if (sep == '.' || sep == ',') {
    ++m_pos;
    long double w = 0.1L;
    for (char c = Current(); c >= '0' && c <= '9'; c = Current()) {
      value += (c - '0') * w;
      w /= 10;
      digits = true;
      ++m_pos;
    }
  }
  if (!digits) {
    m_result = TqkNumberMissing;
    return 0;
  }
  return value;
}

long double TqCalc::Parantes() {
  if (NaesteTegn() != '(') m_result = TqkLeftPar;
  ++m_pos;
  if (m_result != TqkOK) return 0;
  const long double v = Udtryk();
  if (m_result == TqkOK) {
    if (NaesteTegn() != ')') m_result = TqkRightPar;
    ++m_pos;
  }
  return v;
}

int TqCalc::FuncNr() {
  char name[8];
  int length = 0;
  for (char c = Current(); (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); c = Current()) {
    if (length < 7) name[length++] = (c >= 'a') ? static_cast<char>(c - 32) : c;
    ++m_pos;
  }
  name[length] = '\0';
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
    if (std::strcmp(name, kNames[i]) == 0) return i + 1;
  m_result = TqkFunctionMissing;
  return 0;
}

long double TqCalc::NameValue(int index) {
  if (index < kPi) return m_registers[index - 1];
  if (index == kPi) return 3.141592653589793L;
  if (index == kE) return std::exp(1.0L);
  // A function: its argument follows in parentheses, and it is applied even
  // when the parenthesis reported an error.
  const long double x = Parantes();
  switch (index) {
    case kExp: {
      const long double r = std::exp(x);
      if (!std::isfinite(r)) throw Abort{};
      return r;
    }
    case kSin:
      return std::sin(x);
    case kCos:
      return std::cos(x);
    case kArcTan:
      return std::atan(x);
    case kAbs:
      return std::fabs(x);
    case kFrac:
      return x - std::trunc(x);
    case kArcSin:
    case kArcCos:
      if (x > -1 && x < 1) return index == kArcSin ? ArcSin(x) : ArcCos(x);
      m_result = TqkDivZero;
      return 0;
    case kLn:
    case kLog:
      if (x > 0) return index == kLn ? std::log(x) : Log10(x);
      m_result = TqkDivZero;
      return 0;
    case kSqr:
      return x * x;
    default:
      break;
  }
  // These five catch their own faults: the factor becomes 0 with TqkOverFlow
  // and the evaluation runs on to the end of its loops.
  if (index == kSqrt && x < 0) {
    m_result = TqkDivZero;
    return 0;
  }
  try {
    switch (index) {
      case kSqrt:
        return std::sqrt(x);
      case kRound:
        return ToInt32(RoundHalfEven(x));
      case kTrunc:
        return ToInt32(std::trunc(x));
      case kCeiling: {
        const long double t = std::trunc(x);
        return ToInt32(x - t > 0 ? t + 1 : t);
      }
      default: {  // kFloor
        const long double t = x - std::trunc(x) < 0 ? std::trunc(x - 1) : std::trunc(x);
        return ToInt32(t);
      }
    }
  } catch (const IntOverflow&) {
    m_result = TqkOverFlow;
    return 0;
  }
}

}  // namespace qk
