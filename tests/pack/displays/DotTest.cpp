// The dot-matrix family: the font, TqkDotSegment geometry and setters,
// TqkDotLabel layout, caption mapping and relays, TqkDotClock updates, and
// the painted looks.
#include <gtest/gtest.h>

#include "common/Golden.h"
#include "pack/frame/PackFixture.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/pack/displays/DotLabel.h"
#include "quorvelkit/pack/displays/DotSegment.h"

namespace qk::test {
namespace {

// The dots of a set as rows of '#' and '.', top row first, joined by '/'.
std::string Rows(TqkDotSet dots) {
  // Dot numbers run row by row from 1 at the top left, so the dot in column i of row j is bit 7 *
  // j + i + 1 and bit 0 is not read. The top right dot is 7, the first of the second row is 8 and
  // the bottom right one is 63.
  std::string out;
  for (int j = 0; j < kDotRows; ++j) {
    if (j) out += '/';
    for (int i = 0; i < kDotColumns; ++i) out += (dots >> (7 * j + i + 1)) & 1 ? '#' : '.';
  }
  return out;
}

TqkDotSet Dots(std::initializer_list<int> numbers) {
  TqkDotSet s = 0;
  // The shifted one has the type of the set because dot numbers go up to 63, and shifting a plain
  // int that far is undefined. The bits are joined with OR, so a number given twice does no harm.
  for (int n : numbers) s |= TqkDotSet{1} << n;
  return s;
}

class DotTest : public PackFixture {
 protected:
  // ChangeADotCharLook edits a font that the cells share, so a glyph changed by one test would
  // otherwise still be changed in the next. The destructor also runs after a failed assertion.
  ~DotTest() override { ResetDotFont(); }

