// Scroll bars by mouse and keys: the stand-alone bar in both orientations
// (arrows, page areas, thumb drag, keys, OnScroll/OnChange), the bars of
// the list box, their messages, and the sorted list box's bulk fill.
#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"

namespace qk::test {
namespace {

TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class ScrollBarTest : public HostTest {
 protected:
  TForm* form = NewForm(300, 200);
};

class ScrollBarKinds : public ScrollBarTest, public ::testing::WithParamInterface<TScrollBarKind> {};

// A point along the bar at offset `a` from its start, in its middle across.
TPoint Along(const TScrollBar* bar, int a) {
  return bar->Kind() == sbVertical ? TPoint{bar->Width() / 2, a} : TPoint{a, bar->Height() / 2};
}

TEST_P(ScrollBarKinds, ArrowsPagesThumbAndKeysMoveThePosition) {
  auto* bar = new TScrollBar(form);
  bar->SetParent(form);
  bar->SetKind(GetParam());
  bar->SetBounds(10, 10, GetParam() == sbVertical ? 16 : 200, GetParam() == sbVertical ? 180 : 16);
  bar->SetLargeChange(10);
  std::vector<TScrollCode> codes;
  int changes = 0;
  bar->OnScroll = [&](TObject*, TScrollCode code, int&) { codes.push_back(code); };
  bar->OnChange = [&](TObject*) { ++changes; };
  int length = GetParam() == sbVertical ? bar->Height() : bar->Width();
  auto click = [&](int a) {
    TPoint p = Along(bar, a);
    Headless().Click(At(bar, p.X, p.Y));
  };
  click(length - 4);  // the far arrow
  EXPECT_EQ(bar->Position(), 1);
  click(4);  // the near arrow
  EXPECT_EQ(bar->Position(), 0);
  click(4);  // not below Min
  EXPECT_EQ(bar->Position(), 0);
  click(length - 30);  // the page area after the thumb
  EXPECT_EQ(bar->Position(), 10);
  EXPECT_EQ(codes, (std::vector<TScrollCode>{scLineDown, scEndScroll, scLineUp, scEndScroll, scLineUp,
                                             scEndScroll, scPageDown, scEndScroll}));
  EXPECT_EQ(changes, 3);

  // Drag the thumb to the far end and back to the middle.
  TRect thumb;
  {
    TRect r = bar->ClientRect();
    int thick = GetParam() == sbVertical ? r.Width() : r.Height();
    int track = length - 2 * thick;
    int start = thick + (track - thick) * 10 / 100;
    thumb = GetParam() == sbVertical ? TRect{0, start, thick, start + thick} : TRect{start, 0, start + thick, thick};
  }
  TPoint grab = Mid(thumb);
  Headless().MouseMove(At(bar, grab.X, grab.Y));
  Headless().MouseDown();
  TPoint end = Along(bar, length + 50);
  Headless().MouseMove(At(bar, end.X, end.Y));
  EXPECT_EQ(bar->Position(), 100);
  EXPECT_EQ(codes.back(), scTrack);
  TPoint mid = Along(bar, length / 2);
  Headless().MouseMove(At(bar, mid.X, mid.Y));
  Headless().MouseUp();
  EXPECT_NEAR(bar->Position(), 50, 1);
  EXPECT_EQ(codes[codes.size() - 2], scPosition);
  EXPECT_EQ(codes.back(), scEndScroll);

  // Keys: either arrow pair, pages, and the ends.
  bar->SetFocus();
  bar->SetPosition(50);
  Headless().PressKey(GetParam() == sbVertical ? VK_DOWN : VK_RIGHT);
  EXPECT_EQ(bar->Position(), 51);
  Headless().PressKey(VK_LEFT);
  EXPECT_EQ(bar->Position(), 50);
  Headless().PressKey(VK_NEXT);
  EXPECT_EQ(bar->Position(), 60);
  Headless().PressKey(VK_END);
  EXPECT_EQ(bar->Position(), 100);
  Headless().PressKey(VK_HOME);
  EXPECT_EQ(bar->Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ScrollBarKinds, ::testing::Values(sbHorizontal, sbVertical));

TEST_F(ScrollBarTest, OnScrollMayChangeTheTargetAndRangesAreChecked) {
  auto* bar = new TScrollBar(form);
  bar->SetParent(form);
  bar->OnScroll = [](TObject*, TScrollCode code, int& pos) {
    if (code == scLineDown) pos = 42;
  };
  bar->Perform(CN_HSCROLL, MakeWParam(SB_LINEDOWN, 0));
  EXPECT_EQ(bar->Position(), 42);
  bar->SetParams(500, 0, 100);  // clamped into the range
  EXPECT_EQ(bar->Position(), 100);
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
  bar->SetPageSize(20);  // the page takes its room at the end
  EXPECT_EQ(bar->Position(), 81);
  bar->SetParams(0, -2147483647 - 1, 2147483647);  // the widest range holds
  bar->Perform(CN_HSCROLL, MakeWParam(SB_BOTTOM, 0));
  EXPECT_EQ(bar->Position(), 2147483647 - 19);
}

// The list box's vertical bar: a list of 8 lines in a box with room for 7
// reaches its last line by the bar's arrow, its page area and its thumb,
// and each step arrives as WM_VSCROLL.
class WatchedScroll : public TListBox {
 public:
  using TListBox::TListBox;
  std::vector<unsigned> codes;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_VSCROLL) codes.push_back(LoWord(m.WParam));
    TListBox::Dispatch(m);
  }
};

TEST_F(ScrollBarTest, ListBoxScrollsToItsLastLineByMouse) {
  auto* list = new WatchedScroll(form);
  list->SetParent(form);
  list->SetBounds(10, 10, 120, 97);
  for (int i = 0; i < 8; ++i) list->Items().Add("Line " + std::to_string(i));
  Flush();
  const TScrollBarPart& bar = list->VertScrollBar();
  ASSERT_TRUE(bar.Visible());
  int rows = list->ItemsRect().Height() / list->ItemHeight();
  ASSERT_LT(rows, 8);
  TRect b = bar.Bounds();
  Headless().Click(At(list, b.Left + 8, b.Bottom - 4));  // down arrow
  EXPECT_EQ(list->TopIndex(), 1);
  // The last line now shows whole, and a click selects it.
  TRect last = list->ItemRect(7);
  EXPECT_LE(last.Bottom, list->ItemsRect().Bottom);
  Headless().Click(At(list, 20, last.Top + 3));
  EXPECT_EQ(list->ItemIndex(), 7);
  Headless().Click(At(list, b.Left + 8, b.Top + 20));  // the page area above the thumb
  EXPECT_EQ(list->TopIndex(), 0);
  // The thumb dragged to the bottom.
  TRect thumb = bar.ThumbRect();
  Headless().MouseMove(At(list, Mid(thumb).X, Mid(thumb).Y));
  Headless().MouseDown();
  Headless().MouseMove(At(list, Mid(thumb).X, b.Bottom + 40));
  Headless().MouseUp();
  EXPECT_EQ(list->TopIndex(), 8 - rows);
  EXPECT_EQ(list->codes, (std::vector<unsigned>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL,
                                                SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  // Few lines: no bar.
  list->Items().Clear();
  list->Items().Add("one");
  EXPECT_FALSE(list->VertScrollBar().Visible());
}

// A list box whose class asks for WS_HSCROLL, as a tabbed list box does.
class WideList : public TListBox {
 public:
  using TListBox::TListBox;
  void CreateParams(TCreateParams& p) const override {
    TListBox::CreateParams(p);
    p.Style |= WS_HSCROLL;
  }
};

TEST_F(ScrollBarTest, HorizontalExtentGivesAHorizontalBar) {
  auto* list = new WideList(form);
  list->SetParent(form);
  list->SetBounds(10, 10, 120, 97);
  list->Items().Add("short");
  EXPECT_FALSE(list->HorzScrollBar().Visible());
  list->Perform(LB_SETHORIZONTALEXTENT, 400);
  ASSERT_TRUE(list->HorzScrollBar().Visible());
  EXPECT_FALSE(list->VertScrollBar().Visible());
  TRect b = list->HorzScrollBar().Bounds();
  Headless().Click(At(list, b.Right - 4, b.Top + 8));  // right arrow
  EXPECT_GT(list->HorizontalPosition(), 0);
  list->Perform(WM_HSCROLL, MakeWParam(SB_BOTTOM, 0));
  EXPECT_EQ(list->HorizontalPosition(), 400 - list->ItemsRect().Width());
  // A plain list box keeps no horizontal bar, whatever its extent.
  auto* plain = new TListBox(form);
  plain->SetParent(form);
  plain->Perform(LB_SETHORIZONTALEXTENT, 400);
  EXPECT_FALSE(plain->HorzScrollBar().Visible());
}

TEST_F(ScrollBarTest, SortedListBoxFillsInBulkAndSortsOnce) {
  auto* list = new TListBox(form);
  list->SetParent(form);
  list->SetSorted(true);
  list->Items().Add("m");
  list->SetItemIndex(0);
  list->Items().BeginUpdate();
  // 100,000 lines in reverse order: inside the bracket they are appended
  // as they come (no sorted insert per line), then sorted once.
  constexpr int kLines = 100000;
  for (int i = kLines - 1; i >= 0; --i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", i);
    list->Items().Add(buf);
  }
  EXPECT_EQ((*list->ItemsList())[1], "099999");
  list->Items().EndUpdate();
  ASSERT_EQ(list->Items().Count(), kLines + 1);
  EXPECT_EQ(list->Items()[0], "000000");
  EXPECT_EQ(list->Items()[kLines - 1], "099999");
  EXPECT_EQ(list->Items()[kLines], "m");
  EXPECT_EQ(list->ItemIndex(), kLines);  // the selection followed its line
  // Outside a bracket each line goes to its place; equal lines are all kept.
  EXPECT_EQ(list->Items().Add("000000"), 1);
  EXPECT_EQ(list->Items().Count(), kLines + 2);
}

TEST_F(ScrollBarTest, ListBoxMultipleAndExtendedSelection) {
  auto* list = new TListBox(form);
  list->SetParent(form);
  list->SetBounds(10, 10, 120, 150);
  for (int i = 0; i < 6; ++i) list->Items().Add("Line " + std::to_string(i));
  list->SetMultiSelect(true);
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  auto clickLine = [&](int i) { Headless().Click(At(list, 20, list->ItemRect(i).Top + 3)); };
  auto selected = [&] {
    std::string s;
    for (int i = 0; i < list->Items().Count(); ++i) s += list->Selected(i) ? '1' : '0';
    return s;
  };
  clickLine(1);
  Headless().KeyDown(VK_SHIFT);
  clickLine(3);
  Headless().KeyUp(VK_SHIFT);
  EXPECT_EQ(selected(), "011100");
  Headless().KeyDown(VK_CONTROL);
  clickLine(5);
  clickLine(2);
  Headless().KeyUp(VK_CONTROL);
  EXPECT_EQ(selected(), "010101");
  EXPECT_EQ(list->SelCount(), 3);
  Headless().KeyDown(VK_SHIFT);
  Headless().PressKey(VK_DOWN);  // extends from the anchor (line 2) to line 3
  Headless().KeyUp(VK_SHIFT);
  EXPECT_EQ(selected(), "001100");
  clickLine(0);
  EXPECT_EQ(selected(), "100000");
  EXPECT_EQ(clicks, 6);
  // Without ExtendedSelect each click toggles, and Space toggles the focused line.
  list->SetExtendedSelect(false);
  clickLine(2);
  clickLine(0);
  EXPECT_EQ(selected(), "001000");
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(selected(), "001000");  // the focus moved, the selection did not
  Headless().Char(' ');
  EXPECT_EQ(selected(), "011000");
  Headless().Char(' ');
  EXPECT_EQ(selected(), "001000");
}

TEST_F(ScrollBarTest, ScrollBarAndListBoxRoundTripThroughAFormFile) {
  RegisterStandardControls();
  const char* text =
      "object F: TForm\n"
      "  Width = 300\n  Height = 200\n"
      "  object S: TScrollBar\n    Left = 8\n    Top = 8\n    Width = 16\n    Height = 120\n"
      "    Kind = sbVertical\n    LargeChange = 5\n    Max = 20\n    Min = 5\n    PageSize = 4\n"
      "    Position = 12\n    TabOrder = 0\n  end\n"
      "  object L: TListBox\n    Left = 40\n    Top = 8\n    Width = 100\n    Height = 60\n"
      "    ExtendedSelect = False\n    ItemHeight = 13\n    Items.Strings = (\n      'b'\n      'a')\n"
      "    MultiSelect = True\n    Sorted = True\n    TabOrder = 1\n  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentText(text));
  auto* s = dynamic_cast<TScrollBar*>(root->FindComponent("S"));
  auto* l = dynamic_cast<TListBox*>(root->FindComponent("L"));
  ASSERT_TRUE(s && l);
  EXPECT_EQ(s->Kind(), sbVertical);
  EXPECT_EQ(s->Position(), 12);
  EXPECT_EQ(s->PageSize(), 4);
  EXPECT_EQ(l->Items()[0], "a");
  EXPECT_TRUE(l->MultiSelect());
  EXPECT_FALSE(l->ExtendedSelect());
  std::string written = WriteComponentText(root.get());
  std::unique_ptr<TComponent> again(ReadComponentText(written));
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

}  // namespace
}  // namespace qk::test
