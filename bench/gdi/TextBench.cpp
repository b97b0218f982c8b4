// Text output against Cairo: 1,000 runs of 20 characters in a 13-pixel
// sans face, one-bit glyphs on both sides (Cairo with its toy font API,
// antialiasing off). Prints the throughput ratio after the runs.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "quorvelkit/gdi/TextLayout.h"

namespace {

using namespace qk;
using namespace qk::gdi;

constexpr int kSide = 512;

// Built once, on the first call, so both benchmarks draw the same strings in the same order.
const std::vector<std::string>& Runs() {
  static const std::vector<std::string> runs = [] {
    std::vector<std::string> r;
    const std::string alphabet = "The quick brown fox jumps over the lazy dog 0123456789";
    for (int i = 0; i < 1000; ++i) {
      std::string s;
      // Steps through the 54 characters by threes and wraps round: run 1 starts at index 7 and
      // reads 'c', then index 10, 'b'. Starting points recur every 54 runs.
      for (int k = 0; k < 20; ++k) s += alphabet[(i * 7 + k * 3) % alphabet.size()];
      r.push_back(s);
    }
    return r;
  }();
  return runs;
}

void BM_Qk_Text(benchmark::State& state) {
  Surface s(kSide, kSide);
  Dc dc(&s);
  dc.SetBkMode(TRANSPARENT);
  LogFont lf;
  lf.FaceName = "Arial";
  lf.Height = -13;
  const auto font = Font::Create(lf);
  for (auto _ : state) {
    int i = 0;
    for (const std::string& run : Runs()) {
      // The remainders keep each starting point on the surface: run 10 starts at x = 370 % 360 =
      // 10, y = 130. The Cairo loop must use the same formula to stay comparable.
      TextOut(dc, *font, (i * 37) % 360, (i * 13) % 490, run);
      ++i;
    }
    benchmark::DoNotOptimize(s.Data());
  }
}
BENCHMARK(BM_Qk_Text)->Unit(benchmark::kMillisecond);

void BM_Cairo_Text(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* opts = cairo_font_options_create();
  // Glyphs take their antialiasing from the font options; the setting on the context covers only
  // shapes.
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_FULL);
  cairo_set_font_options(cr, opts);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto _ : state) {
    int i = 0;
    for (const std::string& run : Runs()) {
      // Cairo's y is the baseline, so 12 is added; without it the first run would sit at y = 0,
      // with its letters mostly above the surface.
      cairo_move_to(cr, (i * 37) % 360, (i * 13) % 490 + 12);
      cairo_show_text(cr, run.c_str());
      ++i;
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_font_options_destroy(opts);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_Cairo_Text)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Keyed by name, so a repeated run replaces the earlier time. Both benchmarks report in
    // milliseconds, which lets the times be divided directly.
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto a = reporter.times.find("BM_Qk_Text");
  const auto b = reporter.times.find("BM_Cairo_Text");
  // A command-line filter can leave either benchmark out; then no ratio is printed. Above 1 means
  // Cairo took longer: 6 ms against 3 ms gives 2.00x.
  if (a != reporter.times.end() && b != reporter.times.end()) {
    std::printf("\nText       cairo/qk = %.2fx\n", b->second / a->second);
  }
  return 0;
}