  // Creates a control with the form as both owner and parent, so tests may drop the pointer
  // without freeing it. The clock tests use it as well.
  template <class T>
  T* Drop(int left = 0, int top = 0) {
    auto* c = new T(form);
    c->SetParent(form);
    c->SetLeft(left);
    c->SetTop(top);
    return c;
  }
};

TEST_F(DotTest, FontHoldsTheTellingRows) {
  EXPECT_EQ(DotCharLook(' '), 0u);
  EXPECT_EQ(DotCharLook(160), 0u);
  // Both colon dots sit in column 3, counted from 0: 18 = 7 * 2 + 3 + 1 is in row 2 and 53 = 7 * 7
  // + 3 + 1 in row 7. The full stop uses the lower one alone, and the hyphen, 30 to 34, covers
  // columns 1 to 5 of row 4.
  EXPECT_EQ(DotCharLook(':'), Dots({18, 53}));
  EXPECT_EQ(DotCharLook('.'), Dots({53}));
  EXPECT_EQ(DotCharLook('-'), Dots({30, 31, 32, 33, 34}));
  EXPECT_EQ(Rows(DotCharLook('A')),
            ".#####./#.....#/#.....#/#.....#/#######/#.....#/#.....#/#.....#/#.....#");
  EXPECT_EQ(Rows(DotCharLook('0')),
            "..###../.#...#./#.....#/#.....#/#..#..#/#.....#/#.....#/.#...#./..###..");
  // Lower case has no look of its own: code c must give the pattern of c - 32, so 'a' (97) looks
  // like 'A' (65).
  for (int c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(DotCharLook(static_cast<std::uint8_t>(c)),
              DotCharLook(static_cast<std::uint8_t>(c - 32)))
        << static_cast<char>(c);
  }
  // Codes below 32 have no entry: they light nothing and cannot be changed.
  EXPECT_EQ(DotCharLook(7), 0u);
  ChangeADotCharLook(7, Dots({1, 2}));
  EXPECT_EQ(DotCharLook(7), 0u);
  // The space is read again because it is the first code with an entry, where a badly placed write
  // for code 7 could show up.
  EXPECT_EQ(DotCharLook(32), 0u);
}

TEST_F(DotTest, NewCellHoldsItsDefaultsAndStoresOnlyItsSize) {
  TOwnedPtr<TqkDotSegment> d(new TqkDotSegment(nullptr));
  EXPECT_EQ(d->Width(), 23);
  EXPECT_EQ(d->Height(), 29);
  EXPECT_EQ(d->Char(), 32);
  EXPECT_EQ(d->DotSet(), 0u);
  EXPECT_EQ(d->Color(), clBlack);
  EXPECT_FALSE(d->ParentColor());
  EXPECT_EQ(d->LitColor(), 0x00FF00);
  EXPECT_EQ(d->UnLitColor(), 0x002000);
  EXPECT_EQ(d->Style(), qkdsRound);
  EXPECT_TRUE(d->UseGap());
  EXPECT_FALSE(d->Transparent());
  EXPECT_TRUE(d->ControlStyle().Contains(csOpaque));
  d->SetName("Dot1");
  // Width and Height are written even at their default values, while the properties that still
  // hold their defaults are left out.
  EXPECT_EQ(WriteComponentText(d.get()),
            "object Dot1: TqkDotSegment\n  Width = 23\n  Height = 29\nend\n");
}

TEST_F(DotTest, CellFormRoundTrip) {
  TOwnedPtr<TqkDotSegment> d(new TqkDotSegment(nullptr));
  d->SetName("Dot1");
  d->SetChar('K');
  d->SetTransparent(true);
  d->SetLitColor(clRed);
  d->SetUnLitColor(0x000040);
  d->SetSegSize(30);  // beyond the designer's 25, reachable through Width
  d->SetGap(false);
  d->SetStyle(qkdsDot);
  d->SetLeft(5);
  const std::string text = WriteComponentText(d.get());
  TOwnedPtr<TComponent> back(ReadComponentText(text));
  auto* r = dynamic_cast<TqkDotSegment*>(back.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Char(), 'K');
  EXPECT_EQ(r->DotSet(), DotCharLook('K'));
  EXPECT_TRUE(r->Transparent());
  EXPECT_EQ(r->Size(), 30);
  EXPECT_EQ(r->Style(), qkdsDot);
  // Writing the copy again and comparing the whole text covers the values not checked one by one,
  // such as the colours, the gap and Left.
  EXPECT_EQ(WriteComponentText(r), text);
}

TEST_F(DotTest, CellGeometryFollowsTheSize) {
  // The pitch is size + 2 and half is size / 2 but at least 1. The cell is seven pitches wide and
  // nine high, plus half on both sides: size 3 gives 7 * 5 + 2 = 37 by 9 * 5 + 2 = 47, and size 25
  // gives 7 * 27 + 24 = 213 by 9 * 27 + 24 = 267.
  const struct {
    int size, half, pitch, width, height;
  } cases[] = {{1, 1, 3, 23, 29},
               {2, 1, 4, 30, 38},
               {3, 1, 5, 37, 47},
               {25, 12, 27, 213, 267},
               {255, 127, 257, 2053, 2567}};
  for (auto c : cases) {
    SCOPED_TRACE(c.size);
    TOwnedPtr<TqkDotSegment> d(new TqkDotSegment(nullptr));
    d->SetSegSize(c.size);
    EXPECT_EQ(d->Width(), c.width);
    EXPECT_EQ(d->Height(), c.height);
    for (int i = 0; i < kDotColumns; ++i) EXPECT_EQ(d->ColumnLeft(i), c.pitch * i + c.half);
    for (int j = 0; j < kDotRows; ++j) EXPECT_EQ(d->RowTop(j), c.pitch * j + c.half);
  }
}

TEST_F(DotTest, WidthAndHeightOnlyChooseTheSize) {
  // A requested width is divided by 23 and a requested height by 29, and the result is held within
  // 1 to 255. The cell then takes the bounds of that size, not the request: 46 / 23 = 2, and a
  // size 2 cell is 30 wide.
  const struct {
    bool width;
    int request, size, cellWidth;
  } cases[] = {
      {true, 46, 2, 30},            // a different size from the one asked for
      {true, 23, 1, 23},            // the current width: nothing
      {true, 10, 1, 23},            // at least 1
      {false, 87, 3, 37},           // height / 29
      {true, 23 * 300, 255, 2053},  // the quotient saturates at 255
      {false, 29 * 1000, 255, 2053},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.request);
    TOwnedPtr<TqkDotSegment> d(new TqkDotSegment(nullptr));
    if (c.width) {
      d->SetWidth(c.request);
    } else {
      d->SetHeight(c.request);
    }
    EXPECT_EQ(d->Size(), c.size);
    EXPECT_EQ(d->Width(), c.cellWidth);
  }
}

TEST_F(DotTest, SettersCompareFirstAndInvalidate) {
  auto* d = Drop<TqkDotSegment>();
  int paints = 0;
  d->OnPaint = [&](TObject*) { ++paints; };
  form->Show();
  Application->ProcessMessages();
  // Showing the form has already painted the cell, so the count starts again here and what follows
  // is caused by the setters alone.
  paints = 0;
  // Each of these seven calls passes the value the cell already holds, so none of them may
  // invalidate.
  d->SetChar(32);
  d->SetLitColor(0x00FF00);
  d->SetUnLitColor(0x002000);
  d->SetGap(true);
  d->SetStyle(qkdsRound);
  d->SetSegSize(1);
  d->SetTransparent(false);
  Application->ProcessMessages();
  EXPECT_EQ(paints, 0);
  // Three real changes only mark the cell as invalid, and the next ProcessMessages merges them
  // into a single paint.
  d->SetChar('B');
  d->SetLitColor(clRed);
  d->SetStyle(qkdsRect);
  EXPECT_EQ(paints, 0) << "invalidation is deferred";
  Application->ProcessMessages();
  EXPECT_EQ(paints, 1);
  // There is no ProcessMessages between this call and the check, so the second paint has to happen
  // inside the setter.
  d->SetTransparent(true);
  EXPECT_EQ(paints, 2) << "Transparent repaints at once";
}

TEST_F(DotTest, RedefinedGlyphReachesOnlyLaterChanges) {
  TOwnedPtr<TqkDotSegment> d(new TqkDotSegment(nullptr));
  d->SetChar('A');
  const TqkDotSet old = DotCharLook('A');
  ChangeADotCharLook('A', Dots({1, 63}));
  // The cell copied its pattern when the character was set, so editing the font does not reach it.
  EXPECT_EQ(d->DotSet(), old);
  d->SetChar('A');  // unchanged character: keeps the copied pattern
  EXPECT_EQ(d->DotSet(), old);
  // The detour through 'B' makes the next 'A' a real change. SetChar ignores an equal character,
  // so without it the new glyph would not be looked up.
  d->SetChar('B');
  d->SetChar('A');
  EXPECT_EQ(d->DotSet(), Dots({1, 63}));
  TOwnedPtr<TqkDotSegment> later(new TqkDotSegment(nullptr));
  later->SetChar('A');
  EXPECT_EQ(later->DotSet(), Dots({1, 63}));
}

TEST_F(DotTest, CellLooks) {
  form->SetColor(clNavy);
  const qkDotStyle styles[] = {qkdsDot, qkdsRect, qkdsRound};
  std::vector<TqkDotSegment*> cells;
  for (int gap = 0; gap < 2; ++gap) {
    for (int s = 0; s < 3; ++s) {
      // A size 3 cell is 37 by 47, so steps of 40 and 50 keep the six cells apart. They are stored
      // row by row at index gap * 3 + s, which makes index 4 the rectangular style with the gap.
      auto* d = Drop<TqkDotSegment>(s * 40, gap * 50);
      d->SetSegSize(3);
      d->SetChar('R');
      d->SetStyle(styles[s]);
      d->SetGap(gap == 1);
      cells.push_back(d);
    }
  }
  auto* clear = Drop<TqkDotSegment>(120, 0);
  clear->SetSegSize(3);
  clear->SetChar('8');
  clear->SetTransparent(true);
  form->Show();
  Application->ProcessMessages();
  gdi::Surface all = RenderForm();
  // Size 3 with the gap: 4 x 4 dots on a 5-pixel pitch.
  const gdi::Surface& s = all;
  TqkDotSegment* rect = cells[4];  // qkdsRect with the gap
  // Columns start at 1 + 5 * i, so column 6 starts at x = 31. That is the top right dot, which 'R'
  // leaves dark.
  EXPECT_EQ(ColorAt(s, rect->Left() + 1 + 6 * 5, rect->Top() + 1), 0x002000);  // dot 7 of R
  EXPECT_EQ(ColorAt(s, rect->Left() + 1 + 5, rect->Top() + 1), 0x00FF00);
  // Dot 1 covers x = 1 to 4 and dot 2 starts at 6, which leaves x = 5 as the gap showing the
  // cell's own colour.
  EXPECT_EQ(ColorAt(s, rect->Left() + 1 + 4, rect->Top() + 1), clBlack);  // the gap column
  // A transparent cell shows the form between its dots, and its unlit dots.
  EXPECT_EQ(ColorAt(s, clear->Left() + 0, clear->Top() + 0), clNavy);
  // The '8' does not light its top left corner, so this pixel shows that Transparent removes the
  // background but still draws the unlit dots.
  EXPECT_EQ(ColorAt(s, clear->Left() + 1, clear->Top() + 1), 0x002000);
  // Only the area of the cells goes into the golden: the last column ends at 120 + 37 = 157 and
  // the lower row at 50 + 47 = 97.
  gdi::Surface out(160, 97);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) out.Set(x, y, all.At(x, y));
  }
  ExpectGolden(out, "displays/dot_cells_styles_gap_transparent");
}

