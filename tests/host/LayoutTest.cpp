// Alignment: the order aligned controls take their places in, resizing,
// hiding, constrained sizes, and borders that shrink the area.
#include <climits>
#include <functional>
#include <string>

#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/rtl/Exceptions.h"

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

// Positions and sizes near the ends of int, as a form file may give them:
// every sum saturates (an overflow fails this test under the undefined-
// behaviour sanitizer), and the form lays out and paints, or reports that
// its surface is too large.
TEST_F(LayoutTest, GeometryNearTheIntegerLimitsSaturates) {
  RegisterStandardControls();
  const struct {
    const char* body;
    std::function<void(TForm&)> check;
  } cases[] = {
      {"  object P: TPanel\n    Left = 2147483000\n    Width = 1000\n  end\n",
       [](TForm& f) {
         auto* p = static_cast<TControl*>(f.FindComponent("P"));
         EXPECT_EQ(p->BoundsRect(), (TRect{2147483000, 0, INT_MAX, 41}));
         EXPECT_EQ(p->ClientToScreen({1000, 0}).X, INT_MAX);
       }},
      {"  object A: TPanel\n    Align = alTop\n    Height = 2147483647\n  end\n"
       "  object B: TPanel\n    Align = alTop\n    Height = 2147483647\n  end\n",
       [](TForm& f) {
         EXPECT_EQ(static_cast<TControl*>(f.FindComponent("A"))->Top(), 0);
         EXPECT_EQ(static_cast<TControl*>(f.FindComponent("B"))->Top(), INT_MAX);
       }},
      {"  object P: TPanel\n    BevelInner = bvLowered\n    BevelWidth = 1073741824\n"
       "    object C: TPanel\n      Align = alClient\n    end\n  end\n",
       [](TForm& f) {  // the bevels leave the client nothing
         auto* c = static_cast<TControl*>(f.FindComponent("C"));
         EXPECT_EQ(c->Width(), 0);
         EXPECT_EQ(c->Height(), 0);
       }},
      {"  object P: TPanel\n    BevelWidth = 10000000\n  end\n", [](TForm&) {}},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("object F: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n") +
                             c.body + "end\n";
    TOwnedPtr<TComponent> root(ReadComponentText(text));
    auto& read = *static_cast<TForm*>(root.get());
    read.Show();
    Flush();
    gdi::Surface pixels;
    read.PaintTo(pixels);
    EXPECT_EQ(pixels.Width(), 200) << c.body;
    c.check(read);
  }
  // A client area too large for any surface: the size saturates and
  // showing or painting the form raises instead of overflowing.
  TOwnedPtr<TComponent> root(ReadComponentText("object F: TForm\n  ClientHeight = 2147483647\nend\n"));
  auto& tall = *static_cast<TForm*>(root.get());
  EXPECT_EQ(tall.Height(), INT_MAX);
  EXPECT_LT(tall.ClientHeight(), INT_MAX);  // the frame takes its share of the saturated height
  gdi::Surface pixels;
  EXPECT_THROW(tall.PaintTo(pixels), EOutOfResources);
  EXPECT_THROW(tall.Show(), EOutOfResources);
}

// Each surface of a large form costs its full size, so a form holds one
// only once shown, and the headless window takes its pixels from the first
// present rather than keeping a blank one of its own before.
TEST_F(LayoutTest, AFormPaintedElsewhereHoldsNoSurfaceOfItsOwn) {
  TOwnedPtr<TComponent> root(
      ReadComponentText("object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\nend\n"));
  auto& read = *static_cast<TForm*>(root.get());
  read.SetBounds(0, 0, 700, 500);
  gdi::Surface pixels;
  read.PaintTo(pixels);
  EXPECT_EQ(pixels.Width(), read.ClientWidth());
  EXPECT_TRUE(read.Surface().Empty());
  read.Show();
  EXPECT_EQ(Headless().Find(read.WindowHandle())->pixels.Width(), 0);
  Flush();
  EXPECT_EQ(read.Surface().Width(), read.ClientWidth());
  EXPECT_EQ(Headless().Find(read.WindowHandle())->pixels.Width(), read.ClientWidth());
}

}  // namespace
}  // namespace qk::test
