// The LED page: TqLed in its eight colours, round and square, lit and dark,
// with and without the steel rim, and one that blinks by itself.
#include "Gallery.h"

#include "quorvelkit/Qled.h"

namespace gallery {

using namespace qk;

namespace {

constexpr LedColorType kColours[] = {lctRed,      lctBlue, lctGreen, lctyellow,
                                     lctMangenta, lctGrey, lctCyan,  lctWhite};
constexpr const char* kColourNames[] = {"Red",     "Blue", "Green", "Yellow",
                                        "Magenta", "Grey", "Cyan",  "White"};

constexpr int kLedSize = 28;
constexpr int kColumnLeft = 132;
constexpr int kColumnStep = 52;

struct LedRow {
  const char* caption;
  LedStyleType style;
  bool lit;
  bool steel;
};

}  // namespace

std::unique_ptr<TForm> LedPage(const TPageContext& ctx) {
  auto form = NewPanelForm("Leds", "Quorvelkit gallery: LEDs", 120, 90, 552, 444);
  TForm* f = form.get();
  Heading(f, 12, 10, "TqLed: eight colours, two styles, lit and dark");

  for (int c = 0; c < 8; ++c) Caption(f, kColumnLeft + c * kColumnStep - 4, 36, kColourNames[c]);

  const LedRow rows[] = {
      {"Round, lit", lstRound, true, false},   {"Round, dark", lstRound, false, false},
      {"Square, lit", lstSquare, true, false}, {"Square, dark", lstSquare, false, false},
      {"Steel, lit", lstRound, true, true},    {"Steel, square", lstSquare, true, true},
  };
  int top = 54;
  for (const LedRow& row : rows) {
    Caption(f, 12, top + 13, row.caption);
    TPanel* bezel = Bezel(f, kColumnLeft - 12, top, 8 * kColumnStep + 4, kLedSize + 12);
    for (int c = 0; c < 8; ++c) {
      auto* led = Put<TqLed>(bezel, f, 10 + c * kColumnStep, 6, kLedSize, kLedSize);
      led->SetStyle(row.style);
      led->WriteLedColor(kColours[c]);
      led->SetSteel(row.steel);
      led->writeLedOn(row.lit);
    }
    top += kLedSize + 20;
  }

  // Status lamps as they are used on a panel: a caption beside each, one
  // blinking by itself and a large one with the steel rim.
  Heading(f, 12, top + 4, "In use");
  TPanel* status = Bezel(f, 12, top + 24, 528, 64);
  struct Lamp {
    const char* caption;
    LedColorType colour;
    bool lit;
    bool blink;
  };
  const Lamp lamps[] = {{"Power", lctGreen, true, false},
                        {"Alarm (blinks)", lctRed, true, true},
                        {"Standby", lctyellow, false, false},
                        {"Link", lctCyan, true, false}};
  int x = 12;
  for (const Lamp& lamp : lamps) {
    auto* led = Put<TqLed>(status, f, x, 20, 22, 22);
    led->WriteLedColor(lamp.colour);
    led->writeLedOn(lamp.lit);
    // Blinking is a timer of its own; a still image shows the lamp lit.
    if (lamp.blink && ctx.live) led->SetBlink(true);
    Caption(status, x + 28, 25, lamp.caption);
    x += 112;
  }
  auto* big = Put<TqLed>(status, f, 462, 6, 52, 52);
  big->WriteLedColor(lctBlue);
  big->SetSteel(true);
  big->writeLedOn(true);
  return form;
}

}  // namespace gallery
