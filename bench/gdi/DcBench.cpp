// The device context against Cairo (image surface, no antialiasing) on the
// same shapes, fills and copies, and fills and copies against memset and
// memcpy on the same buffer. Prints the ratios after the runs.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "quorvelkit/gdi/Dc.h"

namespace {

using namespace qk;
using namespace qk::gdi;

constexpr int kSide = 512;

// The library routines themselves, called through pointers so that the
// compiler cannot replace them with inline string instructions.
void* (*volatile g_memset)(void*, int, std::size_t) = std::memset;
void* (*volatile g_memcpy)(void*, const void*, std::size_t) = std::memcpy;

struct Work {
  std::vector<TRect> boxes;                      // 40 x 40 ellipses
  std::vector<std::pair<TPoint, TPoint>> lines;  // ~50 pixels, all directions
  std::vector<std::vector<TPoint>> polygons;     // 12 points each
  Work() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pos(0, kSide - 60);
    for (int i = 0; i < 10000; ++i) {
      const int x = pos(rng), y = pos(rng);
      boxes.push_back({x, y, x + 40, y + 40});
      const double a = i * 0.61803398875 * 6.283185307;
      const int cx = pos(rng) + 30, cy = pos(rng) + 30;
      lines.push_back({{cx, cy},
                       {cx + static_cast<int>(std::lround(50 * std::cos(a))),
                        cy + static_cast<int>(std::lround(50 * std::sin(a)))}});
      std::vector<TPoint> poly;
      for (int k = 0; k < 12; ++k) {
        const double t = k * 6.283185307 / 12;
        const double r = (k % 2) ? 12 : 24;
        poly.push_back({cx + static_cast<int>(std::lround(r * std::cos(t))),
                        cy + static_cast<int>(std::lround(r * std::sin(t)))});
      }
      polygons.push_back(std::move(poly));
    }
  }
};

const Work& TheWork() {
  static const Work w;
  return w;
}

struct CairoCanvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  CairoCanvas() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
  }
  ~CairoCanvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// --- ellipses ------------------------------------------------------------

void BM_Qk_Ellipses(benchmark::State& state) {
  Surface s(kSide, kSide);
  Dc dc(&s);
  dc.SelectBrush({BrushStyle::Solid, 0x00FF00, nullptr});
  for (auto _ : state) {
    for (const TRect& b : TheWork().boxes) dc.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
    benchmark::DoNotOptimize(s.Data());
  }
}

void BM_Cairo_Ellipses(benchmark::State& state) {
  CairoCanvas c;
  for (auto _ : state) {
    for (const TRect& b : TheWork().boxes) {
      cairo_save(c.cr);
      cairo_translate(c.cr, b.Left + 20.0, b.Top + 20.0);
      cairo_scale(c.cr, 19.5, 19.5);
      cairo_arc(c.cr, 0, 0, 1, 0, 6.283185307);
      cairo_restore(c.cr);
      cairo_set_source_rgb(c.cr, 0, 1, 0);
      cairo_fill_preserve(c.cr);
      cairo_set_source_rgb(c.cr, 0, 0, 0);
      cairo_stroke(c.cr);
    }
    cairo_surface_flush(c.surface);
  }
}

// --- lines ---------------------------------------------------------------

void BM_Qk_Lines(benchmark::State& state) {
  Surface s(kSide, kSide);
  Dc dc(&s);
  for (auto _ : state) {
    for (const auto& [a, b] : TheWork().lines) {
      dc.MoveTo(a.X, a.Y);
      dc.LineTo(b.X, b.Y);
    }
    benchmark::DoNotOptimize(s.Data());
  }
}

void BM_Cairo_Lines(benchmark::State& state) {
  CairoCanvas c;
  cairo_set_source_rgb(c.cr, 0, 0, 0);
  for (auto _ : state) {
    for (const auto& [a, b] : TheWork().lines) {
      cairo_move_to(c.cr, a.X + 0.5, a.Y + 0.5);
      cairo_line_to(c.cr, b.X + 0.5, b.Y + 0.5);
      cairo_stroke(c.cr);
    }
    cairo_surface_flush(c.surface);
  }
}

// --- polygons ------------------------------------------------------------

void BM_Qk_Polygons(benchmark::State& state) {
  Surface s(kSide, kSide);
  Dc dc(&s);
  dc.SelectPen({PenStyle::Clear, 1, 0});
  dc.SelectBrush({BrushStyle::Solid, 0xFF0000, nullptr});
  for (auto _ : state) {
    for (const auto& p : TheWork().polygons) dc.Polygon(p);
    benchmark::DoNotOptimize(s.Data());
  }
}

