// Behaviour of the standard controls: list box messages and selection,
// editing, memo lines, page switching, hints, timers' properties, and the
// standard controls' round trip through a form file.
#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"
#include "controls/ControlsInternal.h"

namespace qk::test {
namespace {

class StdCtrlsTest : public HostTest {
 protected:
  // The initializer runs after HostTest's constructor, so the host is ready by then. The pointer
  // does not own the form: HostTest keeps it and frees it.
  TForm* form = NewForm(300, 200);
};

// A list box that watches its messages, as a derived list box does.
class WatchedList : public TListBox {
 public:
  using TListBox::TListBox;
  std::vector<std::uint32_t> seen;
  void Dispatch(TMessage& m) override {
    // Recorded before the base class handles it, so the order is that of arrival. The range keeps
    // painting, mouse and key messages out, while an unexpected list box message would still break
    // the exact comparison in the test.
    if (m.Msg >= LB_ADDSTRING && m.Msg <= LB_SETHORIZONTALEXTENT) seen.push_back(m.Msg);
    TListBox::Dispatch(m);
  }
};

TEST_F(StdCtrlsTest, ListBoxChangesGoThroughItsMessages) {
  auto* list = new WatchedList(form);
  list->SetParent(form);
  // The list goes from "b" to "a", "b", and Delete(1) then removes "b", leaving "a" to be
  // selected.
  list->Items().Add("b");
  list->Items().Insert(0, "a");
  list->Items().Delete(1);
  list->SetItemIndex(0);
  EXPECT_EQ(list->seen, (std::vector<std::uint32_t>{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING,
                                                    LB_SETCURSEL}));
  EXPECT_EQ(list->Items().Count(), 1);
  EXPECT_EQ(list->Items()[0], "a");
  // Out-of-range requests answer LB_ERR and change nothing.
  EXPECT_EQ(static_cast<std::int32_t>(list->Perform(LB_DELETESTRING, 5)), -1);
  // Index 7 is past the single item. The answer is LB_ERR, yet the selection made at index 0 is
  // gone afterwards, so a bad index here clears the selection.
  EXPECT_EQ(static_cast<std::int32_t>(list->Perform(LB_SETCURSEL, 7)), -1);
  EXPECT_EQ(list->ItemIndex(), -1);
  // Tab stops arrive in dialog units: 32 of them are 64 pixels with 8-pixel base units.
  int stops[] = {32, 64};
  // The count goes in the first parameter and the array's address in the second. A dialog unit is
  // a quarter of the base width, so 32 * 8 / 4 = 64 and 64 * 8 / 4 = 128.
  EXPECT_EQ(list->Perform(LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)), 1);
  EXPECT_EQ(list->TabStops(), (std::vector<int>{64, 128}));
  // A list of 129 stops is refused with 0, and the two stops set before stay in force.
  std::vector<int> tooMany(129, 4);
  EXPECT_EQ(list->Perform(LB_SETTABSTOPS, tooMany.size(), reinterpret_cast<LPARAM>(tooMany.data())), 0);
  EXPECT_EQ(list->TabStops().size(), 2u);
}

TEST_F(StdCtrlsTest, ListBoxSelectsByMouseAndKeysAndScrolls) {
  auto* list = new TListBox(form);
  list->SetParent(form);
  // Room for five whole rows and four pixels over. With item 19 at the bottom the top row is
  // therefore 19 - 4 = 15, as checked below.
  list->SetBounds(10, 10, 100, 4 + 5 * list->ItemHeight());
  for (int i = 0; i < 20; ++i) list->Items().Add("Item " + std::to_string(i));
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  TRect r1 = list->ItemRect(1);
  Headless().Click(At(list, 10, r1.Top + 2));
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(list->Focused());
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 2);
  Headless().PressKey(VK_END);
  EXPECT_EQ(list->ItemIndex(), 19);
  EXPECT_EQ(list->TopIndex(), 15);  // scrolled so the last item shows
  Headless().PressKey(VK_HOME);
  EXPECT_EQ(list->TopIndex(), 0);
  // One for the mouse click and one each for Down, End and Home: moving the selection by key fires
  // OnClick too.
  EXPECT_EQ(clicks, 4);
  list->SetItemIndex(5);  // by program: no click
  EXPECT_EQ(clicks, 4);
}

