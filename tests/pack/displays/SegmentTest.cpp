// TqSegment and the glyph table: table contents, redefinition, defaults and
// storage, the size rules, the point and colon rules, and the painted looks.
#include <gtest/gtest.h>

#include "common/Golden.h"
#include "pack/frame/PackFixture.h"
#include "quorvelkit/Qseg.h"
#include "quorvelkit/classes/FormFile.h"

namespace qk::test {
namespace {

// Expected segment sets are built from segment numbers and compared with the glyph table, with the
// set a digit took from it, and with painted pixels. A digit copies its set when a character is
// assigned, so the order of redefining and assigning decides what it shows. The table is shared by
// the whole process, so a test that changes it must restore it, through the fixture's destructor
// or an explicit reset. Repaint counts are read after pumping the message loop, except for the one
// setter that paints at once.
TqSegmentSet Segs(std::initializer_list<int> list) {
  TqSegmentSet s = 0;
  // Segment n is bit n, so {4, 9} becomes 0x10 + 0x200 = 0x210.
  for (int n : list) s |= Segment(n);
  return s;
}

class SegmentTest : public PackFixture {
 protected:
  // The destructor runs even when an assertion ends the test early, so a redefined glyph cannot
  // leak into the next test.
  ~SegmentTest() override { ResetSegmentGlyphs(); }
  TqSegment* NewDigit(int left = 0, int top = 0) {
    auto* d = new TqSegment(form);
    d->SetParent(form);
    d->SetLeft(left);
    d->SetTop(top);
    // Each digit made here adds to the same counter, so a test that counts paints should work with
    // one digit.
    d->OnPaint = [this](TObject*) { ++paints; };
    return d;
  }
  int paints = 0;
};

TEST(SegmentGlyphs, TellingRowsOfTheInitialTable) {
  // The hex rows are the same kind of set written as a number: 0x6F6 is segments 1, 2, 4, 5, 6, 7,
  // 9 and 10.
  const struct {
    qChar ch;
    TqSegmentSet segments;
  } cases[] = {
      {' ', 0},
      {'&', 0},
      {'@', 0},
      {'0', Segs({1, 2, 4, 7, 9, 10, 12, 13})},
      {'O', Segs({1, 2, 4, 7, 9, 10})},
      {'1', Segs({4, 9})},
      {'7', Segs({1, 2, 4, 9})},
      {'-', Segs({5, 6})},
      {'.', Segs({16})},
      {',', Segs({16})},
      {':', Segs({15, 16})},
      {';', Segs({15, 16})},
      {'X', Segs({11, 12, 13, 14})},
      {'8', 0x6F6},
      {0xFF, 0x1900},
      {0x80, 0x696},
  };
  for (auto c : cases) EXPECT_EQ(SegmentGlyph(c.ch), c.segments) << int(c.ch);
  for (int ch = 'a'; ch <= 'z'; ++ch) {
    // In ASCII a small letter lies 32 above its capital, and both must look alike.
    EXPECT_EQ(SegmentGlyph(qChar(ch)), SegmentGlyph(qChar(ch - 32))) << char(ch);
  }
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int ch = 32; ch <= 255; ++ch) EXPECT_EQ(SegmentGlyph(qChar(ch)) & ~kSegmentMask, 0u) << ch;
}

TEST(SegmentGlyphs, RedefinitionStaysInsideTheTable) {
  ChangeACharLook('A', 0xFFFFFFFF);
  EXPECT_EQ(SegmentGlyph('A'), kSegmentMask) << "bit 0 and bits 17-31 stay clear";
  for (int ch = 0; ch < 32; ++ch) {
    ChangeACharLook(qChar(ch), Segs({1}));
    EXPECT_EQ(SegmentGlyph(qChar(ch)), 0u);
  }
  // The space is the first entry, so a low code that was clamped or wrongly offset could show up
  // here.
  EXPECT_EQ(SegmentGlyph(' '), 0u) << "codes below 32 touch no entry";
  // This test has no fixture to restore the table, and without the reset later tests would see 'A'
  // with all its segments lit.
  ResetSegmentGlyphs();
  EXPECT_EQ(SegmentGlyph('A'), 0x2F6u);
}

TEST_F(SegmentTest, RedefinedGlyphReachesOnlyDigitsAssignedLater) {
  TqSegment* d = NewDigit();
  d->SetChar('A');
  ChangeACharLook('A', Segs({1, 10}));
  EXPECT_EQ(d->Segments(), 0x2F6u);
  // Assigning 'A' again directly would count as no change and be ignored; the detour over 'B'
  // makes the digit read the table anew.
  d->SetChar('B');
  d->SetChar('A');
  EXPECT_EQ(d->Segments(), Segs({1, 10}));
  TqSegment* fresh = NewDigit(40);
  fresh->SetChar('A');
  EXPECT_EQ(fresh->Segments(), Segs({1, 10}));
}

TEST_F(SegmentTest, NewDigitHoldsItsDefaultsAndStoresOnlyItsSize) {
  TOwnedPtr<TqSegment> d(new TqSegment(nullptr));
  EXPECT_EQ(d->Char(), ' ');
  EXPECT_EQ(d->Segments(), 0u);
  EXPECT_EQ(d->Color(), clBlack);
  EXPECT_FALSE(d->ParentColor());
  EXPECT_EQ(d->LitColor(), clLime);
  EXPECT_EQ(d->UnLitColor(), 0x002000);
  EXPECT_EQ(d->Punktur(), spNone);
  EXPECT_FALSE(d->Transparent());
  EXPECT_EQ(d->Size(), 1);
  EXPECT_EQ(d->BoundsRect(), TRect(0, 0, 19, 29));
  EXPECT_TRUE(d->ControlStyle().Contains(csOpaque));
  d->SetName("Seg1");
  EXPECT_EQ(WriteComponentText(d.get()),
            "object Seg1: TqSegment\n  Width = 19\n  Height = 29\nend\n");
}

TEST_F(SegmentTest, FormRoundTripKeepsEveryValue) {
  TOwnedPtr<TqSegment> d(new TqSegment(nullptr));
  d->SetName("Seg1");
  // A code above ASCII checks that the character survives the text form.
  d->SetChar(0xC4);
  d->SetPunktur(spColon);
  d->SetColor(clNavy);
  d->SetLitColor(clRed);
  d->SetUnLitColor(clMaroon);
  d->SetTransparent(true);
  d->SetSegSize(40);  // beyond 15, as a width of 760 gives
  const std::string text = WriteComponentText(d.get());
  TOwnedPtr<TComponent> back(ReadComponentText(text));
  auto* copy = dynamic_cast<TqSegment*>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Char(), 0xC4);
  EXPECT_EQ(copy->Punktur(), spColon);
  EXPECT_EQ(copy->Segments(), d->Segments()) << "Punktur is read after Char and shows";
  EXPECT_EQ(copy->Color(), clNavy);
  EXPECT_EQ(copy->LitColor(), clRed);
  EXPECT_EQ(copy->UnLitColor(), clMaroon);
  EXPECT_TRUE(copy->Transparent());
  EXPECT_EQ(copy->Size(), 40);
  EXPECT_EQ(WriteComponentText(copy), text);
}

