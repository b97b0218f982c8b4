// The combo box in its three styles: opening the list by mouse and keys,
// choosing by mouse and keys, closing on Escape and on a press elsewhere,
// typing into its edit, and its round trip through a form file.
#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/controls/ComboBox.h"

namespace qk::test {
namespace {

class ComboBoxTest : public HostTest {
 protected:
  TComboBox* NewCombo(TComboBoxStyle style) {
    auto* c = new TComboBox(form);
    c->SetParent(form);
    c->SetStyle(style);
    c->SetBounds(10, 10, 120, 100);
    for (const char* s : {"Apple", "Banana", "Cherry", "Damson"}) c->Items()->Add(s);
    c->OnChange = [this](TObject*) { ++changes; };
    c->OnClick = [this](TObject*) { ++clicks; };
    return c;
  }
  // Clicks the combo's drop button.
  void ClickButton(TComboBox* c) { Headless().Click(At(c, c->Width() - 8, c->Height() / 2)); }
  TForm* form = NewForm(300, 200);
  int changes = 0, clicks = 0;
};

TEST_F(ComboBoxTest, DropDownListOpensChoosesByMouseAndKeysAndClosesOnEscape) {
  TComboBox* combo = NewCombo(csDropDownList);
  EXPECT_EQ(combo->EditControl(), nullptr);
  EXPECT_LT(combo->Height(), 30);  // one line high whatever was asked
  ClickButton(combo);
  ASSERT_TRUE(combo->DroppedDown());
  TListBox* list = combo->ListControl();
  ASSERT_NE(list, nullptr);
  // The popup sits right below the combo, as wide as it.
  TPoint below = combo->ClientToScreen({0, combo->Height()});
  EXPECT_EQ(list->ClientToScreen({0, 0}), below);
  // Hover follows the pointer; the release over a line chooses it.
  Headless().Click(list->ClientToScreen({20, list->ItemRect(2).Top + 3}));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "Cherry");
  EXPECT_EQ(clicks, 1);
  // Keys: Down while closed chooses the next line; F4 opens, Up moves the
  // highlight, Escape closes without choosing, Enter chooses.
  EXPECT_TRUE(combo->Focused());
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(combo->Text(), "Damson");
  Headless().PressKey(VK_F1 + 3);
  ASSERT_TRUE(combo->DroppedDown());
  Headless().PressKey(VK_UP);
  Headless().PressKey(VK_UP);
  Headless().PressKey(VK_ESCAPE);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "Damson");
  Headless().KeyDown(VK_MENU);
  Headless().PressKey(VK_DOWN);
  Headless().KeyUp(VK_MENU);
  ASSERT_TRUE(combo->DroppedDown());
  Headless().PressKey(VK_HOME);
  Headless().PressKey(VK_RETURN);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "Apple");
  // A letter chooses the next line starting with it.
  Headless().Char('c');
  EXPECT_EQ(combo->Text(), "Cherry");
  EXPECT_EQ(changes, 4);
  // A press elsewhere on the form closes the list.
  ClickButton(combo);
  ASSERT_TRUE(combo->DroppedDown());
  Headless().Click(At(form, 250, 180));
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboBoxTest, DropDownEditsItsTextAndSimpleShowsItsList) {
  TComboBox* combo = NewCombo(csDropDown);
  ASSERT_NE(combo->EditControl(), nullptr);
  combo->SetFocus();
  EXPECT_TRUE(combo->EditControl()->Focused());
  Headless().TypeText("Ban");
  EXPECT_EQ(combo->Text(), "Ban");
  EXPECT_EQ(combo->ItemIndex(), -1);
  Headless().TypeText("ana");
  EXPECT_EQ(combo->ItemIndex(), 1);  // the typed text names a line
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(combo->Text(), "Cherry");
  EXPECT_EQ(combo->EditControl()->Text(), "Cherry");
  ClickButton(combo);
  EXPECT_TRUE(combo->DroppedDown());
  Headless().PressKey(VK_ESCAPE);  // the list closes; the form sees no Escape
  EXPECT_FALSE(combo->DroppedDown());

  TComboBox* simple = NewCombo(csSimple);
  simple->SetBounds(150, 10, 120, 100);
  EXPECT_EQ(simple->Height(), 100);
  TListBox* list = simple->ListControl();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Visible());
  EXPECT_EQ(list->Items().Count(), 4);
  Headless().Click(list->ClientToScreen({20, list->ItemRect(3).Top + 3}));
  EXPECT_EQ(simple->Text(), "Damson");
  EXPECT_FALSE(simple->DroppedDown());
}

TEST_F(ComboBoxTest, RoundTripsThroughAFormFile) {
  RegisterStandardControls();
  const char* text =
      "object F: TForm\n"
      "  Width = 300\n  Height = 200\n"
      "  object C: TComboBox\n    Left = 8\n    Top = 8\n    Width = 145\n    Height = 21\n"
      "    Style = csDropDownList\n    DropDownCount = 4\n    ItemIndex = 1\n"
      "    Items.Strings = (\n      'x'\n      'y'\n      'z')\n    TabOrder = 0\n  end\n"
      "  object D: TComboBox\n    Left = 8\n    Top = 40\n    Width = 145\n    Height = 21\n"
      "    Sorted = True\n    Items.Strings = (\n      'b'\n      'a')\n    TabOrder = 1\n"
      "    Text = 'free'\n  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentText(text));
  auto* c = dynamic_cast<TComboBox*>(root->FindComponent("C"));
  auto* d = dynamic_cast<TComboBox*>(root->FindComponent("D"));
  ASSERT_TRUE(c && d);
  EXPECT_EQ(c->Style(), csDropDownList);
  EXPECT_EQ(c->Text(), "y");
  EXPECT_EQ(c->DropDownCount(), 4);
  EXPECT_EQ((*d->Items())[0], "a");
  EXPECT_EQ(d->Text(), "free");
  EXPECT_EQ(d->EditControl()->Text(), "free");
  std::string written = WriteComponentText(root.get());
  EXPECT_EQ(written.find("TEdit"), std::string::npos);
  std::unique_ptr<TComponent> again(ReadComponentText(written));
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

}  // namespace
}  // namespace qk::test
