// Reading forms of live controls against reading the same number of plain
// components, in one run: 10,000 standard controls (labels, panels,
// buttons, edits) beside 10,000 plain components with the same properties
// (the target is at most 2x), then forms of 1,000 to 100,000 labels to show
// how the cost grows (linear: the time per label stays flat), then freeing
// and building forms of many controls.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/ExtCtrls.h"
#include "quorvelkit/host/Host.h"

namespace qk::bench {
namespace {

// The peer: a plain component with the properties a form file gives a
// control, and a plain root.
class TPlainItem : public TComponent {
  QK_CLASS(TPlainItem, TComponent)
  using TComponent::TComponent;
  static void Publish(TPublisher<TPlainItem>& p) {
    p.Integer("Left", &TPlainItem::Left, &TPlainItem::Left, 0);
    p.Integer("Top", &TPlainItem::Top, &TPlainItem::Top, 0);
    p.Integer("Width", &TPlainItem::Width, &TPlainItem::Width, 0);
    p.Integer("Height", &TPlainItem::Height, &TPlainItem::Height, 0);
    p.String("Caption", &TPlainItem::Caption, &TPlainItem::Caption);
    p.Integer("TabOrder", &TPlainItem::TabOrder, &TPlainItem::TabOrder, -1);
  }
  int Left = 0, Top = 0, Width = 0, Height = 0, TabOrder = -1;
  std::string Caption;
};

class TPlainForm : public TComponent {
  QK_CLASS(TPlainForm, TComponent)
  using TComponent::TComponent;
};

const char* const kStandard[] = {"TLabel", "TPanel", "TButton", "TEdit"};

// A form of n objects; classOf(i) names the class of object i.
template <class F>
std::string FormOf(const char* rootClass, int n, F classOf) {
  std::string text = std::string("object Form1: ") + rootClass + "\n";
  text.reserve(static_cast<std::size_t>(n) * 110);
  for (int i = 0; i < n; ++i) {
    const std::string cls = classOf(i);
    text += "  object C" + std::to_string(i) + ": " + cls + "\n";
    text += "    Left = " + std::to_string(i % 97 * 8) + "\n";
    text += "    Top = " + std::to_string(i / 97 * 4 % 600) + "\n";
    text += "    Width = 60\n    Height = 20\n";
    if (cls != "TEdit") text += "    Caption = 'Item " + std::to_string(i) + "'\n";
    if (cls == "TButton" || cls == "TEdit" || cls == "TPlainItem")
      text += "    TabOrder = " + std::to_string(i) + "\n";
    text += "  end\n";
  }
  return text + "end\n";
}

struct Timing {
  double readMs;
  double freeMs;
};

// Best of `runs` reads (and the frees after them).
Timing Time(const std::string& text, int runs) {
  Timing best{1e18, 1e18};
  for (int r = 0; r < runs; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    TComponent* root = ReadComponentText(text);
    auto t1 = std::chrono::steady_clock::now();
    root->Free();
    auto t2 = std::chrono::steady_clock::now();
    best.readMs = std::min(best.readMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
    best.freeMs = std::min(best.freeMs, std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  return best;
}

// Builds a form of n labels in code (no form file), best of runs.
double BuildMs(int n, int runs) {
  double best = 1e18;
  for (int r = 0; r < runs; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    auto* form = new TForm(nullptr);
    for (int i = 0; i < n; ++i) {
      auto* l = new TLabel(form);
      l->SetParent(form);
      l->SetBounds(i % 97 * 8, i / 97 * 4 % 600, 60, 20);
    }
    auto t1 = std::chrono::steady_clock::now();
    form->Free();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

}  // namespace
}  // namespace qk::bench

int main(int argc, char** argv) {
  using namespace qk::bench;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // lines show as they come
  // --quick: smaller sizes, for a smoke run. --first: only the first line
  // (standard controls against plain components), for profiling it alone.
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const bool firstOnly = argc > 1 && std::strcmp(argv[1], "--first") == 0;
  qk::host::THost host(qk::host::THostKind::Headless, qk::host::TClockMode::Manual);
  qk::Application->Initialize();
  qk::RegisterClasses({TPlainItem::ClassInfo(), TPlainForm::ClassInfo()});

  const int n = quick ? 2000 : 10000;
  const std::string controls = FormOf("TForm", n, [](int i) { return kStandard[i % 4]; });
  const std::string plain = FormOf("TPlainForm", n, [](int) { return "TPlainItem"; });
  const Timing c = Time(controls, 3), p = Time(plain, 3);
  std::printf("read %d standard controls: %.1f ms; %d plain components: %.1f ms; "
              "ratio %.2f (target <= 2)\n",
              n, c.readMs, n, p.readMs, c.readMs / p.readMs);
  std::printf("free %d standard controls: %.1f ms; %d plain components: %.1f ms; ratio %.2f\n", n,
              c.freeMs, n, p.freeMs, c.freeMs / p.freeMs);
  if (firstOnly) return 0;

  // Plain components of the same count beside each size: what the machine
  // itself adds (caches, allocation) as forms grow.
  std::printf("labels  read ms  us/label  free ms  build ms  plain read ms  us/plain\n");
  double first = 0;
  const int sizes[] = {1000, 3000, 10000, 30000, 100000};
  for (int size : sizes) {
    if (quick && size > 10000) break;
    const std::string labels = FormOf("TForm", size, [](int) { return "TLabel"; });
    const Timing t = Time(labels, size >= 30000 ? 1 : 3);
    const double build = BuildMs(size, size >= 30000 ? 1 : 3);
    const std::string plainOfSize = FormOf("TPlainForm", size, [](int) { return "TPlainItem"; });
    const Timing pt = Time(plainOfSize, size >= 30000 ? 1 : 3);
    const double per = t.readMs * 1000 / size;
    if (first == 0) first = per;
    std::printf("%6d  %7.1f  %8.2f  %7.1f  %8.1f  %13.1f  %8.2f\n", size, t.readMs, per, t.freeMs,
                build, pt.readMs, pt.readMs * 1000 / size);
    if (size == sizes[std::size(sizes) - 1] || (quick && size == 10000))
      std::printf("growth: time per label at %d is %.2fx that at 1000 (linear: about 1)\n", size,
                  per / first);
  }
  return 0;
}
