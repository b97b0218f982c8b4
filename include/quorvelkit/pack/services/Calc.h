// TqCalc: a non-visual expression calculator. Assigning CalcLine evaluates
// it at once; the result is NumberNum (and Number, formatted), pushed onto
// nine registers A-D, F-J that later expressions read by letter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/pack/Registration.h"

namespace qk {

enum TqCalcResult : std::uint8_t {
  TqkOK,
  TqkNumberMissing,    // a factor was expected and no digit was found
  TqkFunctionMissing,  // a name that is not in the name table
  TqkLeftPar,          // a function with an argument not followed by "("
  TqkRightPar,         // a parenthesised expression not closed by ")"
  TqkDivZero,          // division by exactly zero, or an argument outside a domain
  TqkOverFlow,         // any other arithmetic fault
  TqkFormatError,      // FormatLine does not fit one floating-point argument
};
const TTypeInfo* TqCalcResultType();
// "TqkOK", "TqkDivZero", ... for a result code.
const char* CalcResultName(TqCalcResult code);

using TCalcErrorEvent =
    std::function<void(TObject* Sender, std::string CalcLine, std::uint8_t Where)>;

// Never raises: every failure is a result code plus the scan position
// (WhereIsLastError) and an OnError call. Result properties are published
// so the inspector shows them; their setters discard the value, so loading
// a form cannot change them. Text is UTF-8 outside and Windows-1252 inside
// (characters without a code there read as "?").
class TqCalc : public TComponent {
  QK_CLASS(TqCalc, TComponent)

  explicit TqCalc(TComponent* AOwner);
  static void Publish(TPublisher<TqCalc>& p);

  bool PushResult() const { return m_pushResult; }
  void SetPushResult(bool value) { m_pushResult = value; }
  TqCalcResult CalcResult() const { return m_result; }
  void SetCalcResult(TqCalcResult value) { m_dummyResult = value; }
  std::uint8_t WhereIsLastError() const;
  void SetWhereIsLastError(std::uint8_t value) { m_dummyWhere = value; }

  // The expression without its end marker; "0" after an empty assignment.
  std::string CalcLine() const;
  // Stores the first 254 characters of the text (or "0") and evaluates it.
  void SetCalcLine(const std::string& value);
  const std::string& FormatLine() const { return m_formatLine; }
  void SetFormatLine(const std::string& value) { m_formatLine = value; }

  // NumberNum formatted by FormatLine ("%e" when empty); "" after a format error.
  std::string Number() const { return FormatValue(m_number); }
  void SetNumber(const std::string& value) { m_dummyString = value; }
  long double NumberNum() const { return m_number; }
  void SetNumberNum(long double value) { m_dummyExtended = value; }

  // Registers by number 1 to 9 (A, B, C, D, F, G, H, I, J).
  long double RegisterNum(int index) const { return m_registers.at(index - 1); }
  void SetRegisterNum(int index, long double value) { m_registers.at(index - 1) = value; }
  std::string RegisterText(int index) const { return FormatValue(RegisterNum(index)); }
  void SetRegisterText(int, const std::string& value) { m_dummyString = value; }

  long double RegisterANum() const { return m_registers[0]; }
  long double RegisterBNum() const { return m_registers[1]; }
  long double RegisterCNum() const { return m_registers[2]; }
  long double RegisterDNum() const { return m_registers[3]; }
  long double RegisterFNum() const { return m_registers[4]; }
  long double RegisterGNum() const { return m_registers[5]; }
  long double RegisterHNum() const { return m_registers[6]; }
  long double RegisterINum() const { return m_registers[7]; }
  long double RegisterJNum() const { return m_registers[8]; }
  std::string RegisterA() const { return RegisterText(1); }
  std::string RegisterB() const { return RegisterText(2); }
  std::string RegisterC() const { return RegisterText(3); }
  std::string RegisterD() const { return RegisterText(4); }
  std::string RegisterF() const { return RegisterText(5); }
  std::string RegisterG() const { return RegisterText(6); }
  std::string RegisterH() const { return RegisterText(7); }
  std::string RegisterI() const { return RegisterText(8); }
  std::string RegisterJ() const { return RegisterText(9); }

  TCalcErrorEvent OnError;
  TNotifyEvent OnOK;

 private:
  struct Abort {};  // an arithmetic fault that ends the whole evaluation

  // The grammar: expression, term, factor, number, parenthesis, name.
  long double Udtryk();
  long double Led();
  double Faktor();
  long double Tal();
  long double Parantes();
  int FuncNr();
  char NaesteTegn();
  char Current() const;
  long double NameValue(int index);

  std::string FormatValue(long double value) const;

  std::string m_text;  // Windows-1252 bytes, ending in the CR end marker
  int m_pos = 1;       // 1-based scan position; 256 only after a final missing ")"
  mutable TqCalcResult m_result = TqkOK;
  long double m_number = 0;
  std::array<long double, 9> m_registers{};
  std::string m_formatLine;
  bool m_pushResult = true;

  // Where discarded writes go.
  std::uint8_t m_dummyResult = 0;
  std::uint8_t m_dummyWhere = 0;
  std::string m_dummyString;
  long double m_dummyExtended = 0;
};

}  // namespace qk