TEST_F(StdCtrlsTest, EditTypesDeletesAndMovesTheCaret) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetFocus();
  Headless().TypeText("hello");
  EXPECT_EQ(edit->Text(), "hello");
  Headless().PressKey(VK_HOME);
  Headless().PressKey(VK_DELETE);
  Headless().PressKey(VK_END);
  Headless().Char('\b');
  EXPECT_EQ(edit->Text(), "ell");
  Headless().Char(0xE9);  // Windows-1252 e-acute arrives as UTF-8 text
  EXPECT_EQ(edit->Text(), "ell\xC3\xA9");
  // The accented letter takes two bytes in the text, and one backspace must remove both; removing
  // one would leave broken UTF-8.
  Headless().Char('\b');
  EXPECT_EQ(edit->Text(), "ell");
  // The text is already three characters long, so the next one typed is refused.
  edit->SetMaxLength(3);
  Headless().Char('x');
  EXPECT_EQ(edit->Text(), "ell");
  // Five typed letters, Delete, backspace, the accented letter and its backspace make nine. The
  // refused 'x' fires nothing.
  EXPECT_EQ(changes, 9);
  edit->SetReadOnly(true);
  Headless().Char('\b');
  EXPECT_EQ(edit->Text(), "ell");
}

TEST_F(StdCtrlsTest, MemoKeepsLinesAndTextTogether) {
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->Lines()->Add("one");
  memo->Lines()->Add("two");
  // Lines are joined with CR LF, and none follows the last line.
  EXPECT_EQ(memo->Text(), "one\r\ntwo");
  memo->SetFocus();
  // Puts the caret after "two", at 3 + 2 + 3 = 8, so that Enter opens a third line and does not
  // split an earlier one.
  memo->SetSelStart(static_cast<int>(memo->Text().size()));
  Headless().PressKey(VK_RETURN);  // the memo wants Enter: a new line, no dialog key
  Headless().TypeText("three");
  EXPECT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ((*memo->Lines())[2], "three");
}

TEST_F(StdCtrlsTest, PageControlShowsOnePageAtATime) {
  auto* pages = new TPageControl(form);
  pages->SetParent(form);
  std::vector<TTabSheet*> sheets;
  for (const char* c : {"A", "B", "C"}) {
    auto* s = new TTabSheet(form);
    s->SetPageControl(pages);
    s->SetCaption(c);
    sheets.push_back(s);
  }
  // The first sheet added becomes the active page without being asked for.
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_TRUE(sheets[0]->Visible());
  EXPECT_FALSE(sheets[1]->Visible());
  int changes = 0;
  // Hooked up after the sheets are added, so only the tab click and the Left key count towards the
  // two changes.
  pages->OnChange = [&](TObject*) { ++changes; };
  TRect tab = pages->TabRect(2);
  Headless().Click(At(pages, tab.Left + 4, tab.Top + 4));
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_FALSE(sheets[0]->Visible());
  Headless().PressKey(VK_LEFT);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(changes, 2);
  // The active page fills the page control inside its tabs and frame.
  EXPECT_EQ(sheets[1]->BoundsRect(), (TRect{4, 24, pages->Width() - 4, pages->Height() - 4}));
  // The sheet is deleted directly while it is the active page. The page control must drop it from
  // its pages and choose another; which one is left open here.
  delete sheets[1];
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_NE(pages->ActivePage(), nullptr);
}

// A hint window of the application's own class.
class LoudHint : public THintWindow {
  QK_CLASS(LoudHint, THintWindow)
  explicit LoudHint(TComponent* owner) : THintWindow(owner) { ++made; }
  // Static because the application creates the hint window itself from the class info, so the test
  // holds no instance to ask.
  static inline int made = 0;
};