// ---- the label ----

TEST_F(DotTest, NewLabelLaysOutElevenCells) {
  TOwnedPtr<TqkDotLabel> l(new TqkDotLabel(nullptr));
  EXPECT_EQ(l->NumberOfChars(), 11);
  // The label has no free size: eleven cells of 23 pixels make 253. The requests below for 500 by
  // 3 and for 10 by 10 therefore both end at 253 by 29.
  EXPECT_EQ(l->Width(), 253);
  EXPECT_EQ(l->Height(), 29);
  EXPECT_EQ(l->Caption(), "");
  EXPECT_TRUE(l->ControlStyle().Contains(csOpaque));
  for (int i = 0; i < 11; ++i) {
    ASSERT_NE(l->Cell(i), nullptr);
    EXPECT_EQ(l->Cell(i)->Left(), 23 * i);
    EXPECT_EQ(l->Cell(i)->Char(), ' ');
  }
  // An index past the last cell gives null, so loops over the cells have to stop at NumberOfChars.
  EXPECT_EQ(l->Cell(11), nullptr);
  l->SetWidth(500);
  l->SetHeight(3);
  EXPECT_EQ(l->BoundsRect(), TRect(0, 0, 253, 29));
  l->SetBounds(0, 0, 10, 10);  // a resize from outside snaps back too
  EXPECT_EQ(l->BoundsRect(), TRect(0, 0, 253, 29));
  l->SetName("Label1");
  EXPECT_EQ(WriteComponentText(l.get()),
            "object Label1: TqkDotLabel\n  Width = 253\n  Height = 29\nend\n");
}

