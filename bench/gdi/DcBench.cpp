// The device context against Cairo (image surface, no antialiasing) on the
// same shapes, fills and copies, and fills and copies against memset and
// memcpy on the same buffer. Before timing, both sides draw the lines,
// polygons and copies once and the pixels they cover are compared: copies
// and polygon fills must agree exactly (the program fails otherwise), and
// for lines, where Cairo legitimately covers other pixels on diagonals, both
// counts are printed. Prints the ratios after the runs.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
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

// Cairo samples pixel centres at half coordinates, the canvas at whole
// ones: the path moves by half a pixel, and up by Cairo's smallest step so
// that a centre on a horizontal edge goes the canvas's way (inside below a
// top edge, outside above a bottom one). Both then fill the same pixels.
void CairoPolygonPath(cairo_t* cr, const std::vector<TPoint>& p) {
  const double ox = 0.5, oy = 0.5 - 1.0 / 256;
  cairo_move_to(cr, p[0].X + ox, p[0].Y + oy);
  for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].X + ox, p[i].Y + oy);
  cairo_close_path(cr);
}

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
      CairoPolygonPath(c.cr, p);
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

// A source of n x n pixels that differ from row to row and column to column,
// so that a copy that misplaces rows or columns shows.
Surface CopySource(int n) {
  Surface src(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x)
      src.Set(x, y, static_cast<Pixel>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF);
  }
  return src;
}

cairo_surface_t* CairoCopySource(int n) {
  const Surface src = CopySource(n);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, n, n);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < n; ++y) std::memcpy(data + y * stride, src.Row(y), sizeof(Pixel) * n);
  cairo_surface_mark_dirty(s);
  return s;
}

constexpr int kCopyAt = 10;  // where the copies land in the destination

void QkCopy(benchmark::State& state, int n) {
  Surface src = CopySource(n), dst(kSide, kSide);
  Dc sdc(&src), ddc(&dst);
  for (auto _ : state) {
    ddc.BitBlt(kCopyAt, kCopyAt, n, n, &sdc, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(dst.Data());
  }
}

void CairoCopy(benchmark::State& state, int n) {
  CairoCanvas c;
  cairo_surface_t* src = CairoCopySource(n);
  for (auto _ : state) {
    cairo_set_source_surface(c.cr, src, kCopyAt, kCopyAt);
    cairo_rectangle(c.cr, kCopyAt, kCopyAt, n, n);
    cairo_fill(c.cr);
    cairo_surface_flush(c.surface);
  }
  cairo_surface_destroy(src);
}

void MemcpyCopy(benchmark::State& state, int n) {
  Surface src = CopySource(n), dst(kSide, kSide);
  for (auto _ : state) {
    for (int r = 0; r < n; ++r) {
      g_memcpy(dst.Row(r + kCopyAt) + kCopyAt, src.Row(r),
               static_cast<std::size_t>(n) * sizeof(Pixel));
    }
    benchmark::DoNotOptimize(dst.Data());
  }
}

// 256 x 256 pixels, and a 16 x 16 bitmap such as an LED's, where the fixed
// cost of a call shows.
void BM_Qk_Copy(benchmark::State& state) {
  QkCopy(state, 256);
}
void BM_Cairo_Copy(benchmark::State& state) {
  CairoCopy(state, 256);
}
void BM_Memcpy_Copy(benchmark::State& state) {
  MemcpyCopy(state, 256);
}
void BM_Qk_SmallCopy(benchmark::State& state) {
  QkCopy(state, 16);
}
void BM_Cairo_SmallCopy(benchmark::State& state) {
  CairoCopy(state, 16);
}
void BM_Memcpy_SmallCopy(benchmark::State& state) {
  MemcpyCopy(state, 16);
}

// --- agreement -------------------------------------------------------------

// Both sides' pixels of one drawing: the canvas's surface and Cairo's image
// surface, each reduced to which pixels differ from the background.
struct Pair {
  Surface qk{kSide, kSide};
  Dc dc{&qk};
  CairoCanvas cairo;
  // Pixels in `box` (clipped to the canvas) that each side changed from
  // white, and how many are changed on one side only; the box is white again
  // afterwards.
  struct Count {
    long qk = 0, cairo = 0, differ = 0;
  };
  Pair() {
    cairo_set_source_rgb(cairo.cr, 1, 1, 1);
    cairo_paint(cairo.cr);
  }
  Count Take(TRect box) {
    box = IntersectRect(box, {0, 0, kSide, kSide});
    cairo_surface_flush(cairo.surface);
    unsigned char* data = cairo_image_surface_get_data(cairo.surface);
    const int stride = cairo_image_surface_get_stride(cairo.surface);
    Count n;
    for (int y = box.Top; y < box.Bottom; ++y) {
      Pixel* a = qk.Row(y);
      auto* b = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = box.Left; x < box.Right; ++x) {
        const bool pa = (a[x] & 0xFFFFFF) != 0xFFFFFF, pb = (b[x] & 0xFFFFFF) != 0xFFFFFF;
        n.qk += pa;
        n.cairo += pb;
        n.differ += pa != pb;
        a[x] = 0xFFFFFF;
        b[x] = 0xFFFFFFFF;
      }
    }
    cairo_surface_mark_dirty(cairo.surface);
    return n;
  }
};