TEST_F(StdCtrlsTest, HintsShowAfterThePauseFollowThePointerAndUseTheHintClass) {
  const TClassInfo* saved = HintWindowClass;
  HintWindowClass = LoudHint::ClassInfo();
  // Hints are switched off and on after the class is swapped, so the window made for this test is
  // a LoudHint. The end of the test goes the same way round to give later tests the saved class.
  Application->SetShowHint(false);
  Application->SetShowHint(true);
  auto* a = new TButton(form);
  a->SetParent(form);
  a->SetBounds(10, 10, 60, 25);
  // The part before the bar is what the hint window shows; the rest must not appear in its
  // caption.
  a->SetHint("First|long text for the status bar");
  a->SetShowHint(true);
  auto* b = new TButton(form);
  b->SetParent(form);
  b->SetBounds(100, 10, 60, 25);
  b->SetHint("Second");
  b->SetShowHint(true);
  MoveTo(a, 5, 5);
  Flush();
  EXPECT_TRUE(!Application->HintWindow() || !Application->HintWindow()->Visible());
  // The fixture's clock is manual, so the pause passes at once and only when the test says so.
  Headless().AdvanceClock(Application->HintPause());
  Flush();
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_TRUE(Application->HintWindow()->Visible());
  EXPECT_EQ(Application->HintWindow()->Caption(), "First");
  EXPECT_EQ(LoudHint::made, 1);
  MoveTo(b, 5, 5);  // straight on to the next control: no new pause
  // One millisecond stands against the full HintPause the first hint needed.
  Headless().AdvanceClock(1);
  Flush();
  EXPECT_EQ(Application->HintWindow()->Caption(), "Second");
  Headless().AdvanceClock(Application->HintHidePause());
  Flush();
  EXPECT_FALSE(Application->HintWindow()->Visible());
  Application->SetShowHint(false);
  HintWindowClass = saved;
  Application->SetShowHint(true);
}

TEST_F(StdCtrlsTest, StandardControlsRoundTripThroughAFormFile) {
  // Must come before reading, which has to find a class for each name in the text.
  RegisterStandardControls();
  const char* text =
      "object F: TForm\n"
      "  Left = 10\n  Top = 20\n  Width = 300\n  Height = 200\n"
      "  Caption = 'Round trip'\n"
      "  object P: TPanel\n    Left = 5\n    Top = 5\n    Width = 100\n    Height = 50\n"
      "    Align = alTop\n    BevelInner = bvLowered\n    Caption = 'Panel'\n    TabOrder = 0\n"
      "    object L: TLabel\n      Left = 4\n      Top = 4\n      Width = 30\n      Height = 13\n"
      "      Caption = '&Hi'\n      FocusControl = E\n    end\n"
      "  end\n"
      "  object E: TEdit\n    Left = 8\n    Top = 60\n    Width = 121\n    Height = 21\n"
      "    TabOrder = 1\n    Text = 'typed'\n  end\n"
      "  object LB: TListBox\n    Left = 8\n    Top = 90\n    Width = 121\n    Height = 60\n"
      "    ItemHeight = 13\n    Items.Strings = (\n      'x'\n      'y')\n    TabOrder = 2\n  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentText(text));
  auto* f = dynamic_cast<TForm*>(root.get());
  ASSERT_NE(f, nullptr);
  // L sits inside P in the text but is found from the form as well: the form is searched by name,
  // while Parent() gives the nesting.
  auto* p = dynamic_cast<TPanel*>(f->FindComponent("P"));
  auto* e = dynamic_cast<TEdit*>(f->FindComponent("E"));
  auto* l = dynamic_cast<TLabel*>(f->FindComponent("L"));
  auto* lb = dynamic_cast<TListBox*>(f->FindComponent("LB"));
  ASSERT_TRUE(p && e && l && lb);
  EXPECT_EQ(p->Parent(), f);
  EXPECT_EQ(l->Parent(), p);
  EXPECT_EQ(p->BoundsRect(), (TRect{0, 0, f->ClientWidth(), 50}));  // aligned after loading
  // L names E before E appears in the text, so the link can only be completed once E has been
  // read.
  EXPECT_EQ(l->FocusControl(), e);
  EXPECT_EQ(lb->Items().Count(), 2);
  EXPECT_EQ(e->Text(), "typed");
  std::string written = WriteComponentText(f);
  std::unique_ptr<TComponent> again(ReadComponentText(written));
  // Compared with the first written text, not with the literal above, so the writer may lay out
  // properties its own way as long as a second pass changes nothing.
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST_F(StdCtrlsTest, ImageSizesToItsPictureAndScrollBoxScrollsItsContent) {
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetAutoSize(true);
  TBitmap bitmap;
  bitmap.SetSize(30, 20);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect({0, 0, 30, 20});
  image->Picture()->SetBitmap(&bitmap);
  EXPECT_EQ(image->Width(), 30);
  EXPECT_EQ(image->Height(), 20);
  EXPECT_TRUE(image->ControlStyle().Contains(csOpaque));
  Flush();
  // The screenshot covers the whole form, so the image's own offset is added; 5, 5 lies well
  // inside the 30 by 20 picture.
  TPoint at = detail::FormOffset(*image);
  EXPECT_EQ(Headless().Screenshot(form->WindowHandle()).At(at.X + 5, at.Y + 5), 0xFF0000u);

  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetBounds(100, 10, 100, 60);
  auto* inside = new TLabel(form);
  inside->SetParent(box);
  inside->SetTop(50);
  MoveTo(box, 20, 20);
  Headless().Wheel(-120);  // one notch down scrolls the content up
  // One notch moves the content 16 pixels: the label goes from 50 to 34. The 240 below is two
  // notches back, more than the 16 available, and the position stops at 0.
  EXPECT_EQ(box->ScrollPos().Y, 16);
  EXPECT_EQ(inside->Top(), 34);
  Headless().Wheel(240);  // not above the top
  EXPECT_EQ(box->ScrollPos().Y, 0);
  EXPECT_EQ(inside->Top(), 50);
}

TEST_F(StdCtrlsTest, MinimizeAndRestoreReachEveryWindowAndFireTheEvents) {
  std::vector<std::string> events;
  Application->OnMinimize = [&](TObject*) { events.push_back("min"); };
  Application->OnRestore = [&](TObject*) { events.push_back("restore"); };
  Application->Minimize();
  EXPECT_EQ(Headless().Find(form->WindowHandle())->state, TPlatformWindowState::Minimized);
  Application->Minimize();  // already minimised: nothing more
  Application->Restore();
  EXPECT_EQ(Headless().Find(form->WindowHandle())->state, TPlatformWindowState::Normal);
  EXPECT_EQ(events, (std::vector<std::string>{"min", "restore"}));
  // The handlers capture the local events vector by reference, and Application lives on after the
  // test, so they must be cleared before returning.
  Application->OnMinimize = nullptr;
  Application->OnRestore = nullptr;
}

}  // namespace
}  // namespace qk::test

