// Check boxes, group boxes and radio groups by mouse, keys and program,
// and their round trip through a form file.
#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/controls/CheckBox.h"

namespace qk::test {
namespace {

class CheckBoxTest : public HostTest {
 protected:
  // Each test gets a fresh form. This initialiser runs after HostTest's constructor but before
  // SetUp.
  TForm* form = NewForm(300, 200);
};

TEST_F(CheckBoxTest, ClicksAndSpaceStepThroughTheStates) {
  auto* box = new TCheckBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 100, 17);
  box->SetCaption("&Check");
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  ClickOn(box);
  EXPECT_EQ(box->State(), cbChecked);
  EXPECT_TRUE(box->Focused());
  Headless().PressKey(VK_SPACE);
  EXPECT_EQ(box->State(), cbUnchecked);
  // With the third state allowed, two clicks from unchecked reach grayed and a third returns to
  // unchecked. Grayed does not count as Checked.
  box->SetAllowGrayed(true);
  ClickOn(box);
  ClickOn(box);
  EXPECT_EQ(box->State(), cbGrayed);
  EXPECT_FALSE(box->Checked());
  ClickOn(box);
  EXPECT_EQ(box->State(), cbUnchecked);
  // A press that leaves the box before the release changes nothing.
  Headless().MouseMove(Center(box));
  Headless().MouseDown();
  // The point (200, 100) lies outside the 100 by 17 box, so the release happens elsewhere.
  MoveTo(box, 200, 100);
  Headless().MouseUp();
  EXPECT_EQ(box->State(), cbUnchecked);
  // The program's changes fire OnClick too; an equal value does not.
  box->SetChecked(true);
  box->SetChecked(true);
  // One click, one Space, three clicks with the grayed state and the first SetChecked make 6; the
  // abandoned press and the repeated SetChecked add none.
  EXPECT_EQ(clicks, 6);
  // A disabled box ignores the mouse.
  box->SetEnabled(false);
  ClickOn(box);
  EXPECT_TRUE(box->Checked());
}

TEST_F(CheckBoxTest, RadioGroupMakesButtonsAndKeepsItemIndex) {
  auto* group = new TRadioGroup(form);
  group->SetParent(form);
  group->SetBounds(10, 10, 200, 120);
  group->SetCaption("Group");
  for (const char* s : {"One", "Two", "Three", "Four"}) group->Items()->Add(s);
  group->SetColumns(2);
  ASSERT_EQ(group->ButtonCount(), 4);
  // Two columns of two, below the caption.
  EXPECT_EQ(group->Buttons(0)->Left(), group->Buttons(1)->Left());
  // Buttons fill downwards first: 0 and 1 share the left column, 2 and 3 the right.
  EXPECT_GT(group->Buttons(2)->Left(), group->Buttons(0)->Left());
  EXPECT_GT(group->Buttons(0)->Top(), 10);
  int clicks = 0;
  group->OnClick = [&](TObject*) { ++clicks; };
  ClickOn(group->Buttons(2));
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_TRUE(group->Buttons(2)->Checked());
  EXPECT_EQ(clicks, 1);
  group->SetItemIndex(1);
  EXPECT_TRUE(group->Buttons(1)->Checked());
  EXPECT_FALSE(group->Buttons(2)->Checked());
  group->SetItemIndex(9);  // out of range: the last
  EXPECT_EQ(group->ItemIndex(), 3);
  // Deleting the chosen line clears the choice instead of moving it to the new last line, 2.
  group->Items()->Delete(3);
  EXPECT_EQ(group->ButtonCount(), 3);
  EXPECT_EQ(group->ItemIndex(), -1);
  // Still 1 from the mouse click: setting ItemIndex or deleting a line does not fire OnClick,
  // unlike SetChecked on a check box.
  EXPECT_EQ(clicks, 1);
}

TEST_F(CheckBoxTest, GroupsAndBoxesRoundTripThroughAFormFile) {
  // Must come before reading, so that the class names in the text can be turned into controls.
  RegisterStandardControls();
  const char* text =
      "object F: TForm\n"
      "  Width = 300\n  Height = 200\n"
      "  object G: TGroupBox\n    Left = 8\n    Top = 8\n    Width = 140\n    Height = 80\n"
      "    Caption = 'Options'\n    TabOrder = 0\n"
      "    object C: TCheckBox\n      Left = 8\n      Top = 20\n      Width = 100\n      Height = 17\n"
      "      AllowGrayed = True\n      Caption = 'Grey'\n      State = cbGrayed\n      TabOrder = 0\n    end\n"
      "  end\n"
      "  object R: TRadioGroup\n    Left = 150\n    Top = 8\n    Width = 120\n    Height = 80\n"
      "    Caption = 'Pick'\n    ItemIndex = 1\n    Items.Strings = (\n      'a'\n      'b')\n"
      "    TabOrder = 1\n  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentText(text));
  auto* c = dynamic_cast<TCheckBox*>(root->FindComponent("C"));
  auto* r = dynamic_cast<TRadioGroup*>(root->FindComponent("R"));
  ASSERT_TRUE(c && r);
  EXPECT_EQ(c->State(), cbGrayed);
  // C is found through the root, yet its parent is G: lookup by name and visual nesting are
  // separate relations.
  EXPECT_EQ(c->Parent()->Name(), "G");
  EXPECT_EQ(r->ButtonCount(), 2);
  // The text gives ItemIndex before Items.Strings, when the group has no buttons yet. The index
  // must survive until the lines arrive; clamping it to the empty list would lose the choice.
  EXPECT_TRUE(r->Buttons(1)->Checked());
  std::string written = WriteComponentText(root.get());
  // Buttons are made again from Items on loading, so writing them as well would store them twice.
  EXPECT_EQ(written.find("TRadioButton"), std::string::npos);  // the group's own buttons stay out
  std::unique_ptr<TComponent> again(ReadComponentText(written));
  // Compares the second writing with the first, not with the text above, so the layout of the
  // hand-written text need not match the writer's.
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

}  // namespace
}  // namespace qk::test
