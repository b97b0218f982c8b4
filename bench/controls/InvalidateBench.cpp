// A form with 2,000 small painted controls: the cost of repainting after
// one control is invalidated, against a full repaint of the form. Prints
// the ratio (the target is at most 2 %).
#include <benchmark/benchmark.h>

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
  Fixture() : host(host::THostKind::Headless, host::TClockMode::Manual) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 10, 10);
    form->SetClientSize(50 * 16, 40 * 16);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 50; ++x) {
        auto* c = new Cell(form.get());
        c->SetParent(form.get());
        c->SetBounds(x * 16, y * 16, 16, 16);
        cells.push_back(c);
      }
    }
    form->Show();
    Application->ProcessMessages();
  }
  void Full() {
    form->Invalidate();
    form->PaintPending();
  }
  void One(int frame) {
    Cell* c = cells[static_cast<std::size_t>(frame * 7919 % 2000)];
    c->on = !c->on;
    c->Invalidate();
    form->PaintPending();
  }
  host::THost host;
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
  Fixture& f = Shared();
  double full = MicrosPer(50, [&](int) { f.Full(); });
  double one = MicrosPer(2000, [&](int i) { f.One(i); });
  std::printf("full repaint: %.1f us, one control invalidated: %.2f us, ratio: %.2f %% (target <= 2 %%)\n",
              full, one, 100.0 * one / full);
  benchmark::Shutdown();
  return 0;
}
