// Alignment: the order aligned controls take their places in, resizing,
// hiding, constrained sizes, and borders that shrink the area.
#include "host/support/HostFixture.h"

namespace qk::test {
namespace {

// A control that keeps its height a multiple of ten (as a component that
// constrains SetBounds does).
class Stepped : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  void SetBounds(int l, int t, int w, int h) override {
    TGraphicControl::SetBounds(l, t, w, h / 10 * 10);
  }
};

class LayoutTest : public HostTest {
 protected:
  TControl* Add(TAlign align, TRect r, TWinControl* parent = nullptr) {
    auto* c = new TGraphicControl(form);
    c->SetParent(parent ? parent : form);
    c->SetBoundsRect(r);
    c->SetAlign(align);
    return c;
  }
  TForm* form = NewForm(300, 200);
};

TEST_F(LayoutTest, EdgesTakeTheirSidesInOrderAndClientFillsTheRest) {
  TControl* client = Add(alClient, {0, 0, 10, 10});
  TControl* left = Add(alLeft, {0, 0, 40, 10});
  TControl* bottom = Add(alBottom, {0, 0, 10, 30});
  TControl* top = Add(alTop, {0, 0, 10, 20});
  TControl* right = Add(alRight, {0, 0, 50, 10});
  // Top and bottom span the width first; left and right share what is left.
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 300, 20}));
  EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 170, 300, 200}));
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 20, 40, 170}));
  EXPECT_EQ(right->BoundsRect(), (TRect{250, 20, 300, 170}));
  EXPECT_EQ(client->BoundsRect(), (TRect{40, 20, 250, 170}));
  form->SetClientSize(400, 300);
  EXPECT_EQ(client->BoundsRect(), (TRect{40, 20, 350, 270}));
  EXPECT_EQ(right->BoundsRect(), (TRect{350, 20, 400, 270}));
}

TEST_F(LayoutTest, ControlsOfOneKindStackByPosition) {
  form->DisableAlign();
  TControl* second = Add(alTop, {0, 50, 10, 60});
  TControl* first = Add(alTop, {0, 5, 10, 20});
  form->EnableAlign();
  EXPECT_EQ(first->BoundsRect(), (TRect{0, 0, 300, 15}));
  EXPECT_EQ(second->BoundsRect(), (TRect{0, 15, 300, 25}));
  // Moving one above the other reorders them.
  second->SetTop(0);
  EXPECT_EQ(second->Top(), 0);
  EXPECT_EQ(first->Top(), 10);
}

TEST_F(LayoutTest, HiddenControlsGiveUpTheirPlace) {
  TControl* top = Add(alTop, {0, 0, 10, 20});
  TControl* client = Add(alClient, {0, 0, 10, 10});
  top->Hide();
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 0, 300, 200}));
  top->Show();
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 20, 300, 200}));
}

TEST_F(LayoutTest, ConstrainedControlsKeepTheSizeTheyAccept) {
  auto* s = new Stepped(form);
  s->SetParent(form);
  s->SetBounds(0, 0, 10, 25);
  s->SetAlign(alTop);
  TControl* client = Add(alClient, {0, 0, 10, 10});
  EXPECT_EQ(s->Height(), 20);
  EXPECT_EQ(client->Top(), 20);
}

TEST_F(LayoutTest, PanelBordersShrinkTheAlignArea) {
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 100);
  panel->SetBevelOuter(bvRaised);
  panel->SetBevelInner(bvLowered);
  panel->SetBorderWidth(3);
  TControl* inside = Add(alClient, {0, 0, 1, 1}, panel);
  EXPECT_EQ(inside->BoundsRect(), (TRect{5, 5, 95, 95}));
  panel->SetBorderWidth(0);
  EXPECT_EQ(inside->BoundsRect(), (TRect{2, 2, 98, 98}));
}

TEST_F(LayoutTest, ClientToScreenWalksTheParents) {
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(20, 30, 100, 100);
  TControl* c = Add(alNone, {5, 6, 15, 16}, panel);
  TPoint origin = form->ClientOrigin();
  EXPECT_EQ(c->ClientToScreen({1, 2}), (TPoint{origin.X + 26, origin.Y + 38}));
  EXPECT_EQ(c->ScreenToClient(c->ClientToScreen({7, 9})), (TPoint{7, 9}));
}

}  // namespace
}  // namespace qk::test
