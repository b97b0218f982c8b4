// TqLed: defaults and storage, setters that compare first or not, blinking
// through the stepped clock, the designer rules, and the painted looks.
#include "quorvelkit/Qled.h"

#include <gtest/gtest.h>

#include "common/Golden.h"
#include "pack/frame/PackFixture.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/graphics/Bitmap.h"

namespace qk::test {
namespace {

class LedTest : public PackFixture {
 protected:
  // The form owns the lamp, and both counters belong to the fixture. A test that assigns its own
  // OnChange or OnPaint takes the lamp off that counter.
  TqLed* NewLed(int left = 0, int top = 0) {
    auto* led = new TqLed(form);
    led->SetParent(form);
    led->SetLeft(left);
    led->SetTop(top);
    led->OnPaint = [this](TObject*) { ++paints; };
    led->OnChange = [this](TObject*) { ++changes; };
    return led;
  }
  int paints = 0;
  int changes = 0;
};

TEST_F(LedTest, NewLedHoldsItsDefaultsAndStoresOnlyLedColor) {
  TOwnedPtr<TqLed> led(new TqLed(nullptr));
  EXPECT_FALSE(led->SteelLook());
  EXPECT_EQ(led->LedStyle(), lstRound);
  EXPECT_EQ(led->Width(), 17);
  EXPECT_EQ(led->Height(), 17);
  EXPECT_EQ(led->LEDColor(), lctRed);
  EXPECT_FALSE(led->Enabled());
  // TqLed has an Enabled of its own that tells whether the lamp is lit. The qualified call reaches
  // the state of the control, which stays true while the lamp is dark.
  EXPECT_TRUE(led->TControl::Enabled()) << "the control's own enabled state is untouched";
  EXPECT_FALSE(led->Blink());
  EXPECT_EQ(led->BlinkInterval(), 500);
  EXPECT_EQ(led->BlinkTimer(), nullptr);
  EXPECT_TRUE(led->ControlStyle().Contains(csOpaque));
  led->SetName("Led1");
  // LEDColor is written even though red is its default, while the other defaults are left out.
  EXPECT_EQ(WriteComponentText(led.get()), "object Led1: TqLed\n  LEDColor = lctRed\nend\n");
}

TEST_F(LedTest, FormRoundTripKeepsEveryValue) {
  TOwnedPtr<TqLed> led(new TqLed(nullptr));
  led->SetName("Led1");
  led->SetSteel(true);
  led->SetStyle(lstSquare);
  led->SetBounds(3, 4, 40, 30);
  led->WriteLedColor(lctCyan);
  led->writeLedOn(true);
  led->SetBlink(true);
  // The interval is set with the blink already running, the same order in which the form text is
  // read back.
  led->SetInterval(250);
  led->SetHint("lamp");
  const std::string text = WriteComponentText(led.get());
  TOwnedPtr<TComponent> back(ReadComponentText(text));
  auto* copy = dynamic_cast<TqLed*>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->SteelLook());
  EXPECT_EQ(copy->LedStyle(), lstSquare);
  EXPECT_EQ(copy->BoundsRect(), TRect(3, 4, 43, 34));
  EXPECT_EQ(copy->LEDColor(), lctCyan);
  EXPECT_TRUE(copy->Enabled());
  EXPECT_TRUE(copy->Blink());
  EXPECT_EQ(copy->BlinkInterval(), 250);
  // Blink is read before BlinkInterval: the interval replaces the timer.
  ASSERT_NE(copy->BlinkTimer(), nullptr);
  EXPECT_EQ(copy->BlinkTimer()->Interval(), 250);
  EXPECT_EQ(WriteComponentText(copy), text);
}

TEST_F(LedTest, BorderUnitFollowsTheWidthOnly) {
  // The unit is width / 17 in whole numbers, held within 1 to 6. So 33 still gives 1, 34 gives 2,
  // 101 gives 5 and 102 gives 6, while 5 is raised to 1 and 1000 is cut to 6.
  const struct {
    int width, unit;
  } cases[] = {{5, 1},  {16, 1},  {17, 1},  {33, 1},  {34, 2},
               {40, 2}, {101, 5}, {102, 6}, {110, 6}, {1000, 6}};
  for (auto c : cases) EXPECT_EQ(TqLed::BorderUnit(c.width), c.unit) << c.width;
}

TEST_F(LedTest, SettersCompareFirstOrRepaintAsDeclared) {
  form->Show();
  TqLed* led = NewLed();
  Application->ProcessMessages();
  // The first paint is already done here, so the counts below belong to the setters.
  paints = changes = 0;

  led->writeLedOn(false);  // the value it holds
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(changes, 0);
  led->writeLedOn(true);  // refreshes before returning, then OnChange
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(changes, 1);

  led->WriteLedColor(lctRed);  // same value: repaints anyway, at once
  EXPECT_EQ(paints, 2);
  led->SetStyle(lstRound);  // same value: nothing
  // The count stays at 2 until messages run, which tells this deferred repaint from the immediate
  // one of WriteLedColor.
  led->SetSteel(false);     // same value: invalidates anyway
  EXPECT_EQ(paints, 2);
  Application->ProcessMessages();
  EXPECT_EQ(paints, 3);
  led->SetStyle(lstSquare);
  led->SetSteel(true);  // several invalidations, one paint
  Application->ProcessMessages();
  EXPECT_EQ(paints, 4);
  EXPECT_EQ(changes, 1);
}

TEST_F(LedTest, BlinksOnTheSteppedClockAndStopsWhereItIs) {
  form->Show();
  TqLed* led = NewLed();
  led->SetBlink(true);
  ASSERT_NE(led->BlinkTimer(), nullptr);
  EXPECT_EQ(led->BlinkTimer()->Interval(), 500);
  // The steps straddle the first tick at 500 ms: nothing at 490, one change at 510. The next 1000
  // ms bring the ticks at 1000 and 1500, and after three toggles a lamp that began dark is lit.
  Run(490);
  EXPECT_EQ(changes, 0);
  Run(20);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(led->Enabled());
  Run(1000);
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(led->Enabled());
  led->SetBlink(false);
  EXPECT_EQ(led->BlinkTimer(), nullptr);
  Run(2000);
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(led->Enabled()) << "stays where the last tick put it";

  led->SetBlink(true);
  // The new interval replaces the running timer, so 1000 ms give ten ticks and the count goes from
  // 3 to 13.
  led->SetInterval(100);
  ASSERT_NE(led->BlinkTimer(), nullptr);
  EXPECT_EQ(led->BlinkTimer()->Interval(), 100);
  Run(1000);
  EXPECT_EQ(changes, 13);
}

TEST_F(LedTest, BlinkingHandlerMayStopTheBlinkFromOnChange) {
  form->Show();
  TqLed* led = NewLed();
  // The handler removes the timer whose tick is calling it, so the tick must cope with the timer
  // being gone when it returns.
  led->OnChange = [&](TObject*) { led->SetBlink(false); };
  led->SetBlink(true);
  Run(600);
  EXPECT_FALSE(led->Blink());
  EXPECT_EQ(led->BlinkTimer(), nullptr);
  EXPECT_TRUE(led->Enabled());
}

TEST_F(LedTest, BlinkingHandlerMayFreeTheLed) {
  form->Show();
  TqLed* led = NewLed();
  bool freed = false;
  led->OnChange = [&](TObject*) {
    qk::Free(led);
    freed = true;
  };
  led->SetBlink(true);
  // The time runs past a second tick at 1000 ms, which would reach a freed lamp if its timer had
  // outlived it.
  Run(1200);
  EXPECT_TRUE(freed);
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(LedTest, InTheDesignerBlinkStartsAndAnIntervalChangeStopsIt) {
  form->Show();
  TqLed* led = NewLed();
  led->SetDesigning(true);
  led->SetBlink(true);
  ASSERT_NE(led->BlinkTimer(), nullptr);
  Run(1000);
  EXPECT_EQ(changes, 2);
  // In design mode a new interval drops the timer and starts no other, although Blink stays true.
  // Outside it the timer is replaced, as the stepped clock test shows.
  led->SetInterval(300);
  EXPECT_TRUE(led->Blink());
  EXPECT_EQ(led->BlinkTimer(), nullptr);
  Run(1000);
  EXPECT_EQ(changes, 2);
}

TEST_F(LedTest, OnPaintDrawsOverTheFinishedImage) {
  form->Show();
  TqLed* led = NewLed(10, 10);
  led->OnPaint = [led](TObject* Sender) {
    EXPECT_EQ(Sender, led);
    led->Canvas()->SetPixels(8, 8, clBlue);
  };
  gdi::Surface s = Render(*led);
  // The blue pixel survives only if the handler runs after the lamp is drawn. Its neighbour at (9,
  // 9) still has the dark red of an unlit lamp.
  EXPECT_EQ(ColorAt(s, 8, 8), clBlue);
  EXPECT_EQ(ColorAt(s, 9, 9), clMaroon);
}

TEST_F(LedTest, SquareShadowDashesCoverExactlyTheGivenColumns) {
  TqLed* led = NewLed();
  led->SetStyle(lstSquare);
  led->SetBounds(0, 0, 40, 40);  // b = 2
  gdi::Surface s = Render(*led);
  const int W = 40, H = 40, b = 2;
  for (int x = W - 10 * b; x < W - 3 * b; ++x) {
    // With b = 2 the scan covers x = 20 to 33 on row 30, and the dashes are 28 to 31 and 22 to 25.
    // The right end of each range is excluded.
    const bool dash = (x >= W - 6 * b && x < W - 4 * b) || (x >= W - 9 * b && x < W - 7 * b);
    EXPECT_EQ(ColorAt(s, x, H - 5 * b) == clGray, dash) << "x = " << x;
  }
  EXPECT_NE(ColorAt(s, W - 6 * b, H - 4 * b), clGray) << "bottom edge excluded";
  EXPECT_EQ(ColorAt(s, 4 * b, 4 * b), clWhite);
  EXPECT_EQ(ColorAt(s, 7 * b, 4 * b), clSilver);
}

// Sheets of every colour, dark and lit, plain and on steel, per style and size:
// rows plain dark, plain lit, steel dark, steel lit; columns in LedColorType order.
TEST_F(LedTest, PaintsEveryLookAsTheGoldenSheets) {
  for (LedStyleType style : {lstRound, lstSquare}) {
    // The three sizes give border units 1, 2 and 6.
    for (int size : {17, 40, 110}) {
      TForm* sheet = new TForm(nullptr);
      sheet->SetBorderStyle(bsNone);
      sheet->SetBounds(0, 0, 8 * (size + 2), 4 * (size + 2));
      for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 8; ++col) {
          auto* led = new TqLed(sheet);
          led->SetParent(sheet);
          // Each lamp has a slot of size + 2 with a one pixel margin, so a 17 pixel sheet measures
          // 8 * 19 = 152 by 4 * 19 = 76.
          led->SetBounds(col * (size + 2) + 1, row * (size + 2) + 1, size, size);
          led->SetStyle(style);
          led->WriteLedColor(static_cast<LedColorType>(col));
          led->SetSteel(row >= 2);
          led->writeLedOn(row % 2 == 1);
        }
      }
      gdi::Surface s;
      sheet->PaintTo(s);
      ExpectGolden(s, std::string("displays/led_") + (style == lstRound ? "round_" : "square_") +
                          std::to_string(size));
      // The sheet has no owner and must be freed here. It owns its 32 lamps, so they go with it.
      qk::Free(sheet);
    }
  }
}

TEST_F(LedTest, TallNarrowAndWideLedsDrawWithTheirWidthsUnit) {
  TForm* sheet = new TForm(nullptr);
  sheet->SetBorderStyle(bsNone);
  sheet->SetBounds(0, 0, 150, 60);
  auto add = [&](int x, int w, int h, LedStyleType st) {
    auto* led = new TqLed(sheet);
    led->SetParent(sheet);
    led->SetBounds(x, 0, w, h);
    led->SetStyle(st);
    led->writeLedOn(true);
  };
  // A width of 12 gives unit 1 despite the height of 40. The last lamp gets unit 6 from its width
  // of 110, although it is only 24 high.
  add(0, 12, 40, lstRound);
  add(14, 12, 40, lstSquare);
  add(28, 110, 24, lstRound);
  gdi::Surface s;
  sheet->PaintTo(s);
  ExpectGolden(s, "displays/led_odd_shapes");
  qk::Free(sheet);
}

}  // namespace
}  // namespace qk::test