namespace qk::test {
namespace {

// A form of many controls reads, builds and frees in time linear in its
// controls: the controls do not take the owner's broadcasts of every
// insertion and removal among their siblings (they hear of the components
// they link to, a popup menu or a focus control, through those links).
TEST_F(StdCtrlsTest, ControlsHearOnlyOfWhatTheyLinkTo) {
  for (const TClassInfo* c : {TLabel::ClassInfo(), TButton::ClassInfo(), TEdit::ClassInfo(),
                              TMemo::ClassInfo(), TPanel::ClassInfo(), TBevel::ClassInfo(),
                              TShape::ClassInfo(), TRadioButton::ClassInfo()}) {
    EXPECT_FALSE(c->OverridesNotification()) << c->ClassName();
  }
  TForm* f = NewForm();
  auto* menu = new TPopupMenu(f);
  auto* edit = new TEdit(f);
  edit->SetParent(f);
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetPopupMenu(menu);
  label->SetFocusControl(edit);
  for (int i = 0; i < 1000; ++i) (new TLabel(f))->SetParent(f);
  // Freeing the linked component must empty the label's pointer to it; otherwise PopupMenu() would
  // return a dangling address. The edit below is the same case for the focus control.
  Free(menu);
  EXPECT_EQ(label->PopupMenu(), nullptr);
  Free(edit);
  EXPECT_EQ(label->FocusControl(), nullptr);
  // The 1000 labels and the linked one. The edit has been freed, and the menu was never given a
  // parent.
  EXPECT_EQ(f->ControlCount(), 1001);
}

}  // namespace
}  // namespace qk::test