TEST_F(DotTest, DesignerShowsQuorvellandInCapitals) {
  // Design mode is set before the label is dropped, so the label meets it from the start. The
  // label built without a form in the test above starts with an empty caption.
  form->SetDesigning(true);
  auto* l = Drop<TqkDotLabel>();
  EXPECT_EQ(l->Caption(), "Quorvelland");
  const std::string upper = "QUORVELLAND";
  for (int i = 0; i < 11; ++i) {
    // Caption keeps its mixed case; the capitals come from the font, which gives a small letter
    // the pattern of its capital.
    EXPECT_EQ(l->Cell(i)->DotSet(), DotCharLook(static_cast<std::uint8_t>(upper[i]))) << i;
  }
}

TEST_F(DotTest, CaptionTakesOneCellPerCharacter) {
  const struct {
    const char* caption;
    int cells;
    const char* shown;
  } cases[] = {
      {"12:30", 5, "12:30"},
      {"1.5", 4, "1.5 "},
      {"", 3, "   "},
      {"overflowing", 4, "over"},
      {"\xE2\x82\xAC\xC5\x82", 2, "\x80?"},  // euro sign is in Windows-1252, l-stroke is not
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.caption);
    TOwnedPtr<TqkDotLabel> l(new TqkDotLabel(nullptr));
    // The number of cells is fixed first and the caption is fitted to it: a short one is padded
    // with spaces and a long one is cut. Points and colons take a cell of their own, so "1.5" in
    // four cells leaves one blank.
    l->SetElements(c.cells);
    l->SetCaption(c.caption);
    std::string shown;
    // Reading the cells' codes shows the mapping to Windows-1252. The last caption is five bytes
    // of UTF-8 but only two characters: the euro sign becomes code 0x80 and the other one a
    // question mark.
    for (int i = 0; i < c.cells; ++i) shown += static_cast<char>(l->Cell(i)->Char());
    EXPECT_EQ(shown, c.shown);
  }
  TOwnedPtr<TqkDotLabel> l(new TqkDotLabel(nullptr));
  l->SetCaption("");
  // An empty caption that was set reads back as one space, unlike the empty string of a label
  // whose caption was not touched.
  EXPECT_EQ(l->Caption(), " ");
}

