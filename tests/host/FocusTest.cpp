// Focus, tab order, dialog keys and accelerators, driven by injected keys.
#include <string>
#include <vector>

#include "host/support/HostFixture.h"

namespace qk::test {
namespace {

// Builds a few controls on a form, injects keys through the headless host and judges the outcome
// in two ways: by the control the form reports as active, and by the order of entries in a shared
// log. The handlers installed by AddEdit and AddButton append to that log. Most tests therefore
// set up the starting focus first, clear the log, and then send the keys under test. Clearing too
// late would lose entries, and clearing too early would mix in those of the setup.
class FocusTest : public HostTest {
 protected:
  // The handlers read the name from the sender when they run, so each edit in a test needs a name
  // of its own to be told apart in the log.
  TEdit* AddEdit(TWinControl* parent, int top, const std::string& name) {
    auto* e = new TEdit(form);
    e->SetName(name);
    e->SetParent(parent);
    e->SetBounds(10, top, 100, 21);
    e->OnEnter = [this](TObject* s) { log.push_back(static_cast<TComponent*>(s)->Name() + ".enter"); };
    e->OnExit = [this](TObject* s) { log.push_back(static_cast<TComponent*>(s)->Name() + ".exit"); };
    return e;
  }
  TButton* AddButton(const std::string& caption, int top) {
    auto* b = new TButton(form);
    b->SetParent(form);
    b->SetCaption(caption);
    b->SetBounds(150, top, 75, 25);
    // The caption is captured by value and logged raw, so an accelerator mark stays in the entry,
    // as in "click &Save".
    b->OnClick = [this, caption](TObject*) { log.push_back("click " + caption); };
    return b;
  }
  TForm* form = NewForm();
  std::vector<std::string> log;
};

TEST_F(FocusTest, TabFollowsTabOrderSkipsNonStopsAndWraps) {
  TEdit* a = AddEdit(form, 10, "A");
  TEdit* b = AddEdit(form, 40, "B");
  TEdit* c = AddEdit(form, 70, "C");
  c->SetTabOrder(0);  // C, A, B
  b->SetTabStop(false);
  c->SetFocus();
  log.clear();
  Headless().PressKey(VK_TAB);
  EXPECT_EQ(form->ActiveControl(), a);
  Headless().PressKey(VK_TAB);
  EXPECT_EQ(form->ActiveControl(), c);  // B is no tab stop; wraps to C
  // Shift+Tab from C, first in the order, wraps backwards to the end; B is last there but no stop,
  // so A gets the focus.
  Headless().KeyDown(VK_SHIFT);
  Headless().PressKey(VK_TAB);
  Headless().KeyUp(VK_SHIFT);
  EXPECT_EQ(form->ActiveControl(), a);
  // Three moves give six entries, each exit ahead of the next enter. B is absent, so it is passed
  // over without a brief focus.
  EXPECT_EQ(log, (std::vector<std::string>{"C.exit", "A.enter", "A.exit", "C.enter", "C.exit",
                                           "A.enter"}));
  EXPECT_TRUE(a->Focused());
  EXPECT_FALSE(c->Focused());
}

TEST_F(FocusTest, EnterAndExitReachContainersOnTheWay) {
  auto* panel = new TPanel(form);
  panel->SetName("Panel");
  panel->SetParent(form);
  panel->SetBounds(0, 100, 200, 80);
  panel->OnEnter = [this](TObject*) { log.push_back("Panel.enter"); };
  panel->OnExit = [this](TObject*) { log.push_back("Panel.exit"); };
  TEdit* outside = AddEdit(form, 10, "Out");
  TEdit* inside = AddEdit(panel, 10, "In");
  outside->SetFocus();
  log.clear();
  inside->SetFocus();
  outside->SetFocus();
  // Going in, the container's enter precedes the child's; coming out, the child's exit precedes
  // the container's.
  EXPECT_EQ(log, (std::vector<std::string>{"Out.exit", "Panel.enter", "In.enter", "In.exit",
                                           "Panel.exit", "Out.enter"}));
}

TEST_F(FocusTest, CannotFocusHiddenOrDisabledControls) {
  TEdit* a = AddEdit(form, 10, "A");
  a->SetEnabled(false);
  EXPECT_FALSE(a->CanFocus());
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
  a->SetEnabled(true);
  a->SetFocus();
  a->Hide();  // hiding the focused control takes its focus away
  // The edit is the only control added, so nothing takes over and the form is left with no active
  // control.
  EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(FocusTest, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
  TEdit* edit = AddEdit(form, 10, "A");
  TButton* ok = AddButton("OK", 10);
  TButton* cancel = AddButton("Cancel", 40);
  ok->SetDefault(true);
  cancel->SetCancel(true);
  edit->SetFocus();
  log.clear();
  Headless().PressKey(VK_RETURN);
  Headless().PressKey(VK_ESCAPE);
  EXPECT_EQ(log, (std::vector<std::string>{"click OK", "click Cancel"}));
  // With a button focused, Enter clicks that button instead.
  cancel->SetFocus();
  log.clear();
  Headless().PressKey(VK_RETURN);
  EXPECT_EQ(log, (std::vector<std::string>{"click Cancel"}));
  // OK still has its Default setting, but does not count as the active button while Cancel holds
  // the focus.
  EXPECT_FALSE(ok->IsActive());
}

TEST_F(FocusTest, AcceleratorsClickButtonsAndFocusLabelTargets) {
  TEdit* edit = AddEdit(form, 40, "Name");
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption("&Name:");
  label->SetFocusControl(edit);
  AddButton("&Save", 10);
  TButton* other = AddButton("Other", 70);
  other->SetFocus();
  // A focused button wants no characters: a plain letter is an accelerator.
  Headless().Char('s');
  EXPECT_EQ(log, (std::vector<std::string>{"click &Save"}));
  Headless().KeyDown(VK_MENU);
  Headless().Char('n');
  // The label takes no focus itself: Alt+N matches "&Name:" and the focus goes to the edit set as
  // its target.
  Headless().KeyUp(VK_MENU);
  EXPECT_EQ(form->ActiveControl(), edit);
  // In an edit, letters are typed, and only Alt+letter reaches accelerators.
  log.clear();
  edit->SetText("");
  Headless().TypeText("sa");
  EXPECT_EQ(edit->Text(), "sa");
  EXPECT_TRUE(log.empty() || log == (std::vector<std::string>{"Name.enter"}));
  EXPECT_TRUE(IsAccel('S', "&Save"));
  // A doubled ampersand stands for a literal one and marks no accelerator.
  EXPECT_FALSE(IsAccel('S', "&&Save"));
  EXPECT_FALSE(IsAccel('a', "Save"));
}

TEST_F(FocusTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  TEdit* edit = AddEdit(form, 10, "A");
  edit->SetFocus();
  form->SetKeyPreview(true);
  form->OnKeyPress = [](TObject*, char& key) {
    if (key == 'x') key = 0;  // the form swallows x
  };
  std::vector<std::uint16_t> formKeys;
  form->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { formKeys.push_back(key); };
  // PressKey reaches OnKeyDown without typing a character, while TypeText delivers characters
  // only. That is why formKeys holds just 'X' and the text is "ab".
  Headless().PressKey('X');
  Headless().TypeText("axb");
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_EQ(formKeys, (std::vector<std::uint16_t>{'X'}));
}

TEST_F(FocusTest, ArrowKeysMoveAmongRadioButtonsAndCheckThem) {
  std::vector<TRadioButton*> radios;
  for (int i = 0; i < 3; ++i) {
    auto* r = new TRadioButton(form);
    r->SetParent(form);
    r->SetBounds(10, 10 + 20 * i, 100, 17);
    radios.push_back(r);
  }
  radios[0]->SetChecked(true);
  radios[0]->SetFocus();
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(form->ActiveControl(), radios[1]);
  EXPECT_TRUE(radios[1]->Checked());
  // The buttons share a parent and so form one group, in which checking one clears the other.
  EXPECT_FALSE(radios[0]->Checked());
  ClickOn(radios[2]);
  EXPECT_TRUE(radios[2]->Checked());
  EXPECT_FALSE(radios[1]->Checked());
}

}  // namespace
}  // namespace qk::test