TRect BoundsOf(std::initializer_list<TPoint> pts, const std::vector<TPoint>& more = {}) {
  TRect r{kSide, kSide, -kSide, -kSide};
  auto add = [&](TPoint p) {
    r = {std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X + 2),
         std::max(r.Bottom, p.Y + 2)};
  };
  for (TPoint p : pts) add(p);
  for (TPoint p : more) add(p);
  return {r.Left - 1, r.Top - 1, r.Right, r.Bottom};
}

// Draws every line and polygon of the work on both sides, one at a time,
// and a copy of each size; prints the counts. False when a fill or a copy
// disagrees.
bool CheckAgreement() {
  Pair pair;
  pair.dc.SelectPen({PenStyle::Solid, 1, 0});
  cairo_set_source_rgb(pair.cairo.cr, 0, 0, 0);
  Pair::Count lines;
  long linesDiffer = 0;
  for (const auto& [a, b] : TheWork().lines) {
    pair.dc.MoveTo(a.X, a.Y);
    pair.dc.LineTo(b.X, b.Y);
    cairo_move_to(pair.cairo.cr, a.X + 0.5, a.Y + 0.5);
    cairo_line_to(pair.cairo.cr, b.X + 0.5, b.Y + 0.5);
    cairo_stroke(pair.cairo.cr);
    const Pair::Count n = pair.Take(BoundsOf({a, b}));
    lines.qk += n.qk;
    lines.cairo += n.cairo;
    lines.differ += n.differ;
    linesDiffer += n.differ != 0;
  }
  std::printf(
      "lines: %ld pixels here, %ld by cairo, %ld on one side only (%ld of %zu lines differ)\n",
      lines.qk, lines.cairo, lines.differ, linesDiffer, TheWork().lines.size());

  pair.dc.SelectPen({PenStyle::Clear, 1, 0});
  pair.dc.SelectBrush({BrushStyle::Solid, 0x0000FF, nullptr});
  cairo_set_fill_rule(pair.cairo.cr, CAIRO_FILL_RULE_EVEN_ODD);
  Pair::Count polys;
  for (const auto& p : TheWork().polygons) {
    pair.dc.Polygon(p);
    CairoPolygonPath(pair.cairo.cr, p);
    cairo_fill(pair.cairo.cr);
    const Pair::Count n = pair.Take(BoundsOf({}, p));
    polys.qk += n.qk;
    polys.cairo += n.cairo;
    polys.differ += n.differ;
  }
  std::printf("polygons: %ld pixels here, %ld by cairo, %ld on one side only\n", polys.qk,
              polys.cairo, polys.differ);

  long copyDiffer = 0;
  for (int n : {256, 16}) {
    Surface src = CopySource(n);
    Dc sdc(&src);
    pair.dc.BitBlt(kCopyAt, kCopyAt, n, n, &sdc, 0, 0, SRCCOPY);
    cairo_surface_t* csrc = CairoCopySource(n);
    cairo_set_source_surface(pair.cairo.cr, csrc, kCopyAt, kCopyAt);
    cairo_rectangle(pair.cairo.cr, kCopyAt, kCopyAt, n, n);
    cairo_fill(pair.cairo.cr);
    cairo_surface_flush(pair.cairo.surface);
    const unsigned char* data = cairo_image_surface_get_data(pair.cairo.surface);
    const int stride = cairo_image_surface_get_stride(pair.cairo.surface);
    for (int y = 0; y < kSide; ++y) {
      const auto* b = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < kSide; ++x)
        copyDiffer += (pair.qk.At(x, y) & 0xFFFFFF) != (b[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(csrc);
  }
  std::printf("copies: %ld pixels differ\n\n", copyDiffer);
  return polys.differ == 0 && copyDiffer == 0;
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
BENCHMARK(BM_Qk_SmallCopy);
BENCHMARK(BM_Cairo_SmallCopy);
BENCHMARK(BM_Memcpy_SmallCopy);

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
  // By default every item runs five times, the items interleaved at random:
  // on a shared machine, and with the heap and caches each run leaves, the
  // order of the runs otherwise moves the ratios by a fifth.
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5",
              mix = "--benchmark_enable_random_interleaving=true";
  auto given = [&](const char* flag) {
    for (int i = 1; i < argc; ++i) {
      if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    }
    return false;
  };
  if (!given("--benchmark_repetitions")) args.insert(args.begin() + 1, reps.data());
  if (!given("--benchmark_enable_random_interleaving")) args.insert(args.begin() + 1, mix.data());
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (!CheckAgreement()) {
    std::fprintf(stderr, "the canvas and cairo disagree on a fill or a copy\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const char* items[] = {"Ellipses", "Lines", "Polygons", "Fills", "Copy", "SmallCopy"};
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
      // Speed as a share of the library routine's: 1 is as fast.
      std::printf("   %s/qk = %.2f", item == std::string("Fills") ? "memset" : "memcpy",
                  base->second / a->second);
    }
    std::printf("\n");
  }
  return 0;
}
