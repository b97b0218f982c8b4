// A form with 2,000 small painted controls: the cost of repainting after
// one control is invalidated, against a full repaint of the form. Prints
// the ratio (the target is at most 2 %). Then the same invalidation among
// 200, 2,000 and 20,000 siblings, and the cost of building such forms: one
// control's repaint may cost at most 2x more among 20,000 than among 200.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/host/Host.h"

namespace {

using namespace qk;

// A cell like an LED: a filled, outlined disc on a square.
class Cell : public TGraphicControl {
 public:
  explicit Cell(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  }
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(ClientRect());
    c->Brush()->SetColor(on ? clLime : clGreen);
    c->Pen()->SetColor(clBlack);
    c->Ellipse(1, 1, Width() - 1, Height() - 1);
  }
  bool on = false;
};

struct Fixture {
  explicit Fixture(int n = 2000, int columns = 50)
      : host(host::THostKind::Headless, host::TClockMode::Manual), count(n) {
    const int rows = (count + columns - 1) / columns;
    auto t0 = std::chrono::steady_clock::now();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 10, 10);
    form->SetClientSize(columns * 16, rows * 16);
    for (int i = 0; i < count; ++i) {
      auto* c = new Cell(form.get());
      c->SetParent(form.get());
      c->SetBounds(i % columns * 16, i / columns * 16, 16, 16);
      cells.push_back(c);
    }
    buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                  .count();
    form->Show();
    Application->ProcessMessages();
  }
  void Full() {
    form->Invalidate();
    form->PaintPending();
  }
  void One(int frame) {
    Cell* c = cells[static_cast<std::size_t>(frame * 7919 % count)];
    c->on = !c->on;
    c->Invalidate();
    form->PaintPending();
  }
  host::THost host;
  int count;
  double buildMs = 0;
  std::unique_ptr<TForm> form;
  std::vector<Cell*> cells;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_FullRepaint(benchmark::State& state) {
  for (auto _ : state) Shared().Full();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_OneControlInvalidated(benchmark::State& state) {
  int frame = 0;
  for (auto _ : state) Shared().One(frame++);
}
BENCHMARK(BM_OneControlInvalidated)->Unit(benchmark::kMicrosecond);

template <class F>
double MicrosPer(int n, F f) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) f(i);
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  double full = 0, one = 0;
  {
    Fixture& f = Shared();
    full = MicrosPer(50, [&](int) { f.Full(); });
    one = MicrosPer(2000, [&](int i) { f.One(i); });
  }
  std::printf("full repaint: %.1f us, one control invalidated: %.2f us, ratio: %.2f %% (target <= 2 %%)\n",
              full, one, 100.0 * one / full);
  // The same cell invalidated among more and more siblings (best of three
  // runs of 2,000 repaints each, to keep a shared machine's noise out).
  double first = 0;
  std::printf("siblings  one invalidated (us)  build (ms)\n");
  for (int count : {200, 2000, 20000}) {
    double best = 1e18, build = 0;
    {
      Fixture f(count, count >= 20000 ? 200 : 50);
      build = f.buildMs;
      for (int run = 0; run < 3; ++run) best = std::min(best, MicrosPer(2000, [&](int i) { f.One(i); }));
    }
    if (first == 0) first = best;
    std::printf("%8d  %20.2f  %10.1f\n", count, best, build);
    if (count == 20000)
      std::printf("one invalidated among 20,000 vs 200: ratio %.2f (target <= 2)\n", best / first);
  }
  benchmark::Shutdown();
  return 0;
}
