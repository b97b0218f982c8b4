// Format against snprintf on integer, fixed, scientific and string formats
// whose texts agree (snprintf's "%e" has a two-digit exponent, so the
// scientific case compares the cost, not the text). Prints ns per call for
// both and the ratio after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "../common/RunTimes.h"
#include "quorvelkit/rtl/Format.h"

namespace {

struct Case {
  const char* label;
  const char* qkFormat;
  const char* cFormat;
};

const Case kCases[] = {
    {"int", "%d items", "%d items"},
    {"fixed", "%.2f", "%.2Lf"},
    {"scientific", "%e", "%.14LE"},
    {"string", "[%-10s]", "[%-10s]"},
};

void BM_Format(benchmark::State& state, const Case& c) {
  const long double x = 1234.5678L;
  for (auto _ : state) {
    std::string s;
    if (c.label[0] == 'i')
      s = qk::Format(c.qkFormat, {42});
    else if (c.label[0] == 's' && c.label[1] == 't')
      s = qk::Format(c.qkFormat, {"knob"});
    else
      s = qk::Format(c.qkFormat, {x});
    benchmark::DoNotOptimize(s);
  }
}

void BM_Snprintf(benchmark::State& state, const Case& c) {
  const long double x = 1234.5678L;
  char buf[128];
  for (auto _ : state) {
    int n = 0;
    if (c.label[0] == 'i')
      n = std::snprintf(buf, sizeof buf, c.cFormat, 42);
    else if (c.label[0] == 's' && c.label[1] == 't')
      n = std::snprintf(buf, sizeof buf, c.cFormat, "knob");
    else
      n = std::snprintf(buf, sizeof buf, c.cFormat, x);
    std::string s(buf, static_cast<std::size_t>(n));  // both produce a std::string
    benchmark::DoNotOptimize(s);
  }
}

// The runs' times, with the ratios printed after the runs.
class RatioReporter : public qk::bench::RunTimesReporter {
 public:
  void PrintRatios() const {
    std::printf("\n%-11s %12s %12s %8s\n", "format", "Format ns", "snprintf ns", "ratio");
    for (const Case& c : kCases) {
      const auto a = Ns(std::string("Format/") + c.label);
      const auto b = Ns(std::string("snprintf/") + c.label);
      if (!a || !b) continue;
      std::printf("%-11s %12.1f %12.1f %7.2fx\n", c.label, *a, *b, *b / *a);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("Format/") + c.label).c_str(), BM_Format, c);
    benchmark::RegisterBenchmark((std::string("snprintf/") + c.label).c_str(), BM_Snprintf, c);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
