// Scanner and formatter of the text form syntax.
#include "FormText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/rtl/CodePage.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::formtext {

namespace {

// Identifiers are plain ASCII whatever the locale: bytes of 128 and up never match. The '\0' that
// Peek returns at the end of the text fails this test and the digit tests below, which is what
// stops the loops that call Peek without checking AtEnd.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The value 0 to 15, or -1 for any other character, so one call both tests and converts.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

TScanner::TScanner(std::string_view text) : m_text(text) {
  // A UTF-8 byte order mark is skipped, and moving m_lineStart with it keeps the first visible
  // character at column 1.
  if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = m_lineStart = 3;
}

void TScanner::ErrorAt(int line, int column, const std::string& what) {
  throw EReadError("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                   what);
}

// Uses the current position, so a method that has already read ahead must first set m_pos back to
// the place the message should name.
void TScanner::Error(const std::string& what) const { ErrorAt(Line(), Column(), what); }

void TScanner::Expected(const std::string& what) const {
  Error("expected " + what + ", found " + Current());
}

// Identifier characters are gathered into a word of at most 32 bytes; anything else is shown as
// one byte. A control or non-ASCII byte is given by number, so a tab becomes "character #9".
std::string TScanner::Current() const {
  if (AtEnd()) return "end of file";
  char c = m_text[m_pos];
  std::size_t n = 1;
  if (IsIdentChar(c)) {
    while (m_pos + n < m_text.size() && n < 32 && IsIdentChar(m_text[m_pos + n])) ++n;
  }
  std::string token(m_text.substr(m_pos, n));
  if (n == 1 && (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)) {
    return "character #" + std::to_string(static_cast<unsigned char>(c));
  }
  return "'" + token + "'";
}

// Line counting moves forward only here. Code that steps over a '\n' in any other way would leave
// every later line and column wrong. A '\r' counts as a blank, so CRLF ends one line, not two.
void TScanner::SkipSpace() {
  while (m_pos < m_text.size()) {
    char c = m_text[m_pos];
    if (c == '\n') {
      ++m_line;
      m_lineStart = ++m_pos;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++m_pos;
    } else {
      break;
    }
  }
}

bool TScanner::PeekIdent() const { return !AtEnd() && IsIdentStart(m_text[m_pos]); }

// The result is a view into the scanned text, not a copy, so it is valid only as long as that text
// is. Leading space is skipped first, which puts a failure message on the offending token.
std::string_view TScanner::ReadIdent(const char* what) {
  SkipSpace();
  if (!PeekIdent()) Expected(what);
  std::size_t start = m_pos;
  while (m_pos < m_text.size() && IsIdentChar(m_text[m_pos])) ++m_pos;
  return m_text.substr(start, m_pos - start);
}

// Only the text is folded to lower case, so keyword must be passed in lower case. On a mismatch
// the keyword is not consumed, but the space before it stays skipped.
bool TScanner::TryKeyword(std::string_view keyword) {
  SkipSpace();
  if (m_text.size() - m_pos < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    char c = m_text[m_pos + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != keyword[i]) return false;
  }
  std::size_t after = m_pos + keyword.size();
  // The match must end at a word boundary: "end" is found in "end;" but not in "endpoint".
  if (after < m_text.size() && IsIdentChar(m_text[after])) return false;
  m_pos = after;
  return true;
}

// Skips no space: with a blank at the current position the result is empty even if a word follows.
std::string_view TScanner::PeekWord() const {
  std::size_t end = m_pos;
  if (end < m_text.size() && IsIdentStart(m_text[end])) {
    while (end < m_text.size() && IsIdentChar(m_text[end])) ++end;
  }
  return m_text.substr(m_pos, end - m_pos);
}

bool TScanner::AtKeyword(std::string_view keyword) {
  std::size_t save = m_pos;
  bool found = TryKeyword(keyword);
  m_pos = save;
  return found;
}

void TScanner::Expect(char c, const char* what) {
  SkipSpace();
  if (Peek() != c) Expected(what);
  ++m_pos;
}

// The first character after the space selects the kind, and the scanner is left just behind the
// value. Line and Column are stored before anything is consumed, because the list and binary
// branches report a missing bracket at the place where it was opened. Only lists recurse.
TFormValue TScanner::ReadValue(int depth) {
  SkipSpace();
  TFormValue v;
  v.Line = Line();
  v.Column = Column();
  char c = Peek();
  if (IsDigit(c) || c == '-' || c == '+' || c == '$') {
    // A sign followed by a letter or '_' makes an identifier that keeps its sign, so -INF arrives
    // as vaIdent with the text "-INF". The name itself is not checked here.
    if ((c == '-' || c == '+') && m_pos + 1 < m_text.size() && IsIdentStart(m_text[m_pos + 1])) {
      // -INF, the one signed identifier the writer emits.
      ++m_pos;
      std::string_view id = ReadIdent("a number");
      v.Kind = TValueKind::vaIdent;
      v.Text = std::string(1, c) + std::string(id);
      return v;
    }
    ReadNumber(v);
  } else if (c == '\'' || c == '#') {
    ReadString(v);
  } else if (IsIdentStart(c)) {
    v.Kind = TValueKind::vaIdent;
    // A dot is taken only when an identifier can start behind it, so "Form2." ends before the dot.
    std::size_t start = m_pos;
    // Identifiers may be dotted (Form2.Button1).
    while (m_pos < m_text.size() &&
           (IsIdentChar(m_text[m_pos]) ||
            (m_text[m_pos] == '.' && m_pos + 1 < m_text.size() && IsIdentStart(m_text[m_pos + 1])))) {
      ++m_pos;
    }
    v.Text = std::string(m_text.substr(start, m_pos - start));
  } else if (c == '[') {
    ++m_pos;
    v.Kind = TValueKind::vaSet;
    SkipSpace();
    // "[]" is an empty set. After a comma the loop always demands another name, so "[a,]" is an
    // error.
    if (Peek() != ']') {
      for (;;) {
        TFormValue item;
        item.Line = Line();
        item.Column = Column();
        item.Kind = TValueKind::vaIdent;
        item.Text = std::string(ReadIdent("a set element name"));
        v.Items.push_back(std::move(item));
        SkipSpace();
        if (Peek() == ',') {
          ++m_pos;
          continue;
        }
        break;
      }
    }
    Expect(']', "',' or ']' in a set");
  } else if (c == '(') {
    // Checked before the recursive call, so hostile or broken nesting ends in a read error rather
    // than exhausting the call stack. A list met at depth kMaxFormDepth - 1 is the deepest one
    // accepted.
    if (depth + 1 > kMaxFormDepth) Error("values nested deeper than " + std::to_string(kMaxFormDepth));
    ++m_pos;
    v.Kind = TValueKind::vaList;
    for (;;) {
      SkipSpace();
      if (Peek() == ')') break;
      // List items are separated by space alone, so "(1 2)" has two items. The end of the text is
      // caught here, before ReadValue would report it as a missing value, so that the message can
      // name the opening line.
      if (AtEnd()) Expected("')' to close the list opened at line " + std::to_string(v.Line));
      v.Items.push_back(ReadValue(depth + 1));
    }
    ++m_pos;
  } else if (c == '{') {
    ReadBinary(v);
  } else {
    Expected("a value");
  }
  return v;
}

// Expects to stand on a sign, '$' or digit. Hexadecimal digits are accumulated by hand; decimal
// text is only measured here and then converted by from_chars, which ignores the locale.
void TScanner::ReadNumber(TFormValue& v) {
  std::size_t start = m_pos;
  bool negative = false;
  if (Peek() == '-' || Peek() == '+') {
    negative = Peek() == '-';
    ++m_pos;
  }
  if (Peek() == '$') {
    ++m_pos;
    std::uint64_t value = 0;
    int digits = 0;
    while (!AtEnd() && HexDigit(Peek()) >= 0) {
      // Tested before multiplying: a value above 2^60 - 1 would lose its top bits when shifted by
      // one more digit.
      if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) Error("number out of range");
      value = value * 16 + static_cast<unsigned>(HexDigit(Peek()));
      ++m_pos;
      ++digits;
    }
    if (digits == 0) Expected("a hexadecimal digit");
    // The digits are a magnitude, not a bit pattern: $7FFFFFFFFFFFFFFF is the largest accepted,
    // with or without a minus sign.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      Error("number out of range");
    }
    v.Kind = TValueKind::vaInteger;
    v.Int = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    // Marks the integer as written in hexadecimal. FormatValue ignores the mark and prints
    // decimal.
    v.Text = "$";
    if (!AtEnd() && IsIdentChar(Peek())) Expected("the end of the number");
    return;
  }
  if (!IsDigit(Peek())) Expected("a digit");
  while (IsDigit(Peek())) ++m_pos;
  bool isFloat = false;
  if (Peek() == '.' && m_pos + 1 < m_text.size() && IsDigit(m_text[m_pos + 1])) {
    isFloat = true;
    ++m_pos;
    while (IsDigit(Peek())) ++m_pos;
  }
  if (Peek() == 'e' || Peek() == 'E') {
    // An 'e' without digits behind it is given back, so the check after this block reports "2e" at
    // the 'e'.
    std::size_t save = m_pos++;
    if (Peek() == '+' || Peek() == '-') ++m_pos;
    if (!IsDigit(Peek())) {
      m_pos = save;
    } else {
      isFloat = true;
      while (IsDigit(Peek())) ++m_pos;
    }
  }
  if (!AtEnd() && IsIdentChar(Peek())) Expected("the end of the number");
  std::string_view text = m_text.substr(start, m_pos - start);
  // from_chars accepts a leading '-' but not a '+'.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (isFloat) {
    long double f = 0;
    auto [ptr, ec] = std::from_chars(first, last, f);
    if (ec == std::errc::result_out_of_range) {
      // Moves back so that the message names the start of the number, not its end.
      m_pos = start;
      Error("number out of range");
    }
    if (ec != std::errc() || ptr != last) {
      m_pos = start;
      Expected("a number");
    }
    v.Kind = TValueKind::vaFloat;
    v.Float = f;
  } else {
    std::int64_t i = 0;
    auto [ptr, ec] = std::from_chars(first, last, i);
    if (ec == std::errc::result_out_of_range) {
      m_pos = start;
      Error("number out of range");
    }
    if (ec != std::errc() || ptr != last) {
      m_pos = start;
      Expected("a number");
    }
    v.Kind = TValueKind::vaInteger;
    v.Int = i;
  }
}