TEST_F(DotTest, LabelPassesItsLookToEveryCell) {
  TOwnedPtr<TqkDotLabel> l(new TqkDotLabel(nullptr));
  l->SetCaption("AB");
  l->SetSize(3);
  EXPECT_EQ(l->BoundsRect(), TRect(0, 0, 37 * 11, 47));
  EXPECT_EQ(l->Cell(1)->Left(), 37);
  EXPECT_EQ(l->Cell(1)->Char(), 'B') << "a rebuild shows the caption again";
  l->SetStyle(qkdsRect);
  l->SetGap(false);
  l->SetLitColor(clRed);
  l->SetUnLitColor(clMaroon);
  l->SetColor(clGray);
  // The loop covers the nine cells beyond "AB" too, because a look must also reach cells that show
  // only a space.
  for (int i = 0; i < 11; ++i) {
    TqkDotSegment* c = l->Cell(i);
    EXPECT_EQ(c->Style(), qkdsRect);
    EXPECT_FALSE(c->UseGap());
    EXPECT_EQ(c->LitColor(), clRed);
    EXPECT_EQ(c->UnLitColor(), clMaroon);
    EXPECT_EQ(c->Color(), clGray);
    EXPECT_EQ(c->Size(), 3);
  }
  // A count of zero is allowed and leaves a label of zero width without a first cell.
  l->SetElements(0);
  EXPECT_EQ(l->Width(), 0);
  EXPECT_EQ(l->Cell(0), nullptr);
}

TEST_F(DotTest, LabelFormRoundTrip) {
  TOwnedPtr<TqkDotLabel> l(new TqkDotLabel(nullptr));
  l->SetName("Label1");
  l->SetElements(6);
  l->SetCaption("Hi:5.0");
  l->SetSize(2);
  l->SetColor(clNavy);
  l->SetLitColor(clYellow);
  l->SetUnLitColor(clOlive);
  l->SetStyle(qkdsDot);
  l->SetGap(false);
  l->SetHint("dots");
  const std::string text = WriteComponentText(l.get());
  TOwnedPtr<TComponent> back(ReadComponentText(text));
  auto* r = dynamic_cast<TqkDotLabel*>(back.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->NumberOfChars(), 6);
  EXPECT_EQ(r->Caption(), "Hi:5.0");
  EXPECT_EQ(r->Size(), 2);
  // Index 5 holds the last character of "Hi:5.0" only if the colon and the point were each given a
  // cell.
  EXPECT_EQ(r->Cell(5)->Char(), '0');
  EXPECT_EQ(r->Cell(5)->Style(), qkdsDot);
  EXPECT_EQ(WriteComponentText(r), text);
}

TEST_F(DotTest, RelaysCarryTheLabelAndCellCoordinates) {
  auto* l = Drop<TqkDotLabel>(10, 20);
  form->Show();
  Application->ProcessMessages();
  TObject* sender = nullptr;
  TPoint at{-1, -1};
  int clicks = 0;
  l->OnMouseDown = [&](TObject* s, TMouseButton, TShiftState, int x, int y) {
    sender = s;
    at = {x, y};
  };
  l->OnClick = [&](TObject* s) {
    EXPECT_EQ(s, l);
    ++clicks;
  };
  // The click lands in the third cell, which starts 2 * 23 = 46 pixels into the label. The handler
  // gets the label as sender but the point relative to that cell, so (5, 7) and not (51, 7).
  Headless().Click(form->ClientToScreen({10 + 2 * 23 + 5, 20 + 7}));
  Application->ProcessMessages();
  EXPECT_EQ(sender, l);
  EXPECT_EQ(at, (TPoint{5, 7}));
  EXPECT_EQ(clicks, 1);
}