void BM_Cairo_Polygons(benchmark::State& state) {
  CairoCanvas c;
  cairo_set_source_rgb(c.cr, 0, 0, 1);
  cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (auto _ : state) {
    for (const auto& p : TheWork().polygons) {
      cairo_move_to(c.cr, p[0].X, p[0].Y);
      for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(c.cr, p[i].X, p[i].Y);
      cairo_close_path(c.cr);
      cairo_fill(c.cr);
    }
    cairo_surface_flush(c.surface);
  }
}

// --- fills ---------------------------------------------------------------

void BM_Qk_Fills(benchmark::State& state) {
  Surface s(kSide, kSide);
  Dc dc(&s);
  const LogBrush brush{BrushStyle::Solid, 0x123456, nullptr};
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int x = (i * 37) % (kSide - 100), y = (i * 53) % (kSide - 100);
      dc.FillRect({x, y, x + 100, y + 100}, brush);
    }
    benchmark::DoNotOptimize(s.Data());
  }
}

void BM_Cairo_Fills(benchmark::State& state) {
  CairoCanvas c;
  cairo_set_source_rgb(c.cr, 0.3, 0.2, 0.1);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int x = (i * 37) % (kSide - 100), y = (i * 53) % (kSide - 100);
      cairo_rectangle(c.cr, x, y, 100, 100);
      cairo_fill(c.cr);
    }
    cairo_surface_flush(c.surface);
  }
}

void BM_Memset_Fills(benchmark::State& state) {
  Surface s(kSide, kSide);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int x = (i * 37) % (kSide - 100), y = (i * 53) % (kSide - 100);
      for (int r = y; r < y + 100; ++r) g_memset(s.Row(r) + x, 0x56, 100 * sizeof(Pixel));
    }
    benchmark::DoNotOptimize(s.Data());
  }
}

// --- copies --------------------------------------------------------------

void BM_Qk_Copy(benchmark::State& state) {
  Surface src(256, 256, SurfaceKind::Color, 0x336699), dst(kSide, kSide);
  Dc sdc(&src), ddc(&dst);
  for (auto _ : state) {
    ddc.BitBlt(10, 10, 256, 256, &sdc, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(dst.Data());
  }
}

void BM_Cairo_Copy(benchmark::State& state) {
  CairoCanvas c;
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 256);
  for (auto _ : state) {
    cairo_set_source_surface(c.cr, src, 10, 10);
    cairo_rectangle(c.cr, 10, 10, 256, 256);
    cairo_fill(c.cr);
    cairo_surface_flush(c.surface);
  }
  cairo_surface_destroy(src);
}

void BM_Memcpy_Copy(benchmark::State& state) {
  Surface src(256, 256, SurfaceKind::Color, 0x336699), dst(kSide, kSide);
  for (auto _ : state) {
    for (int r = 0; r < 256; ++r) g_memcpy(dst.Row(r + 10) + 10, src.Row(r), 256 * sizeof(Pixel));
    benchmark::DoNotOptimize(dst.Data());
  }
}

BENCHMARK(BM_Qk_Ellipses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo_Ellipses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qk_Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo_Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qk_Polygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo_Polygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qk_Fills)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cairo_Fills)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memset_Fills)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Qk_Copy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cairo_Copy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy_Copy)->Unit(benchmark::kMicrosecond);

// Collects the time per iteration of every run to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      std::string name = r.benchmark_name();
      if (r.run_type == Run::RT_Aggregate) {
        // With repetitions, the median stands for the item.
        if (r.aggregate_name != "median") continue;
        name = r.run_name.function_name;
      }
      times[name] = r.GetAdjustedCPUTime();  // CPU time: steadier on a shared machine
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const char* items[] = {"Ellipses", "Lines", "Polygons", "Fills", "Copy"};
  std::printf("\n%-10s %14s\n", "item", "speed vs peer");
  for (const char* item : items) {
    const std::string qk = std::string("BM_Qk_") + item;
    const auto a = reporter.times.find(qk);
    const auto b = reporter.times.find(std::string("BM_Cairo_") + item);
    if (a == reporter.times.end() || b == reporter.times.end()) continue;
    std::printf("%-10s cairo/qk = %.2fx", item, b->second / a->second);
    const auto base = reporter.times.find(
        std::string(item == std::string("Fills") ? "BM_Memset_" : "BM_Memcpy_") + item);
    if (base != reporter.times.end()) {
      std::printf("   qk/%s = %.2f", item == std::string("Fills") ? "memset" : "memcpy",
                  a->second / base->second);
    }
    std::printf("\n");
  }
  return 0;
}