TEST_F(SegmentTest, WidthAndHeightOnlyChooseTheSize) {
  // The size is the width over 19 or the height over 29, rounded down and held within 1 to 255: 60
  // / 19 gives 3, 28 / 29 gives 0 and is raised to 1, and 256 is cut to 255.
  const struct {
    const char* what;
    int width, height, size;  // -1: not set
  } cases[] = {
      {"width 60", 60, -1, 3},
      {"width 30 keeps 1", 30, -1, 1},
      {"width 5", 5, -1, 1},
      {"height 116", -1, 116, 4},
      {"height 28", -1, 28, 1},
      {"width 19 x 255", 19 * 255, -1, 255},
      {"width 19 x 256 saturates", 19 * 256, -1, 255},
      {"height 29 x 1000 saturates", -1, 29 * 1000, 255},
  };
  for (auto c : cases) {
    TOwnedPtr<TqSegment> d(new TqSegment(nullptr));
    if (c.width >= 0) d->SetWidth(c.width);
    if (c.height >= 0) d->SetHeight(c.height);
    EXPECT_EQ(d->Size(), c.size) << c.what;
    // Both dimensions follow from the size, so setting one also moves the other: width 60 ends as
    // 57 by 87.
    EXPECT_EQ(d->Width(), 19 * c.size) << c.what;
    EXPECT_EQ(d->Height(), 29 * c.size) << c.what;
  }
  TOwnedPtr<TqSegment> d(new TqSegment(nullptr));
  d->SetSegSize(15);
  EXPECT_EQ(d->BoundsRect(), TRect(0, 0, 285, 435));
  d->SetSegSize(0);
  EXPECT_EQ(d->Size(), 1);
}

