// The calculator page: an edit whose expression TqCalc evaluates as it is
// typed, shown on dot and segment labels with the result code, and a table
// of examples that shows every kind of result.
#include <string>

#include "Gallery.h"
#include "quorvelkit/Mystd.h"
#include "quorvelkit/Qseg.h"

namespace gallery {

using namespace qk;

namespace {

// The result as the displays show it: the number, or the word ERROR.
std::string ShownValue(const TqCalc& calc) {
  return calc.CalcResult() == TqkOK ? calc.Number() : std::string("ERROR");
}

std::string CodeText(const TqCalc& calc) {
  std::string text = CalcResultName(calc.CalcResult());
  if (calc.CalcResult() != TqkOK)
    text += " at " + std::to_string(static_cast<unsigned>(calc.WhereIsLastError()));
  return text;
}

}  // namespace

std::unique_ptr<TForm> CalculatorPage(const TPageContext& ctx) {
  (void)ctx;  // the page answers typing, it does not animate
  auto form =
      NewPanelForm("Calculator", "Quorvelkit gallery: expression calculator", 240, 180, 560, 456);
  TForm* f = form.get();

  Heading(f, 12, 10, "TqCalc: an expression evaluated as it is typed");
  Caption(f, 12, 38, "Expression:");
  auto* edit = Put<TEdit>(f, f, 90, 34, 458, 21);
  edit->Font()->SetColor(clWindowText);  // dark text on the white field
  TPanel* bezel = Bezel(f, 12, 64, 536, 96);
  auto* dots = Put<TqkDotLabel>(bezel, f, 10, 8, 23, 29);
  dots->SetSize(0);
  dots->SetElements(22);
  dots->SetStyle(qkdsRound);
  dots->SetLitColor(0x00B0FF);
  dots->SetUnLitColor(0x002038);
  auto* digits = Put<TqSegmentLabel>(bezel, f, 10, 48, 19, 29);
  digits->SetSize(1);
  digits->SetElements(14);
  Caption(f, 12, 166, "Result code:");
  TLabel* code = Caption(f, 90, 166, "");
  code->Font()->SetStyle(TFontStyles{fsBold});

  auto* calc = new TqCalc(f);
  calc->SetFormatLine("%.10g");
  calc->SetPushResult(false);  // typing would fill the registers with partial answers
  auto evaluate = [edit, calc, dots, digits, code](TObject*) {
    calc->SetCalcLine(edit->Text());
    dots->SetCaption(ShownValue(*calc));
    digits->SetCaption(ShownValue(*calc));
    code->SetCaption(CodeText(*calc));
  };
  edit->OnChange = evaluate;
  edit->SetText("SQRT(2)*PI+(3-1)/4");
  evaluate(edit);

  // The examples run through one calculator that pushes its results, so
  // the later lines can read the earlier results from the registers.
  Heading(f, 12, 196, "Examples and their result codes");
  TPanel* table = Bezel(f, 12, 216, 536, 204);
  auto* examples = new TqCalc(f);
  examples->SetFormatLine("%.8g");
  // Every result is pushed, a failed one too, so the good lines come last.
  const char* lines[] = {"1/0", "(1+2", "FOO(1)", "2*", "2*(3+4)", "SIN(PI/6)+A"};
  int top = 8;
  for (const char* line : lines) {
    examples->SetCalcLine(line);
    const bool ok = examples->CalcResult() == TqkOK;
    Caption(table, 12, top + 8, line);
    auto* value = Put<TqSegmentLabel>(table, f, 130, top, 19, 29);
    value->SetSize(1);
    value->SetElements(10);
    value->SetLitColor(ok ? 0x00FF00 : 0x2020FF);
    value->SetUnLitColor(ok ? 0x002000 : 0x000038);
    value->SetCaption(ShownValue(*examples));
    Caption(table, 338, top + 8, CodeText(*examples));
    top += 32;
  }
  Caption(f, 12, 430,
          "Registers A, B, C after the examples: " + examples->RegisterA() + ", " +
              examples->RegisterB() + ", " + examples->RegisterC());
  return form;
}

}  // namespace gallery
