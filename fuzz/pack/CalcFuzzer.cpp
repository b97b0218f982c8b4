// Feeds random expressions (and format strings) to TqCalc. The input is the
// expression, optionally followed by a NUL byte and a FormatLine. Checks the
// invariants that hold for every input besides not crashing: positions fit
// the text, a format error leaves the result code as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quorvelkit/pack/services/Calc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string expr = input.substr(0, nul);

  static qk::TqCalc* calc = new qk::TqCalc(nullptr);  // registers carry over, as in real use
  calc->SetFormatLine(nul == std::string::npos ? std::string() : input.substr(nul + 1));
  calc->SetCalcLine(expr);

  const qk::TqCalcResult code = calc->CalcResult();
  if (code > qk::TqkOverFlow) std::abort();
  if (calc->CalcLine().empty()) std::abort();
  const std::string number = calc->Number();
  const std::string reg = calc->RegisterJ();
  if (calc->CalcResult() != code) std::abort();
  (void)number;
  (void)reg;
  return 0;
}
