// Popup menus: submenus by keys and by the pointer, separators, disabled
// and checked items, accelerators, Escape one level at a time, and the
// context-menu key; and a menu's round trip through a form file.
#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"

namespace qk::test {
namespace {

class MenuTest : public HostTest {
 protected:
  TMenuItem* Item(TMenuItem* parent, const std::string& caption) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    item->OnClick = [this, caption](TObject*) { chosen.push_back(caption); };
    parent->Add(item);
    return item;
  }
  void SetUp() override {
    menu = new TPopupMenu(form);
    Item(menu->Items(), "&Open");
    Item(menu->Items(), "-");
    disabled = Item(menu->Items(), "&Disabled");
    disabled->SetEnabled(false);
    more = Item(menu->Items(), "&More");
    Item(more, "&First");
    Item(more, "-");
    Item(more, "&Second")->SetChecked(true);
    Item(menu->Items(), "E&xit");
  }
  TForm* form = NewForm(300, 200);
  TPopupMenu* menu = nullptr;
  TMenuItem* disabled = nullptr;
  TMenuItem* more = nullptr;
  std::vector<std::string> chosen;
};

TEST_F(MenuTest, KeysWalkIntoASubmenuAndChoose) {
  menu->Popup(150, 150);
  ASSERT_EQ(ActivePopupMenu(), menu);
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(menu->HotItem(0)->Caption(), "&Open");
  Headless().PressKey(VK_DOWN);  // over the separator
  EXPECT_EQ(menu->HotItem(0), disabled);
  Headless().PressKey(VK_RETURN);  // a disabled item is never chosen
  EXPECT_EQ(ActivePopupMenu(), menu);
  Headless().PressKey(VK_DOWN);
  Headless().PressKey(VK_RIGHT);
  ASSERT_EQ(menu->OpenLevels(), 2);
  EXPECT_EQ(menu->HotItem(1)->Caption(), "&First");
  // The submenu opens beside its item.
  EXPECT_GT(menu->Window(1)->Left(), menu->Window(0)->Left());
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(menu->HotItem(1)->Caption(), "&Second");
  Headless().PressKey(VK_ESCAPE);  // one level
  EXPECT_EQ(menu->OpenLevels(), 1);
  EXPECT_EQ(ActivePopupMenu(), menu);
  Headless().PressKey(VK_RETURN);  // Enter opens it again
  Headless().PressKey(VK_UP);      // wraps to the last
  Headless().PressKey(VK_RETURN);
  EXPECT_EQ(ActivePopupMenu(), nullptr);
  EXPECT_EQ(chosen, (std::vector<std::string>{"&Second"}));
  // Accelerators: into the submenu and out with a choice.
  menu->Popup(150, 150);
  Headless().Char('m');
  Headless().Char('f');
  EXPECT_EQ(chosen.back(), "&First");
  menu->Popup(150, 150);
  Headless().Char('d');  // disabled: nothing
  Headless().PressKey(VK_ESCAPE);
  EXPECT_EQ(ActivePopupMenu(), nullptr);
  EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(MenuTest, ThePointerOpensSubmenusAndClicksChoose) {
  menu->Popup(150, 150);
  Flush();
  TCustomForm* top = menu->Window(0);
  TRect more3 = menu->ItemRect(3);
  Headless().MouseMove(top->ClientToScreen({more3.Left + 10, more3.Top + 5}));
  ASSERT_EQ(menu->OpenLevels(), 2);
  TCustomForm* sub = menu->Window(1);
  TRect second = menu->ItemRect(2, 1);
  Headless().MouseMove(sub->ClientToScreen({second.Left + 10, second.Top + 5}));
  EXPECT_EQ(menu->HotItem(1)->Caption(), "&Second");
  // Back over another item of the first level closes the submenu.
  TRect open = menu->ItemRect(0);
  Headless().MouseMove(top->ClientToScreen({open.Left + 10, open.Top + 5}));
  EXPECT_EQ(menu->OpenLevels(), 1);
  Headless().MouseMove(top->ClientToScreen({more3.Left + 10, more3.Top + 5}));
  Headless().Click(sub->ClientToScreen({second.Left + 10, second.Top + 5}));
  EXPECT_EQ(chosen, (std::vector<std::string>{"&Second"}));
  EXPECT_EQ(ActivePopupMenu(), nullptr);
  // A click on the disabled item leaves the menu open; one outside closes it.
  menu->Popup(150, 150);
  TRect d = menu->ItemRect(2);
  Headless().Click(top->ClientToScreen({d.Left + 10, d.Top + 5}));
  EXPECT_EQ(ActivePopupMenu(), menu);
  Headless().Click(At(form, 10, 10));
  EXPECT_EQ(ActivePopupMenu(), nullptr);
}

TEST_F(MenuTest, TheContextKeyPopsUpTheFocusedControlsMenu) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(20, 30, 100, 21);
  edit->SetPopupMenu(menu);
  edit->SetFocus();
  Headless().PressKey(VK_APPS);
  ASSERT_EQ(ActivePopupMenu(), menu);
  EXPECT_EQ(menu->Window(0)->Left(), edit->ClientToScreen({0, 0}).X);
  EXPECT_EQ(menu->PopupComponent(), edit);
  Headless().PressKey(VK_ESCAPE);
  EXPECT_EQ(ActivePopupMenu(), nullptr);
  Headless().KeyDown(VK_SHIFT);
  Headless().PressKey(VK_F10);
  Headless().KeyUp(VK_SHIFT);
  EXPECT_EQ(ActivePopupMenu(), menu);
  menu->CloseMenu();
}

TEST_F(MenuTest, NestedItemsRoundTripThroughAFormFile) {
  RegisterStandardControls();
  const char* text =
      "object F: TForm\n"
      "  Width = 300\n  Height = 200\n"
      "  object M: TPopupMenu\n"
      "    object A: TMenuItem\n      Caption = '&File'\n"
      "      object B: TMenuItem\n        Caption = 'New'\n        Checked = True\n      end\n"
      "      object C: TMenuItem\n        Caption = '-'\n      end\n"
      "    end\n"
      "    object D: TMenuItem\n      Caption = 'Quit'\n      Enabled = False\n    end\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentText(text));
  auto* m = dynamic_cast<TPopupMenu*>(root->FindComponent("M"));
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Items()->Count(), 2);
  EXPECT_EQ(m->Items()->Items(0)->Count(), 2);
  EXPECT_TRUE(m->Items()->Items(0)->Items(0)->Checked());
  std::string written = WriteComponentText(root.get());
  std::unique_ptr<TComponent> again(ReadComponentText(written));
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

}  // namespace
}  // namespace qk::test
