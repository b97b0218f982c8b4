// TqkPeakOmeter: percentages and their read-back, zones, block geometry,
// the empty range and odd bar counts, form round trips, and the looks.
#include "quorvelkit/pack/displays/PeakMeter.h"

#include <gtest/gtest.h>

#include "common/Golden.h"
#include "pack/frame/PackFixture.h"
#include "quorvelkit/classes/FormFile.h"

namespace qk::test {
namespace {

class PeakMeterTest : public PackFixture {
 protected:
  TqkPeakOmeter* Drop(int left = 0, int top = 0) {
    auto* m = new TqkPeakOmeter(form);
    m->SetParent(form);
    m->SetLeft(left);
    m->SetTop(top);
    m->OnChange = [this](TObject*) { ++changes; };
    return m;
  }
  // The colour in the middle of vertical block k (1 at the bottom) of a
  // meter with blocks t pixels thick.
  TColor Block(const gdi::Surface& s, int k, int t = 6) {
    return ColorAt(s, s.Width() / 2, s.Height() - 1 - (k - 1) * t - t / 2);
  }
  gdi::Surface Shown(TqkPeakOmeter& m) {
    form->Show();
    Application->ProcessMessages();
    return Render(m);
  }
  int changes = 0;
};

TEST_F(PeakMeterTest, NewMeterHoldsItsDefaultsAndStoresNothing) {
  TOwnedPtr<TqkPeakOmeter> m(new TqkPeakOmeter(nullptr));
  EXPECT_EQ(m->Width(), 34);
  EXPECT_EQ(m->Height(), 152);
  EXPECT_EQ(m->Min(), 0);
  EXPECT_EQ(m->Max(), 100);
  EXPECT_EQ(m->GetValue(), 0);
  EXPECT_EQ(m->GetColPos2(), 75);
  EXPECT_EQ(m->GetColPos3(), 90);
  EXPECT_EQ(m->NumberOfBars(), 25);
  EXPECT_EQ(m->Style(), qkdsRect);
  EXPECT_EQ(m->Orientation(), qkpVertical);
  EXPECT_TRUE(m->UseGap());
  EXPECT_EQ(m->Color(), clBlack);
  EXPECT_TRUE(m->ControlStyle().Contains(csOpaque));
  m->SetName("Peak1");
  EXPECT_EQ(WriteComponentText(m.get()), "object Peak1: TqkPeakOmeter\nend\n");
}

TEST_F(PeakMeterTest, DefaultZonesFallBetweenBlocks) {
  TqkPeakOmeter* m = Drop();
  gdi::Surface s = Shown(*m);
  // Step 4: zone 2 begins at q = 76 (block 20), zone 3 at q = 92 (block 24).
  EXPECT_EQ(Block(s, 1), 0x002000);
  EXPECT_EQ(Block(s, 19), 0x002000);
  EXPECT_EQ(Block(s, 20), 0x002020);
  EXPECT_EQ(Block(s, 23), 0x002020);
  EXPECT_EQ(Block(s, 24), 0x000020);
  // The gap row between blocks 1 and 2, and the unused top row.
  EXPECT_EQ(ColorAt(s, 17, 145), clBlack);
  EXPECT_EQ(ColorAt(s, 17, 0), clBlack);
  EXPECT_EQ(ColorAt(s, 17, 1), 0x000020) << "the last block reaches y = 1";
}

TEST_F(PeakMeterTest, ValueLightsTheBlocksBelowTheLevel) {
  TqkPeakOmeter* m = Drop();
  m->SetValue(50);
  gdi::Surface s = Shown(*m);
  EXPECT_EQ(Block(s, 13), 0x00FF00) << "q = 48";
  EXPECT_EQ(Block(s, 14), 0x002000) << "q = 52";
  m->SetValue(95);
  s = Shown(*m);
  EXPECT_EQ(Block(s, 20), 0x00FFFF);
  EXPECT_EQ(Block(s, 24), 0x0000FF);
}

TEST_F(PeakMeterTest, PercentagesAndQuantisedReadBack) {
  const struct {
    int min, max, value, percent, readBack;
  } cases[] = {
      {0, 1000, 555, 55, 550},
      {0, 100, 150, 100, 100},  // clamped to the range
      {0, 100, -5, 0, 0},
      {-50, 50, 0, 50, 0},
      {0, 3, 1, 33, 1},                         // 0.99 rounds to 1
      {0, 8, 1, 12, 1},                         // 0.96
      {-2147483647 - 1, 2147483647, 0, 50, 0},  // no overflow on the widest range
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.value);
    TOwnedPtr<TqkPeakOmeter> m(new TqkPeakOmeter(nullptr));
    m->SetMax(c.max);
    m->SetMin(c.min);
    m->SetValue(c.value);
    EXPECT_EQ(m->LevelPercent(), c.percent);
    EXPECT_EQ(m->GetValue(), c.readBack);
  }
}

TEST_F(PeakMeterTest, SettersCompareFirst) {
  TqkPeakOmeter* m = Drop();
  m->SetValue(50);
  m->SetValue(50);
  m->SetValue(51);  // still 51 %: a change
  m->SetMax(1000);
  m->SetValue(515);  // 51 %: nothing
  EXPECT_EQ(changes, 2);
  m->SetColPos2(900);
  m->SetColPos2(905);  // 90 %
  EXPECT_EQ(m->Color2Percent(), 90);
  EXPECT_EQ(changes, 2) << "zone positions fire no event";
}

TEST_F(PeakMeterTest, ZoneTwoAboveZoneThreeRaisesIt) {
  TOwnedPtr<TqkPeakOmeter> m(new TqkPeakOmeter(nullptr));
  m->SetColPos2(95);
  EXPECT_EQ(m->GetColPos2(), 95);
  EXPECT_EQ(m->GetColPos3(), 95);
}

TEST_F(PeakMeterTest, RangeChangesKeepTheDisplay) {
  TOwnedPtr<TqkPeakOmeter> m(new TqkPeakOmeter(nullptr));
  m->SetValue(40);
  m->SetMax(200);
  EXPECT_EQ(m->LevelPercent(), 40);
  EXPECT_EQ(m->GetValue(), 80);
  EXPECT_EQ(m->GetColPos2(), 150);
  // Each end is clamped by the other.
  m->SetMin(500);
  EXPECT_EQ(m->Min(), 200);
  m->SetMax(-10);
  EXPECT_EQ(m->Max(), 200);
}

TEST_F(PeakMeterTest, EmptyRangeReadsAsZeroPercent) {
  TOwnedPtr<TqkPeakOmeter> m(new TqkPeakOmeter(nullptr));
  m->SetValue(60);
  m->SetMax(0);  // Min = Max = 0
  EXPECT_EQ(m->LevelPercent(), 0);
  EXPECT_EQ(m->GetValue(), 0);
  m->SetMin(-20);
  m->SetMax(-20);
  m->SetValue(-20);
  m->SetValue(5);
  EXPECT_EQ(m->GetValue(), -20);
  EXPECT_EQ(m->LevelPercent(), 0);
}

TEST_F(PeakMeterTest, OddBarCounts) {
  TqkPeakOmeter* m = Drop();
  m->SetValue(100);
  for (int n : {0, -3}) {
    SCOPED_TRACE(n);
    m->SetNum(n);
    gdi::Surface s = Shown(*m);
    for (int y = 0; y < s.Height(); y += 7) EXPECT_EQ(ColorAt(s, 17, y), clBlack) << y;
  }
  // More bars than pixels: every block is zero thick; painting stays quick.
  m->SetNum(50'000'000);
  gdi::Surface s = Shown(*m);
  EXPECT_EQ(ColorAt(s, 17, 75), clBlack);
  // Five bars: step 20, blocks 30 thick; q = 60 is still zone 1, q = 80 zone 2.
  m->SetNum(5);
  s = Shown(*m);
  EXPECT_EQ(Block(s, 1, 30), 0x00FF00);
  EXPECT_EQ(Block(s, 4, 30), 0x00FF00);
  EXPECT_EQ(Block(s, 5, 30), 0x00FFFF);
}

TEST_F(PeakMeterTest, CountsUpToTheLargestIntegerPaintAndEnd) {
  TqkPeakOmeter* m = Drop();
  m->SetValue(100);
  for (int n : {2147483647, 2147483646, 152, 151, 150}) {
    SCOPED_TRACE(n);
    m->SetNum(n);
    gdi::Surface s = Shown(*m);  // a loop over every block would never end here
    EXPECT_EQ(ColorAt(s, 17, 0), clBlack);
  }
}

// Block k stands for (k - 1) x 100 / N percent: with N not a divisor of
// 100 the blocks still spread over the whole range, so the top blocks
// reach the third zone and a full level lights every block.
TEST_F(PeakMeterTest, BlocksSpreadEvenlyForCountsThatDoNotDivideAHundred) {
  struct Case {
    int bars, thickness, block;
    TColor unlit;
    int level;
    TColor lit;
  };
  const Case cases[] = {
      // 40 bars, 3 px: block 40 is q = 97 (zone 3), block 31 q = 75 (zone 2),
      // block 30 q = 72 (zone 1); at 80 % block 33 (q = 80) is still dark.
      {40, 3, 40, 0x000020, 100, 0x0000FF},
      {40, 3, 31, 0x002020, 100, 0x00FFFF},
      {40, 3, 30, 0x002000, 100, 0x00FF00},
      {40, 3, 33, 0x002020, 80, 0x002020},
      // 30 bars, 5 px: block 30 is q = 96, lit by a level above 96 %.
      {30, 5, 30, 0x000020, 97, 0x0000FF},
      {30, 5, 28, 0x000020, 90, 0x000020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bars << " bars, block " << c.block);
    TqkPeakOmeter* m = Drop();
    m->SetNum(c.bars);
    EXPECT_EQ(Block(Shown(*m), c.block, c.thickness), c.unlit);
    m->SetValue(c.level);
    EXPECT_EQ(Block(Shown(*m), c.block, c.thickness), c.lit);
    Free(m);
  }
}

TEST_F(PeakMeterTest, WithoutGapBlocksTouch) {
  TqkPeakOmeter* m = Drop();
  m->SetValue(100);
  m->SetUseGap(false);
  gdi::Surface s = Shown(*m);
  EXPECT_EQ(ColorAt(s, 17, 145), 0x00FF00);
}

TEST_F(PeakMeterTest, FormRoundTripKeepsWhatWasSaved) {
  const struct {
    const char* name;
    int min, max, value, pos2;
  } cases[] = {
      {"Min above the default Max", 150, 300, 225, 280},
      {"a level that reads 0", -50, 50, 0, 25},
      {"a zone that reads its default", 50, 100, 60, 75},
      {"non-default everything", -10, 10, 7, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    TOwnedPtr<TqkPeakOmeter> m(new TqkPeakOmeter(nullptr));
    m->SetName("Peak1");
    m->SetMax(c.max);
    m->SetMin(c.min);
    m->SetValue(c.value);
    m->SetColPos2(c.pos2);
    m->SetOrientation(qkpHorizontal);
    m->SetStyle(qkdsRound);
    m->SetCol3(clFuchsia);
    m->SetNum(40);
    const std::string text = WriteComponentText(m.get());
    TOwnedPtr<TComponent> back(ReadComponentText(text));
    auto* r = dynamic_cast<TqkPeakOmeter*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Min(), c.min);
    EXPECT_EQ(r->Max(), c.max);
    EXPECT_EQ(r->LevelPercent(), m->LevelPercent());
    EXPECT_EQ(r->Color2Percent(), m->Color2Percent());
    EXPECT_EQ(r->Color3Percent(), m->Color3Percent());
    EXPECT_EQ(r->GetValue(), m->GetValue());
    EXPECT_EQ(r->Orientation(), qkpHorizontal);
    EXPECT_EQ(r->Style(), qkdsRound);
    EXPECT_EQ(r->LitColor3(), clFuchsia);
    EXPECT_EQ(r->NumberOfBars(), 40);
    EXPECT_EQ(WriteComponentText(r), text);
  }
}

TEST_F(PeakMeterTest, Looks) {
  const struct {
    const char* name;
    qkpOrientation orientation;
    qkDotStyle style;
    int value, width, height;
    bool gap;
  } cases[] = {
      {"vertical_rect_0", qkpVertical, qkdsRect, 0, 34, 152, true},
      {"vertical_rect_50", qkpVertical, qkdsRect, 50, 34, 152, true},
      {"vertical_round_95", qkpVertical, qkdsRound, 95, 34, 152, true},
      {"vertical_dot_80_nogap", qkpVertical, qkdsDot, 80, 20, 152, false},
      {"horizontal_rect_60", qkpHorizontal, qkdsRect, 60, 152, 24, true},
      {"horizontal_round_100", qkpHorizontal, qkdsRound, 100, 152, 24, true},
      {"horizontal_dot_85", qkpHorizontal, qkdsDot, 85, 152, 12, true},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    TqkPeakOmeter* m = Drop();
    m->SetBounds(0, 0, c.width, c.height);
    m->SetOrientation(c.orientation);
    m->SetStyle(c.style);
    m->SetValue(c.value);
    m->SetUseGap(c.gap);
    ExpectGolden(Shown(*m), std::string("displays/peak_") + c.name);
    qk::Free(m);
  }
}

}  // namespace
}  // namespace qk::test
