// Reads and writes a generated form of 10,000 components with eight stored
// properties each, and reports components per second. There is no peer
// library for this format, so the figure printed beside the timings is the
// ratio of the measured read time to the 50 ms budget (below 1 is within).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/classes/Set.h"

namespace qk::bench {

// The order of the enumerators must match the name lists in Publish, because a value is tied to
// its name by position: alTop is 1 and "alTop" is at index 1.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TStyle { stBold, stItalic, stUnderline };

// A control-sized property set: position, size, caption, colour, flags.
class TBenchItem : public TComponent {
  QK_CLASS(TBenchItem, TComponent)
  using TComponent::TComponent;
  // Each default given here equals the initialiser of its field, such as 65 for Width and true for
  // Visible. Keep the pairs equal: a property left out of the text because it has its default
  // value must be what a new item already holds.
  static void Publish(TPublisher<TBenchItem>& p) {
    p.Integer("Left", &TBenchItem::Left, &TBenchItem::Left, 0);
    p.Integer("Top", &TBenchItem::Top, &TBenchItem::Top, 0);
    p.Integer("Width", &TBenchItem::Width, &TBenchItem::Width, 65);
    p.Integer("Height", &TBenchItem::Height, &TBenchItem::Height, 25);
    p.String("Caption", &TBenchItem::Caption, &TBenchItem::Caption);
    p.Integer("Color", &TBenchItem::Color, &TBenchItem::Color, 0, SubrangeType("TColor", INT32_MIN, INT32_MAX));
    p.Bool("Visible", &TBenchItem::Visible, &TBenchItem::Visible, true);
    p.Enum("Align", &TBenchItem::Align, &TBenchItem::Align, alNone,
           EnumType("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}));
    p.Set("Style", &TBenchItem::Style, &TBenchItem::Style, TSet<TStyle>{},
          SetType("TStyles", EnumType("TStyle", {"stBold", "stItalic", "stUnderline"})));
    p.Float("Ratio", &TBenchItem::Ratio, &TBenchItem::Ratio, 0);
  }
  int Left = 0, Top = 0, Width = 65, Height = 25;
  std::string Caption;
  int Color = 0;
  bool Visible = true;
  TAlign Align = alNone;
  TSet<TStyle> Style;
  long double Ratio = 0;
};

class TBenchForm : public TComponent {
  QK_CLASS(TBenchForm, TComponent)
  using TComponent::TComponent;
};

constexpr int kComponents = 10000;

const std::string& FormText() {
  // The static initialiser runs once, so the classes are registered once and every benchmark reads
  // the same text. Registration happens here, so the text must be fetched before anything is read
  // from it.
  static const std::string text = [] {
    RegisterClasses({TBenchItem::ClassInfo(), TBenchForm::ClassInfo()});
    TBenchForm form(nullptr);
    form.SetName("Form1");
    for (int i = 0; i < kComponents; ++i) {
      // The form is passed as owner, which is why nothing here deletes the items.
      auto* c = new TBenchItem(&form);
      c->SetName("Item" + std::to_string(i));
      // The values cycle at different lengths so that items differ. Item 7 gets Left 7, Top 0,
      // Width 17, Visible true, Align alTop, all three styles and Ratio 1.75.
      c->Left = i % 1000;
      c->Top = i / 10;
      c->Width = 10 + i % 90;
      c->Caption = "Item number " + std::to_string(i);
      c->Color = 0x102030 + i;
      c->Visible = i % 3 != 0;
      c->Align = static_cast<TAlign>(i % 6);
      // i % 8 runs through every combination of the three style bits, the empty set included.
      c->Style = TSet<TStyle>::FromBits(static_cast<std::uint32_t>(i % 8));
      c->Ratio = i * 0.25L;
    }
    return WriteComponentText(&form);
  }();
  return text;
}

void BM_ReadForm(benchmark::State& state) {
  // Fetching the text before the loop keeps its generation out of the measured time.
  const std::string& text = FormText();
  for (auto _ : state) {
    TComponent* root = ReadComponentText(text);
    // Each pass must free its tree or memory would grow with the iteration count. The clock is
    // stopped meanwhile, so only reading is measured.
    state.PauseTiming();
    root->Free();
    state.ResumeTiming();
  }
  // The count is per iteration: this flag multiplies it by the iterations and divides by the
  // elapsed time.
  state.counters["components/s"] =
      benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadForm)->Unit(benchmark::kMillisecond);

void BM_WriteForm(benchmark::State& state) {
  // The form is read once, outside the loop, so only writing is timed.
  TOwnedPtr<TComponent> root(ReadComponentText(FormText()));
  for (auto _ : state) {
    std::string out = WriteComponentText(root.get());
    // Marks the result as used, so the compiler cannot drop the work that produced it.
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["components/s"] =
      benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteForm)->Unit(benchmark::kMillisecond);

}  // namespace qk::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The budget check: best of five reads against 50 ms.
  const std::string& text = qk::bench::FormText();
  // The starting values are far above any real time, so the first pass replaces them. The minimum
  // is kept because other load on the machine can only add time.
  double best = 1e9, bestFree = 1e9;
  for (int i = 0; i < 5; ++i) {
    auto start = std::chrono::steady_clock::now();
    qk::TComponent* root = qk::ReadComponentText(text);
    // One reading of the clock ends the read and starts the free, so the two times do not overlap.
    auto read = std::chrono::steady_clock::now();
    root->Free();
    auto freed = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(read - start).count();
    double freeMs = std::chrono::duration<double, std::milli>(freed - read).count();
    if (ms < best) best = ms;
    if (freeMs < bestFree) bestFree = freeMs;
  }
  std::printf("freeing the form: best %.2f ms\n", bestFree);
  // Times are in milliseconds, hence the division by 1000: a best of 40 ms gives 250,000
  // components per second and a ratio of 0.80.
  std::printf("read %d components (%zu bytes): best %.2f ms, %.0f components/s, ratio to the 50 ms budget %.2f\n",
              qk::bench::kComponents, text.size(), best, qk::bench::kComponents / (best / 1000.0),
              best / 50.0);
  return 0;
}