// A relayed handler that rebuilds the row while its cell is still
// delivering the event.
TEST_F(DotTest, HandlerMayRebuildTheCellsThatRelayIt) {
  auto* l = Drop<TqkDotLabel>();
  form->Show();
  Application->ProcessMessages();
  int downs = 0;
  l->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    ++downs;
    // This replaces the cell whose mouse event is still running, so the old cells must outlive the
    // call. The first press goes from 11 cells of size 1 to 4 of size 2, and the second press goes
    // back.
    l->SetElements(l->NumberOfChars() == 11 ? 4 : 11);
    l->SetSize(l->Size() == 1 ? 2 : 1);
  };
  int ups = 0;
  l->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
  Headless().Click(form->ClientToScreen({5, 5}));
  Application->ProcessMessages();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(l->NumberOfChars(), 4);
  EXPECT_EQ(l->Size(), 2);
  // The replaced cells are freed once the event is over.
  EXPECT_EQ(l->ComponentCount(), 4);
  // The point (5, 5) lies in the first cell at either size, 23 or 30 pixels wide, so the second
  // click reaches a rebuilt cell.
  Headless().Click(form->ClientToScreen({5, 5}));
  Application->ProcessMessages();
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(l->ComponentCount(), 11);
}

// A relayed handler that throws leaves the label as it was: the next
// rebuild frees the old cells at once instead of keeping them for a relay
// that is over; a count above 255 is clamped before it is compared.
TEST_F(DotTest, AThrowingHandlerAndOutOfRangeCountsLeaveTheRowSound) {
  auto* l = Drop<TqkDotLabel>();
  form->Show();
  Application->ProcessMessages();
  l->OnClick = [](TObject*) { throw EInvalidOperation("handler failed"); };
  // The messages go straight to the cell, so the exception thrown by the click handler on release
  // comes back to the test itself.
  l->Cell(0)->Perform(WM_LBUTTONDOWN, 0, MakeLParam(2, 2));
  EXPECT_THROW(l->Cell(0)->Perform(WM_LBUTTONUP, 0, MakeLParam(2, 2)), EInvalidOperation);
  // The component count is read without running messages first, so an old cell still waiting for a
  // deferred free would be counted.
  l->SetElements(4);
  EXPECT_EQ(l->ComponentCount(), 4) << "no cell was kept back for a relay";
  l->SetElements(255);
  // Comparing the address of the first cell shows whether the row was rebuilt, which the count of
  // 255 alone could not tell.
  TqkDotSegment* first = l->Cell(0);
  l->SetElements(300);
  EXPECT_EQ(l->NumberOfChars(), 255);
  EXPECT_EQ(l->Cell(0), first) << "300 is 255: the row is not rebuilt";
}

