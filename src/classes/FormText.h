// The lexical side of form files: a scanner for values with line and
// column tracking, and the formatting of values the writer emits.
#pragma once

#include <string>
#include <string_view>

#include "quorvelkit/classes/Filer.h"

namespace qk::formtext {

// Scans form text. Positions are 1-based lines and byte columns. Every
// fault raises EReadError "Line L, column C: <what>".
class TScanner {
 public:
  explicit TScanner(std::string_view text);

  int Line() const { return m_line; }
  int Column() const { return static_cast<int>(m_pos - m_lineStart) + 1; }
  [[noreturn]] void Error(const std::string& what) const;
  // "expected <what>, found <current token>" at the current position.
  [[noreturn]] void Expected(const std::string& what) const;
  [[noreturn]] static void ErrorAt(int line, int column, const std::string& what);

  void SkipSpace();
  bool AtEnd() const { return m_pos >= m_text.size(); }
  char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
  void Advance() { ++m_pos; }
  bool PeekIdent() const;
  // An identifier at the current position (letters, digits, '_').
  std::string_view ReadIdent(const char* what);
  // True and consumed when the next identifier is keyword (ignoring case).
  bool TryKeyword(std::string_view keyword);
  // The identifier at the current position without consuming it ("" if none).
  std::string_view PeekWord() const;
  // True when the next identifier is keyword, without consuming it.
  bool AtKeyword(std::string_view keyword);
  void Expect(char c, const char* what);

  // One value; depth counts the brackets and objects around it.
  TFormValue ReadValue(int depth);
  // A short description of the token at the current position.
  std::string Current() const;

 private:
  void ReadNumber(TFormValue& v);
  void ReadString(TFormValue& v);
  void ReadStringPieces(std::string& out);
  void ReadBinary(TFormValue& v);

  std::string_view m_text;
  std::size_t m_pos = 0;
  std::size_t m_lineStart = 0;
  int m_line = 1;
};

// A string literal that reads back to exactly text: printable ASCII in
// quotes, control characters and non-ASCII characters as #code (codes 128
// to 255 as Windows-1252, others as the code point).
std::string QuoteString(std::string_view text);
// The shortest text that reads back to the same long double.
std::string FormatFloat(long double value);
// A parsed value in form syntax, as the writer lays it out.
std::string FormatValue(const TFormValue& value, int indent);
std::string HexBytes(std::string_view bytes, int indent);

}  // namespace qk::formtext