// Appends pieces that touch each other, at least one being required: 'It''s'#13#10 gives It's, a
// carriage return and a line feed. Quoted bytes are copied unchanged, and codes from 128 up are
// added as UTF-8.
void TScanner::ReadStringPieces(std::string& out) {
  bool any = false;
  for (;;) {
    char c = Peek();
    if (c == '\'') {
      int line = Line(), column = Column();
      ++m_pos;
      for (;;) {
        // A literal cannot cross a line end, which also keeps the line count right. The error
        // names the opening quote.
        if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
          ErrorAt(line, column, "unterminated string");
        }
        char d = m_text[m_pos++];
        if (d == '\'') {
          if (Peek() == '\'') {
            out += '\'';
            ++m_pos;
            continue;
          }
          break;
        }
        out += d;
      }
      any = true;
    } else if (c == '#') {
      ++m_pos;
      std::uint32_t code = 0;
      int digits = 0;
      bool hex = Peek() == '$';
      if (hex) ++m_pos;
      while (!AtEnd() && (hex ? HexDigit(Peek()) >= 0 : IsDigit(Peek()))) {
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(hex ? HexDigit(Peek()) : Peek() - '0');
        // Checking after each digit also prevents overflow: the largest code carried on, 0x10FFFF,
        // times 16 plus 15 still fits in 32 bits.
        if (code > 0x10FFFF) Error("character code out of range");
        ++m_pos;
        ++digits;
      }
      if (digits == 0) Expected("a character code after '#'");
      // Surrogates are not characters and have no valid UTF-8 form.
      if (code >= 0xD800 && code <= 0xDFFF) Error("character code out of range");
      // This range is read as Windows-1252 bytes, so #128 is the euro sign U+20AC and not U+0080.
      // QuoteString depends on the same mapping.
      if (code >= 128 && code <= 255) {
        AppendUtf8(out, Cp1252ToUnicode(static_cast<std::uint8_t>(code)));
      } else if (code < 128) {
        out += static_cast<char>(code);
      } else {
        AppendUtf8(out, code);
      }
      any = true;
    } else {
      if (!any) Expected("a string");
      return;
    }
  }
}