// Replaced cells are freed by a deferred call on the application, which
// is dropped when the label goes first.
TEST_F(DotTest, RetiredCellsGoWithALabelFreedBeforeTheDeferredCall) {
  auto* l = Drop<TqkDotLabel>();
  form->Show();
  Application->ProcessMessages();
  // The press retires the old cells and leaves them for the deferred call, and the release then
  // frees the label that owns them. The pointer is dead after that, so the final check asks the
  // form.
  l->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { l->SetElements(3); };
  l->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { Free(l); };
  Headless().Click(form->ClientToScreen({5, 5}));
  Application->ProcessMessages();  // runs clean under the address sanitizer
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(DotTest, LabelWithPointsAndColons) {
  form->SetColor(clBtnFace);
  auto* l = Drop<TqkDotLabel>(0, 0);
  l->SetElements(8);
  l->SetSize(2);
  l->SetCaption("12:34.5-");
  form->Show();
  Application->ProcessMessages();
  ExpectGolden(Render(*l), "displays/dot_label_points_colons");
}

// ---- the clock ----

class DotClockTest : public DotTest {
 protected:
  TqkDotClock* NewClock(bool seconds) {
    auto* c = Drop<TqkDotClock>();
    // The time source has to be in place before the tick below, since the clock was built with
    // another time. That tick may fire OnTimeChange, so the counter is cleared after it.
    c->TimeSource = [this] { return now; };
    c->SetSek(seconds);
    c->OnTimeChange = [this](TObject*) { ++changes; };
    c->Timer()->Timer();  // the first tick picks up the test's time
    changes = 0;
    return c;
  }
  std::string Shown(const TqkDotClock& c) const {
    std::string s;
    // Reads what the cells show and not Caption, which holds seconds even when there are only five
    // cells.
    for (int i = 0; i < c.NumberOfChars(); ++i) s += static_cast<char>(c.Cell(i)->Char());
    return s;
  }
  // Sets the time and fires the timer by hand, so the tests need not wait for its interval.
  void Tick(TqkDotClock& c, int h, int m, int s) {
    now = EncodeTime(h, m, s, 0);
    c.Timer()->Timer();
  }
  TDateTime now = EncodeTime(14, 5, 9, 0);
  int changes = 0;
};

TEST_F(DotClockTest, NewClockShowsTheTimeOnFiveCells) {
  TOwnedPtr<TqkDotClock> c(new TqkDotClock(nullptr));
  EXPECT_EQ(c->NumberOfChars(), 5);
  EXPECT_FALSE(c->ShowSeconds());
  EXPECT_EQ(c->Priority(), tpNormal);
  ASSERT_NE(c->Timer(), nullptr);
  EXPECT_EQ(c->Timer()->Owner(), c.get());
  EXPECT_EQ(c->Timer()->Interval(), 1000u);
  EXPECT_TRUE(c->Timer()->Enabled());
  // The caption is eight characters long on five cells, so only the hours and minutes part is
  // visible.
  EXPECT_EQ(c->Caption().size(), 8u) << "hh:nn:ss";
  c->SetName("Clock1");
  EXPECT_EQ(WriteComponentText(c.get()),
            "object Clock1: TqkDotClock\n  Width = 115\n  Height = 29\nend\n");
}

TEST_F(DotClockTest, WithoutSecondsOnlyANewMinuteChangesTheDisplay) {
  TqkDotClock* c = NewClock(false);
  EXPECT_EQ(Shown(*c), "14:05");
  // Both ticks still read 14:05, so neither counts as a change.
  Tick(*c, 14, 5, 10);
  Tick(*c, 14, 5, 59);
  EXPECT_EQ(changes, 0);
  Tick(*c, 14, 6, 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Shown(*c), "14:06");
  // A jump of whole hours (a pause, a clock change) is a new time too.
  Tick(*c, 16, 6, 0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Shown(*c), "16:06");
}

TEST_F(DotClockTest, WithSecondsEverySecondChangesTheDisplay) {
  TqkDotClock* c = NewClock(true);
  EXPECT_EQ(c->NumberOfChars(), 8);
  EXPECT_EQ(Shown(*c), "14:05:09");
  Tick(*c, 14, 5, 9);
  EXPECT_EQ(changes, 0);
  Tick(*c, 14, 5, 10);
  EXPECT_EQ(changes, 1);
  // Minute and second equal those of the last tick and only the hour differs, which must still
  // count.
  Tick(*c, 15, 5, 10);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Shown(*c), "15:05:10");
  // Turning the seconds off shortens the row at once, without another tick.
  c->SetSek(false);
  EXPECT_EQ(Shown(*c), "15:05");
}

TEST_F(DotClockTest, PriorityGoesToTheTimerAndRoundTrips) {
  TOwnedPtr<TqkDotClock> c(new TqkDotClock(nullptr));
  c->SetName("Clock1");
  c->SetPriority(tpLowest);
  EXPECT_EQ(c->Timer()->Priority(), tpLowest);
  c->SetSek(true);
  c->SetSize(2);
  c->SetStyle(qkdsRect);
  const std::string text = WriteComponentText(c.get());
  TOwnedPtr<TComponent> back(ReadComponentText(text));
  auto* r = dynamic_cast<TqkDotClock*>(back.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Priority(), tpLowest);
  EXPECT_TRUE(r->ShowSeconds());
  // Eight cells show that the copy rebuilt its row when ShowSeconds was read back.
  EXPECT_EQ(r->NumberOfChars(), 8);
  EXPECT_EQ(r->Size(), 2);
  EXPECT_EQ(WriteComponentText(r), text);
}

}  // namespace
}  // namespace qk::test
