// Golden images of the standard controls, rendered through the headless
// host. QK_UPDATE_GOLDEN=1 rewrites them (look at each before committing).
#include <filesystem>
#include <fstream>

#include "host/support/HostFixture.h"
#include "quorvelkit/controls/CheckBox.h"
#include "quorvelkit/controls/ComboBox.h"
#include "quorvelkit/controls/FileCtrl.h"
#include "quorvelkit/controls/Header.h"

namespace qk::test {
namespace {

// Places controls on a small form, renders them and compares the pixels with a golden image stored
// under the name each test passes. Matches paints the form straight into a surface, which is
// enough for whatever lies inside it. ScreenMatches cuts its picture out of the composited screen
// instead, for menus and dropped lists that open as popups. Bounds, captions, colours and states
// are all part of the expected picture, so changing one of them in a test calls for a new golden
// image.
class GoldenTest : public HostTest {
 protected:
  // Returns the concrete type so that callers can use its own setters. The bounds are applied
  // here, before those setters run, so a test whose setter may alter the size has to set the
  // bounds again afterwards.
  template <class C>
  C* Put(int l, int t, int w, int h) {
    auto* c = new C(form);
    c->SetParent(form);
    c->SetBounds(l, t, w, h);
    return c;
  }
  ::testing::AssertionResult Matches(const std::string& name) {
    gdi::Surface s;
    form->PaintTo(s);
    return MatchesGolden(s, name);
  }
  // The screen around the form, popups included (forms sit at 100, 100).
  ::testing::AssertionResult ScreenMatches(const std::string& name, int w, int h) {
    // Pending painting has to reach the virtual screen first, or the shot would show an older
    // state.
    Flush();
    gdi::Surface screen = Headless().ScreenShot();
    TPoint o = form->ClientToScreen({0, 0});
    gdi::Surface s(w, h);
    // Screen pixel (o.X + x, o.Y + y) goes to (x, y), so the crop starts at the client area's
    // corner. Positions beyond the screen are skipped and keep the surface's initial value.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (screen.InBounds(o.X + x, o.Y + y)) s.Set(x, y, screen.At(o.X + x, o.Y + y));
    return MatchesGolden(s, name);
  }
  TForm* form = NewForm(160, 60);
};

TEST_F(GoldenTest, Buttons) {
  auto* normal = Put<TButton>(5, 5, 70, 23);
  normal->SetCaption("&Normal");
  auto* def = Put<TButton>(85, 5, 70, 23);
  def->SetCaption("Default");
  def->SetDefault(true);
  auto* disabled = Put<TButton>(5, 32, 70, 23);
  disabled->SetCaption("Disabled");
  disabled->SetEnabled(false);
  EXPECT_TRUE(Matches("buttons"));
}

TEST_F(GoldenTest, LabelsAlignedWrappedAndTransparent) {
  // White sets the form apart from the yellow label and shows through the transparent one.
  form->SetColor(clWhite);
  auto* left = Put<TLabel>(5, 5, 150, 13);
  left->SetCaption("&Left label");
  auto* right = Put<TLabel>(5, 20, 150, 13);
  // An auto-sized label would fit its text and leave no spare width in which right alignment could
  // show.
  right->SetAutoSize(false);
  right->SetAlignment(taRightJustify);
  right->SetColor(clYellow);
  right->SetCaption("Right");
  auto* wrapped = Put<TLabel>(5, 34, 70, 26);
  wrapped->SetWordWrap(true);
  wrapped->SetTransparent(true);
  wrapped->SetCaption("Wrapped over two lines");
  EXPECT_TRUE(Matches("labels"));
}

TEST_F(GoldenTest, PanelsAndBevels) {
  auto* raised = Put<TPanel>(5, 5, 70, 50);
  raised->SetCaption("Up");
  auto* lowered = Put<TPanel>(85, 5, 40, 50);
  lowered->SetBevelOuter(bvLowered);
  lowered->SetBevelInner(bvRaised);
  lowered->SetBorderWidth(2);
  // An empty caption leaves just the bevels and the border between them in the picture.
  lowered->SetCaption("");
  auto* bevel = Put<TBevel>(132, 5, 24, 50);
  bevel->SetShape(bsFrame);
  EXPECT_TRUE(Matches("panels"));
}

TEST_F(GoldenTest, EditListAndRadio) {
  form->SetClientSize(220, 90);
  auto* edit = Put<TEdit>(5, 5, 100, 21);
  edit->SetText("Edit text");
  auto* list = Put<TListBox>(5, 30, 100, 55);
  for (const char* s : {"One", "Two", "Three", "Four"}) list->Items().Add(s);
  // Indexes count from zero, so this selects "Three".
  list->SetItemIndex(2);
  auto* r1 = Put<TRadioButton>(115, 5, 100, 17);
  r1->SetCaption("Checked");
  r1->SetChecked(true);
  auto* r2 = Put<TRadioButton>(115, 25, 100, 17);
  r2->SetCaption("Unchecked");
  auto* shape = Put<TShape>(115, 48, 40, 37);
  shape->SetShape(stEllipse);
  shape->Brush()->SetColor(clRed);
  EXPECT_TRUE(Matches("edit-list-radio"));
}

TEST_F(GoldenTest, PageControl) {
  form->SetClientSize(200, 80);
  auto* pages = Put<TPageControl>(5, 5, 190, 70);
  for (const char* c : {"First", "Second"}) {
    auto* sheet = new TTabSheet(form);
    // The sheet joins through its page control rather than SetParent; the form is still the owner.
    sheet->SetPageControl(pages);
    sheet->SetCaption(c);
  }
  // Activates "Second", so the picture shows a tab other than the first in front.
  pages->SetActivePageIndex(1);
  EXPECT_TRUE(Matches("pagecontrol"));
}

TEST_F(GoldenTest, ScrollBarsAtBothEndsAndInTheMiddle) {
  form->SetClientSize(200, 120);
  int positions[] = {0, 50, 100};
  for (int i = 0; i < 3; ++i) {
    auto* h = Put<TScrollBar>(5, 5 + i * 20, 120, 16);
    h->SetPosition(positions[i]);
    auto* v = Put<TScrollBar>(135 + i * 20, 5, 16, 110);
    v->SetKind(sbVertical);
    // Set again after the kind, so that the bar is 16 wide and 110 high whatever the change of
    // orientation does to its size.
    v->SetBounds(135 + i * 20, 5, 16, 110);
    // Just the middle bar has a page size, which puts thumbs with and without one in the same
    // picture.
    v->SetPageSize(i == 1 ? 30 : 0);
    v->SetPosition(positions[i]);
  }
  auto* disabled = Put<TScrollBar>(5, 65, 120, 16);
  disabled->SetEnabled(false);
  // A list box with more lines than it shows gets its bar.
  auto* list = Put<TListBox>(5, 85, 120, 32);
  for (const char* s : {"One", "Two", "Three", "Four"}) list->Items().Add(s);
  EXPECT_TRUE(Matches("scrollbars"));
}

TEST_F(GoldenTest, ScrollBoxWithBothBarsAndAMemo) {
  form->SetClientSize(200, 90);
  auto* box = Put<TScrollBox>(5, 5, 90, 80);
  auto* big = new TPanel(form);
  big->SetParent(box);
  // The panel reaches to 130 by 110 in a box of 90 by 80, so it overflows both ways and there is
  // something to scroll.
  big->SetBounds(10, 10, 120, 100);
  big->SetCaption("Content");
  box->ScrollTo({20, 10});
  auto* memo = Put<TMemo>(105, 5, 90, 80);
  memo->SetScrollBars(ssBoth);
  // Without wrapping, the first line runs past the right edge and gives the horizontal bar a use.
  memo->SetWordWrap(false);
  memo->SetText("A line too long to show\r\nTwo\r\nThree\r\nFour\r\nFive\r\nSix");
  EXPECT_TRUE(Matches("scrollbox-memo"));
}

TEST_F(GoldenTest, CheckBoxesGroupBoxesAndTheRadioRing) {
  form->SetClientSize(240, 120);
  auto* group = Put<TGroupBox>(5, 5, 110, 110);
  group->SetCaption("Check boxes");
  const char* captions[] = {"Unchecked", "Checked", "Grayed", "Disabled"};
  for (int i = 0; i < 4; ++i) {
    auto* box = new TCheckBox(form);
    box->SetParent(group);
    box->SetBounds(8, 20 + i * 20, 95, 17);
    box->SetCaption(captions[i]);
    box->SetAllowGrayed(true);
    // Gives unchecked, checked, grayed and checked again for 0 to 3; the last one is also disabled
    // below, so a disabled box is drawn with its mark.
    box->SetState(i == 1 || i == 3 ? cbChecked : i == 2 ? cbGrayed : cbUnchecked);
    box->SetEnabled(i != 3);
  }
  auto* radios = Put<TRadioGroup>(125, 5, 110, 80);
  radios->SetCaption("Radio group");
  for (const char* s : {"First", "Second", "Third"}) radios->Items()->Add(s);
  radios->SetItemIndex(1);
  // Its parent is the form, not the radio group, so it can be checked while "Second" stays
  // selected in the group.
  auto* off = Put<TRadioButton>(125, 95, 110, 17);
  off->SetCaption("Disabled");
  off->SetChecked(true);
  off->SetEnabled(false);
  EXPECT_TRUE(Matches("checkboxes"));
}

TEST_F(GoldenTest, EditSelectionPasswordAndMemoWithBars) {
  form->SetClientSize(220, 130);
  auto* edit = Put<TEdit>(5, 5, 100, 21);
  edit->SetText("Selected text");
  auto* password = Put<TEdit>(115, 5, 100, 21);
  password->SetText("secret");
  password->SetPasswordChar('*');
  auto* memo = Put<TMemo>(5, 32, 210, 93);
  memo->SetScrollBars(ssVertical);
  memo->SetText("A memo wraps its lines at the width of the text area, between words.\r\n"
                "Second paragraph.\r\nThird\r\nFourth\r\nFifth\r\nSixth");
  edit->SetFocus();
  // Selecting after the focus is set overrides anything that taking the focus does to the
  // selection. Start 0 and length 8 cover "Selected".
  edit->SetSelStart(0);
  edit->SetSelLength(8);
  EXPECT_TRUE(Matches("edit-memo"));
}

TEST_F(GoldenTest, OpenMenuWithASubmenu) {
  form->SetClientSize(260, 150);
  auto* menu = new TPopupMenu(form);
  // Returns the new item so that one property can be set in the same statement, and so that an
  // item can serve as the parent of a submenu.
  auto add = [&](TMenuItem* parent, const char* caption) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
  };
  add(menu->Items(), "&Open")->SetDefault(true);
  add(menu->Items(), "&Checked")->SetChecked(true);
  add(menu->Items(), "-");
  add(menu->Items(), "&Disabled")->SetEnabled(false);
  TMenuItem* more = add(menu->Items(), "&More");
  add(more, "&First");
  add(more, "&Second")->SetChecked(true);
  // Popup takes screen coordinates, and this point lies inside the area that ScreenMatches crops.
  TPoint at = form->ClientToScreen({10, 10});
  menu->Popup(at.X, at.Y);
  // Four steps down are meant to reach "More", the entry whose submenu the Right key then opens.
  for (int i = 0; i < 4; ++i) menu->HandleKey(VK_DOWN);
  menu->HandleKey(VK_RIGHT);
  EXPECT_TRUE(ScreenMatches("menu-submenu", 260, 150));
  menu->CloseMenu();
}

TEST_F(GoldenTest, Headers) {
  form->SetClientSize(220, 60);
  // Not made with Put, because this control aligns itself to the top of the form and takes its
  // place from that.
  auto* control = new THeaderControl(form);
  control->SetParent(form);
  control->AddSection("Name", 90);
  control->AddSection("Size", 50)->Alignment = taRightJustify;
  // Alignment was written straight into the section, so the control has to be told to take it up.
  control->SectionsChanged();
  auto* header = Put<THeader>(0, 30, 220, 25);
  for (const char* s : {"Left", "Middle", "Right"}) header->Sections()->Add(s);
  // Widens "Middle" alone; the other two keep the default width of 75.
  header->SetSectionWidth(1, 100);
  EXPECT_TRUE(Matches("headers"));
}

TEST_F(GoldenTest, FileSystemLists) {
  // A fixed tree at a fixed place, so that the path lines are the same on
  // every machine; it is made again as needed and never changes.
  namespace fs = std::filesystem;
  fs::path tree = "/tmp/qk-golden-tree";
  fs::create_directories(tree / "Pictures");
  fs::create_directories(tree / "Sounds");
  for (const char* f : {"readme.txt", "logo.bmp", "tune.wav"}) {
    // Existing files are left as they are, so repeated runs find the same tree.
    if (!fs::exists(tree / f)) std::ofstream(tree / f) << "x";
  }
  form->SetClientSize(300, 130);
  auto* drive = Put<TDriveComboBox>(5, 5, 140, 0);
  auto* dirs = Put<TDirectoryListBox>(5, 32, 140, 93);
  auto* files = Put<TFileListBox>(155, 32, 140, 93);
  files->SetShowGlyphs(true);
  files->SetFileType({ftNormal, ftDirectory});
  // The lists are linked before a directory is chosen, so the single SetDirectory call below also
  // fills the file list.
  dirs->SetFileList(files);
  drive->SetDirList(dirs);
  dirs->SetDirectory(tree.string());
  EXPECT_TRUE(Matches("filectrl"));
}

TEST_F(GoldenTest, ComboBoxesClosedAndOpen) {
  form->SetClientSize(200, 150);
  const char* fruit[] = {"Apple", "Banana", "Cherry", "Damson", "Elder"};
  auto* list = Put<TComboBox>(5, 5, 90, 0);
  list->SetStyle(csDropDownList);
  auto* edit = Put<TComboBox>(105, 5, 90, 0);
  auto* simple = Put<TComboBox>(105, 35, 90, 80);
  simple->SetStyle(csSimple);
  // Repeated because the style was changed after Put; the 80 pixels have to hold both the edit
  // line and the list that stays open under it.
  simple->SetBounds(105, 35, 90, 80);
  for (TComboBox* c : {list, edit, simple})
    for (const char* f : fruit) c->Items()->Add(f);
  // Four rows for five fruits, so the open list cannot show them all at once.
  list->SetDropDownCount(4);
  list->SetItemIndex(1);
  edit->SetText("Typed");
  simple->SetItemIndex(2);
  list->SetFocus();
  list->SetDroppedDown(true);
  // Moves the highlight in the open list to "Cherry", while the box itself was set to "Banana".
  list->ListControl()->SetItemIndex(2);
  EXPECT_TRUE(ScreenMatches("combobox-open", 200, 150));
}

}  // namespace
}  // namespace qk::test
