// Mouse routing through the headless host: enter and leave, hit testing,
// capture, clicks and double clicks, and controls freed in their handlers.
#include <string>
#include <vector>

#include "host/support/HostFixture.h"

namespace qk::test {
namespace {

// Records the messages and mouse events it sees, by name.
class Probe : public TGraphicControl {
 public:
  Probe(TComponent* owner, std::vector<std::string>& log, std::string name, bool passMouse = false)
      : TGraphicControl(owner), m_log(log), m_name(std::move(name)), m_pass(passMouse) {}
  void CMMouseEnter(TMessage& m) override {
    TGraphicControl::CMMouseEnter(m);
    m_log.push_back(m_name + ".enter");
  }
  void CMMouseLeave(TMessage& m) override {
    TGraphicControl::CMMouseLeave(m);
    m_log.push_back(m_name + ".leave");
  }
  void CMHitTest(TMessage& m) override {
    if (m_pass) {
      m.Result = 0;
    } else {
      TGraphicControl::CMHitTest(m);
    }
  }
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    m_log.push_back(m_name + ".down" + (s.Contains(ssDouble) ? "2" : "") + "@" + std::to_string(x) +
                    "," + std::to_string(y));
    TGraphicControl::MouseDown(b, s, x, y);
  }
  void MouseMove(TShiftState s, int x, int y) override {
    m_log.push_back(m_name + ".move@" + std::to_string(x) + "," + std::to_string(y));
    TGraphicControl::MouseMove(s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    m_log.push_back(m_name + ".up@" + std::to_string(x) + "," + std::to_string(y));
    TGraphicControl::MouseUp(b, s, x, y);
  }
  void Click() override {
    m_log.push_back(m_name + ".click");
    TGraphicControl::Click();
  }
  void DblClick() override {
    m_log.push_back(m_name + ".dblclick");
    TGraphicControl::DblClick();
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
  bool m_pass;
};

class MouseTest : public HostTest {
 protected:
  Probe* Add(const std::string& name, TRect bounds, bool passMouse = false) {
    auto* p = new Probe(form, log, name, passMouse);
    p->SetParent(form);
    p->SetBoundsRect(bounds);
    return p;
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  TForm* form = NewForm();
  std::vector<std::string> log;
};

TEST_F(MouseTest, LeaveComesBeforeEnterAndOnlyOnChange) {
  Probe* a = Add("a", {10, 10, 50, 50});
  Add("b", {50, 10, 90, 50});
  MoveTo(form, 20, 20);
  MoveTo(form, 25, 25);
  MoveTo(form, 60, 20);
  MoveTo(form, 200, 150);  // the form itself
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.enter", "a.move@10,10", "a.move@15,15",
                                              "a.leave", "b.enter", "b.move@10,10", "b.leave"}));
  // Leaving the window leaves the control under the pointer.
  MoveTo(a, 5, 5);
  Headless().MouseMove({5, 5});
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.enter", "a.move@5,5", "a.leave"}));
}

TEST_F(MouseTest, HitTestZeroPassesTheMouseToWhatIsBeneath) {
  Add("under", {10, 10, 90, 90});
  Add("over", {10, 10, 90, 90}, /*passMouse=*/true);
  ClickOn(form->Controls(1));
  std::vector<std::string> got = Take();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "under.enter");
  EXPECT_EQ(got.back(), "under.up@40,40");
}

TEST_F(MouseTest, CaptureKeepsMovesAndReleaseOutsideTheControl) {
  Probe* a = Add("a", {10, 10, 50, 50});
  Add("b", {100, 10, 140, 50});
  MoveTo(a, 5, 5);
  Headless().MouseDown();
  MoveTo(form, 120, 20);  // over b, but a holds the mouse
  Headless().MouseUp();
  std::vector<std::string> got = Take();
  // Enter and leave follow the pointer; moves and the release go to a, in
  // a's coordinates, and no click fires outside it.
  EXPECT_EQ(got, (std::vector<std::string>{"a.enter", "a.move@5,5", "a.down@5,5", "a.leave",
                                           "b.enter", "a.move@110,10", "a.up@110,10"}));
  EXPECT_EQ(form->CaptureControl(), nullptr);
}