void TScanner::ReadString(TFormValue& v) {
  v.Kind = TValueKind::vaString;
  ReadStringPieces(v.Text);
  // Long strings continue after '+' on the next line.
  for (;;) {
    // The search for '+' may cross line ends, so all three position fields are saved together.
    // Without a '+' they are restored and the scanner stays directly behind the literal.
    std::size_t savePos = m_pos, saveStart = m_lineStart;
    int saveLine = m_line;
    SkipSpace();
    if (Peek() != '+') {
      m_pos = savePos;
      m_lineStart = saveStart;
      m_line = saveLine;
      return;
    }
    ++m_pos;
    SkipSpace();
    ReadStringPieces(v.Text);
  }
}

void TScanner::ReadBinary(TFormValue& v) {
  v.Kind = TValueKind::vaBinary;
  ++m_pos;
  // Holds the first digit of a pair, or -1 between bytes. Space may stand anywhere, even inside a
  // pair: {4 1 4A} gives the two bytes "AJ".
  int high = -1;
  for (;;) {
    SkipSpace();
    if (AtEnd()) ErrorAt(v.Line, v.Column, "expected '}' to close the binary data");
    char c = Peek();
    if (c == '}') {
      if (high >= 0) Error("odd number of hexadecimal digits in binary data");
      ++m_pos;
      return;
    }
    int d = HexDigit(c);
    if (d < 0) Expected("a hexadecimal digit or '}'");
    ++m_pos;
    if (high < 0) {
      high = d;
    } else {
      v.Text += static_cast<char>(high * 16 + d);
      high = -1;
    }
  }
}

