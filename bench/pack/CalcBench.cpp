// TqCalc against muparser on the same expressions, one-shot: the calculator
// assigns CalcLine and reads NumberNum; muparser gets SetExpr and Eval each
// time, since it too must parse a fresh expression. After the runs the
// program prints nanoseconds per evaluation for both and the throughput ratio.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../common/RunTimes.h"
#include "quorvelkit/pack/services/Calc.h"

namespace {

struct Expression {
  const char* label;
  std::string text;
};

// The long expression (200 characters) uses only + - * / and functions, without "^" or a
// leading minus, so the calculator's single precedence level for * / ^ and
// muparser's usual precedence read it the same way.
const std::vector<Expression>& Expressions() {
  static const std::vector<Expression> list = {
      {"short", "1+2"},
      {"middle", "2*(3+4)-sin(0.5)^2"},
      {"long",
       "(1.5*2.25)+(3.75/1.5)-sin(0.5)*cos(0.25)+sqrt(16.0)*2.5-abs(3.25-4.5)+exp(0.5)/1.25+"
       "(7.5-2.25)*(1.125+0.875)-sqrt(2.0)*sin(1.0)+cos(0.75)*(4.5/1.5)+abs(2.5*1.5-6.0)+"
       "(9.0-3.5)/2.75-12.5/5+(2.5-1.25)*40"},
  };
  return list;
}

void BM_TqCalc(benchmark::State& state, const std::string& text) {
  qk::TqCalc calc(nullptr);
  for (auto _ : state) {
    calc.SetCalcLine(text);
    benchmark::DoNotOptimize(calc.NumberNum());
  }
}

void BM_MuParser(benchmark::State& state, const std::string& text) {
  mu::Parser parser;
  for (auto _ : state) {
    parser.SetExpr(text);
    benchmark::DoNotOptimize(parser.Eval());
  }
}

// Collects the time per iteration of every run to print the ratios at the end.
// The runs' times, with the ratios printed after the runs.
class RatioReporter : public qk::bench::RunTimesReporter {
 public:
  void PrintRatios() const {
    std::printf("\n%-8s %14s %14s %10s\n", "expr", "TqCalc ns", "muparser ns", "ratio");
    for (const Expression& e : Expressions()) {
      const auto a = Ns(std::string("TqCalc/") + e.label);
      const auto b = Ns(std::string("muparser/") + e.label);
      if (!a || !b) continue;
      std::printf("%-8s %14.1f %14.1f %9.1fx\n", e.label, *a, *b, *b / *a);
    }
  }
};

// Both evaluators must agree on every expression, or the comparison is void.
bool SameResults() {
  bool ok = true;
  for (const Expression& e : Expressions()) {
    qk::TqCalc calc(nullptr);
    calc.SetCalcLine(e.text);
    mu::Parser parser;
    parser.SetExpr(e.text);
    const double mine = static_cast<double>(calc.NumberNum());
    const double theirs = parser.Eval();
    std::printf("%-8s %zu chars: TqCalc %.15g (%s), muparser %.15g\n", e.label, e.text.size(), mine,
                qk::CalcResultName(calc.CalcResult()), theirs);
    if (calc.CalcResult() != qk::TqkOK || std::fabs(mine - theirs) > 1e-9 * std::fabs(theirs))
      ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!SameResults()) {
    std::fprintf(stderr, "the two evaluators disagree; no benchmark run\n");
    return 1;
  }
  for (const Expression& e : Expressions()) {
    benchmark::RegisterBenchmark((std::string("TqCalc/") + e.label).c_str(), BM_TqCalc, e.text);
    benchmark::RegisterBenchmark((std::string("muparser/") + e.label).c_str(), BM_MuParser, e.text);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