TEST_F(SegmentTest, PointsAndColonsFollowTheLastAssignment) {
  TqSegment* d = NewDigit();
  d->SetChar('8');
  d->SetPunktur(spColon);
  // The colon adds 15 and 16 to the character's segments; changing it to a point below must take
  // 15 away again.
  EXPECT_EQ(d->Segments(), Segs({1, 2, 4, 5, 6, 7, 9, 10, 15, 16}));
  d->SetPunktur(spPunktum);
  EXPECT_EQ(d->Segments(), Segs({1, 2, 4, 5, 6, 7, 9, 10, 16}));
  d->SetChar('1');  // the new character's own dots; Punktur keeps its value
  EXPECT_EQ(d->Segments(), Segs({4, 9}));
  EXPECT_EQ(d->Punktur(), spPunktum);
  d->SetPunktur(spNone);
  d->SetChar('.');
  EXPECT_EQ(d->Segments(), Segs({16}));
  d->SetChar(':');
  EXPECT_EQ(d->Segments(), Segs({15, 16}));
  d->SetChar(5);  // below the table: nothing lit
  EXPECT_EQ(d->Segments(), 0u);
}

TEST_F(SegmentTest, SettersCompareFirst) {
  form->Show();
  TqSegment* d = NewDigit();
  Application->ProcessMessages();
  // The paint caused by creating the digit has just run and must not be counted.
  paints = 0;
  // These six assignments repeat the current values, so none may cause a paint, not even the
  // transparency setter that otherwise paints at once.
  d->SetChar(' ');
  d->SetLitColor(clLime);
  d->SetUnLitColor(0x002000);
  d->SetPunktur(spNone);
  d->SetSegSize(1);
  d->SetTransparent(false);
  Application->ProcessMessages();
  EXPECT_EQ(paints, 0);
  d->SetChar('A');
  d->SetLitColor(clRed);
  EXPECT_EQ(paints, 0) << "invalidates, paints later";
  Application->ProcessMessages();
  // Two changes before one pump are merged into a single paint.
  EXPECT_EQ(paints, 1);
  d->SetTransparent(true);  // repaints at once
  EXPECT_EQ(paints, 2);
}

TEST_F(SegmentTest, TransparentDigitDrawsNoBackgroundButItsUnlitSegments) {
  form->SetColor(clTeal);
  TqSegment* d = NewDigit(5, 5);
  d->SetChar('1');
  d->SetTransparent(true);
  gdi::Surface s = Render(*d);
  // The corner belongs to no segment, so it shows what lies behind: the form's teal here, and the
  // digit's own black once it is opaque.
  EXPECT_EQ(ColorAt(s, 0, 0), clTeal);
  EXPECT_EQ(ColorAt(s, 3, 5), 0x002000) << "segment 2, unlit";
  EXPECT_EQ(ColorAt(s, 15, 5), clLime) << "segment 4, lit";
  d->SetTransparent(false);
  s = Render(*d);
  EXPECT_EQ(ColorAt(s, 0, 0), clBlack);
}

// Characters across the table at one size; the top row opaque, the bottom
// row transparent on a teal form.
TEST_F(SegmentTest, PaintsDigitsAsTheGoldenSheets) {
  const char chars[] = {'0', '8', 'A', 'X', 'K', '%', '$', '.', '?'};
  for (int size : {1, 2, 5}) {
    TForm* sheet = new TForm(nullptr);
    sheet->SetBorderStyle(bsNone);
    sheet->SetColor(clTeal);
    // The extra column holds a '5' with a colon, which makes ten columns; at size 5 the sheet is
    // 950 by 290.
    const int n = static_cast<int>(std::size(chars)) + 1;
    sheet->SetBounds(0, 0, n * 19 * size, 2 * 29 * size);
    for (int row = 0; row < 2; ++row) {
      for (int i = 0; i < n; ++i) {
        auto* d = new TqSegment(sheet);
        d->SetParent(sheet);
        d->SetSegSize(size);
        d->SetBounds(i * 19 * size, row * 29 * size, 0, 0);
        d->SetChar(qChar(i < n - 1 ? chars[i] : '5'));
        // The colon has to be set after the character, because assigning a character replaces the
        // dots with its own.
        if (i == n - 1) d->SetPunktur(spColon);
        d->SetTransparent(row == 1);
      }
    }
    gdi::Surface s;
    sheet->PaintTo(s);
    ExpectGolden(s, "displays/seg_digits_" + std::to_string(size));
    // The sheet has no owner, so it is freed on each round, along with the digits it owns.
    qk::Free(sheet);
  }
}

}  // namespace
}  // namespace qk::test