TEST_F(MouseTest, ClickAndDoubleClickSequences) {
  Probe* a = Add("a", {10, 10, 50, 50});
  MoveTo(a, 5, 5);
  Take();
  Headless().Click(At(a, 5, 5));
  Headless().AdvanceClock(100);
  Headless().Click(At(a, 6, 5));
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.move@5,5", "a.down@5,5", "a.click", "a.up@5,5",
                                              "a.move@6,5", "a.dblclick", "a.down2@6,5", "a.up@6,5"}));
  // Too slow for a double click: two single clicks.
  Headless().AdvanceClock(1000);
  Headless().Click(At(a, 6, 5));
  Headless().AdvanceClock(600);
  Headless().Click(At(a, 6, 5));
  std::vector<std::string> got = Take();
  EXPECT_EQ(std::count(got.begin(), got.end(), "a.click"), 2);
  EXPECT_EQ(std::count(got.begin(), got.end(), "a.dblclick"), 0);
}

TEST_F(MouseTest, DisabledControlsPassTheMouseToTheirParent) {
  Probe* a = Add("a", {10, 10, 50, 50});
  a->SetEnabled(false);
  int formClicks = 0;
  form->OnClick = [&](TObject*) { ++formClicks; };
  ClickOn(a);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(formClicks, 1);
}

TEST_F(MouseTest, ControlFreedInItsOwnClickIsSafe) {
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 80, 25);
  int clicks = 0;
  button->OnClick = [&](TObject* sender) {
    ++clicks;
    delete static_cast<TButton*>(sender);
  };
  ClickOn(button);
  Flush();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form->ControlCount(), 0);
  MoveTo(form, 20, 20);  // no stale hover or capture left behind
  EXPECT_EQ(form->MouseControl(), form);
}

TEST_F(MouseTest, FormFreedInItsOwnClickAndKeyHandlersIsSafe) {
  auto* other = new TForm(nullptr);
  other->SetBounds(500, 100, 200, 150);
  other->Show();
  other->OnClick = [](TObject* sender) { delete static_cast<TForm*>(sender); };
  HWND h = other->Handle();
  ClickOn(other);
  EXPECT_EQ(FindControl(h), nullptr);
  auto* third = new TForm(nullptr);
  third->Show();
  third->OnKeyPress = [](TObject* sender, char&) { delete static_cast<TForm*>(sender); };
  Headless().Char('x');
  Flush();
  SUCCEED();
}

TEST_F(MouseTest, ContextClickPopsUpTheMenuAndAnItemClickFires) {
  auto* menu = new TPopupMenu(form);
  auto* item = new TMenuItem(form);
  item->SetCaption("Open");
  menu->Items()->Add(item);
  int chosen = 0;
  item->OnClick = [&](TObject*) { ++chosen; };
  Probe* a = Add("a", {10, 10, 50, 50});
  a->SetPopupMenu(menu);
  ClickOn(a, 1);
  ASSERT_EQ(ActivePopupMenu(), menu);
  TCustomForm* popup = menu->Window();
  Flush();
  TRect r = menu->ItemRect(0);
  Headless().Click(popup->ClientToScreen({r.Left + 5, r.Top + 5}));
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(ActivePopupMenu(), nullptr);
}

TEST_F(MouseTest, AutomaticDragAsksTheTargetAndDrops) {
  Probe* source = Add("source", {10, 10, 50, 50});
  Probe* target = Add("target", {100, 10, 140, 50});
  source->SetDragMode(dmAutomatic);
  std::vector<TDragState> states;
  target->OnDragOver = [&](TObject*, TObject* src, int, int, TDragState state, bool& accept) {
    states.push_back(state);
    accept = src == source;
  };
  TObject* dropped = nullptr;
  target->OnDragDrop = [&](TObject*, TObject* src, int x, int y) {
    dropped = src;
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
  };
  TObject* endedOn = nullptr;
  source->OnEndDrag = [&](TObject*, TObject* t, int, int) { endedOn = t; };
  MoveTo(source, 5, 5);
  Headless().MouseDown();
  EXPECT_TRUE(source->Dragging());
  MoveTo(target, 5, 5);
  MoveTo(target, 10, 10);
  Headless().MouseUp();
  EXPECT_FALSE(source->Dragging());
  EXPECT_EQ(dropped, source);
  EXPECT_EQ(endedOn, target);
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[0], dsDragEnter);
  EXPECT_EQ(states[1], dsDragMove);
}

}  // namespace
}  // namespace qk::test