// Walks the text and switches in and out of quotes as needed, so neighbouring printable characters
// share one pair. It's followed by a line feed becomes 'It''s'#10.
std::string QuoteString(std::string_view text) {
  if (text.empty()) return "''";
  std::string out;
  bool inQuote = false;
  auto open = [&] {
    if (!inQuote) {
      out += '\'';
      inQuote = true;
    }
  };
  auto close = [&] {
    if (inQuote) {
      out += '\'';
      inQuote = false;
    }
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c >= 32 && c < 127) {
      open();
      out += static_cast<char>(c);
      if (c == '\'') out += '\'';
      ++pos;
      continue;
    }
    if (c < 128) {
      close();
      out += '#' + std::to_string(c);
      ++pos;
      continue;
    }
    std::size_t start = pos;
    char32_t cp = DecodeUtf8(text, pos);
    // The decoder's U+FFFD can mean bad input or a real replacement character; only the source
    // bytes EF BF BD tell them apart.
    bool malformed = cp == 0xFFFD && text.substr(start, 3) != "\xEF\xBF\xBD";
    std::uint8_t byte = UnicodeToCp1252(cp);
    if (malformed) {
      // Not UTF-8: keep the raw byte inside quotes so it survives unchanged.
      open();
      out += text[start];
      // Advances by one byte wherever the decoder stopped, so a valid character right after the
      // bad byte is still recognised.
      pos = start + 1;
    } else if (byte != '?' && byte >= 128) {
      close();
      out += '#' + std::to_string(byte);
    } else if (cp >= 256) {
      close();
      out += '#' + std::to_string(static_cast<std::uint32_t>(cp));
    } else {
      // A C1 control the code page has no byte for: raw UTF-8 in quotes.
      open();
      // Written as #code, such a character would be read through Windows-1252 and could change:
      // U+0080 as #128 would return as the euro sign.
      out.append(text.substr(start, pos - start));
    }
  }
  close();
  return out;
}

std::string FormatFloat(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, ec == std::errc() ? ptr : buf);
  // Without a '.' or exponent the scanner would read an integer, so 3 is written as 3.0, while
  // 1E+30 already has its mark.
  bool hasMark = false;
  for (char& c : s) {
    if (c == 'e') c = 'E';
    if (c == '.' || c == 'E') hasMark = true;
  }
  if (!hasMark) s += ".0";
  return s;
}

std::string HexBytes(std::string_view bytes, int indent) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "{";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Starts a new line before every 32 bytes, the first included. Empty data gives "{}".
    if (i % 32 == 0) {
      out += '\n';
      out.append(static_cast<std::size_t>(indent), ' ');
    }
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  out += '}';
  return out;
}

// The first line carries no indent, since the caller has already placed it; indent applies to the
// lines below it. Each nested list goes two columns deeper, and the closing bracket follows the
// last item directly.
std::string FormatValue(const TFormValue& value, int indent) {
  switch (value.Kind) {
    case TValueKind::vaInteger:
      return std::to_string(value.Int);
    case TValueKind::vaFloat:
      return FormatFloat(value.Float);
    case TValueKind::vaString:
      return QuoteString(value.Text);
    case TValueKind::vaIdent:
      return value.Text;
    case TValueKind::vaSet: {
      std::string out = "[";
      for (std::size_t i = 0; i < value.Items.size(); ++i) {
        if (i) out += ", ";
        out += value.Items[i].Text;
      }
      return out + "]";
    }
    case TValueKind::vaList: {
      std::string out = "(";
      for (const TFormValue& item : value.Items) {
        out += '\n';
        out.append(static_cast<std::size_t>(indent), ' ');
        out += FormatValue(item, indent + 2);
      }
      return out + ")";
    }
    case TValueKind::vaBinary:
      return HexBytes(value.Text, indent);
  }
  return {};
}

}  // namespace qk::formtext
