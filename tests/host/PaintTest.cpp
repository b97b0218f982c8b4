// The paint cycle: deferred and immediate repaint, damage clipping,
// erasing, z-order and transparency, and presenting to the host.
#include "controls/ControlsInternal.h"
#include "host/support/HostFixture.h"

namespace qk::test {
namespace {

// Fills itself with one colour and counts its paints.
class Block : public TGraphicControl {
 public:
  Block(TComponent* owner, TColor color, bool opaque) : TGraphicControl(owner), m_fill(color) {
    if (opaque) SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  }
  void Paint() override {
    ++paints;
    lastClip = Canvas()->ClipRect();
    Canvas()->Brush()->SetColor(m_fill);
    // A transparent block paints only a frame, so its parent shows inside.
    if (ControlStyle().Contains(csOpaque)) {
      Canvas()->FillRect(ClientRect());
    } else {
      Canvas()->FrameRect(ClientRect());
    }
  }
  int paints = 0;
  TRect lastClip;

 private:
  TColor m_fill;
};

class Counted : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Paint() override { ++paints; }
  void WMEraseBkgnd(TMessage& m) override {
    ++erases;
    if (ownErase) {
      m.Result = 0;  // answers itself: nothing is erased
    } else {
      TCustomControl::WMEraseBkgnd(m);
    }
  }
  int paints = 0, erases = 0;
  bool ownErase = false;
};

class PaintTest : public HostTest {
 protected:
  Block* AddBlock(TColor color, TRect r, bool opaque = true) {
    auto* b = new Block(form, color, opaque);
    b->SetParent(form);
    b->SetBoundsRect(r);
    return b;
  }
  gdi::Pixel Pixel(int x, int y) { return Headless().Screenshot(form->WindowHandle()).At(x, y); }
  TForm* form = NewForm(200, 100);
};

TEST_F(PaintTest, InvalidateIsDeferredAndCoalescedRepaintIsImmediate) {
  Block* b = AddBlock(clRed, {10, 10, 30, 30});
  Flush();
  int before = b->paints;
  int formPaints = form->PaintCount();
  b->Invalidate();
  b->Invalidate();
  b->Invalidate();
  EXPECT_EQ(b->paints, before);  // nothing until the loop is idle
  Flush();
  EXPECT_EQ(b->paints, before + 1);
  EXPECT_EQ(form->PaintCount(), formPaints + 1);
  b->Repaint();  // painted before the call returns
  EXPECT_EQ(b->paints, before + 2);
  b->Refresh();
  EXPECT_EQ(b->paints, before + 3);
}

TEST_F(PaintTest, OnlyTheDamagedAreaIsRepaintedAndPresented) {
  Block* a = AddBlock(clRed, {10, 10, 30, 30});
  Block* b = AddBlock(clBlue, {100, 10, 120, 30});
  Flush();
  int aPaints = a->paints, bPaints = b->paints;
  int presents = Headless().Find(form->WindowHandle())->presents;
  b->Invalidate();
  Flush();
  EXPECT_EQ(a->paints, aPaints);
  EXPECT_EQ(b->paints, bPaints + 1);
  EXPECT_EQ(b->lastClip, (TRect{0, 0, 20, 20}));
  EXPECT_EQ(Headless().Find(form->WindowHandle())->presents, presents + 1);
  EXPECT_EQ(Pixel(105, 15), 0x0000FFu);  // surface pixels are 0x00RRGGBB
  EXPECT_EQ(Pixel(15, 15), 0xFF0000u);
}

TEST_F(PaintTest, OverlappingControlsPaintInZOrderAndBringToFrontChangesIt) {
  Block* under = AddBlock(clRed, {10, 10, 50, 50});
  Block* over = AddBlock(clBlue, {30, 30, 70, 70});
  Flush();
  EXPECT_EQ(Pixel(40, 40), 0x0000FFu);
  under->BringToFront();
  Flush();
  EXPECT_EQ(Pixel(40, 40), 0xFF0000u);
  EXPECT_EQ(Pixel(60, 60), 0x0000FFu);
  (void)over;
}

// Among 20,000 siblings one invalidated control costs the walk a few
// looks, not 20,000; moving and restacking keep the picture right.
TEST_F(PaintTest, ThePaintWalkFollowsTheDamageNotTheSiblings) {
  form->SetClientSize(800, 400);
  std::vector<Block*> blocks;
  for (int i = 0; i < 20000; ++i) {
    const int x = i % 200 * 4, y = i / 200 * 4;
    blocks.push_back(AddBlock(i % 2 ? clRed : clGreen, {x, y, x + 4, y + 4}));
  }
  Flush();
  EXPECT_EQ(Pixel(5, 1), 0xFF0000u) << "block 1 is red";
  const std::size_t before = detail::PaintWalkExamined();
  blocks[10101]->paints = 0;
  blocks[10101]->Invalidate();
  Flush();
  EXPECT_EQ(blocks[10101]->paints, 1);
  EXPECT_LT(detail::PaintWalkExamined() - before, 100u);

  // Moved over a neighbour and brought to the front: it shows there, and
  // its old place shows what lies beneath.
  Block* moved = blocks[0];
  moved->SetBounds(404, 200, 4, 4);
  Flush();
  EXPECT_EQ(Pixel(1, 1), 0xC0C0C0u) << "the form shows where block 0 was";
  EXPECT_EQ(Pixel(405, 201), 0xFF0000u) << "block 0 lies under block 10101 (red)";
  moved->BringToFront();
  Flush();
  EXPECT_EQ(Pixel(405, 201), 0x008000u) << "block 0 (green) on top";
}

TEST_F(PaintTest, TransparentControlsShowTheirParentBeneath) {
  form->SetColor(clYellow);
  Block* frame = AddBlock(clBlack, {10, 10, 40, 40}, /*opaque=*/false);
  Flush();
  EXPECT_EQ(Pixel(10, 10), 0x000000u);
  EXPECT_EQ(Pixel(20, 20), 0xFFFF00u);  // the form's colour inside the frame
  // Moving it repaints the parent where it was.
  frame->SetLeft(100);
  Flush();
  EXPECT_EQ(Pixel(10, 10), 0xFFFF00u);
  EXPECT_EQ(Pixel(100, 10), 0x000000u);
}

TEST_F(PaintTest, AControlThatAnswersEraseItselfIsNotErased) {
  auto* c = new Counted(form);
  c->SetParent(form);
  c->SetBounds(10, 10, 50, 50);
  c->SetColor(clLime);
  Flush();
  EXPECT_EQ(Pixel(20, 20), 0x00FF00u);  // erased with its brush
  c->ownErase = true;
  c->SetColor(clRed);  // invalidates
  Flush();
  EXPECT_GE(c->erases, 2);
  EXPECT_EQ(Pixel(20, 20), 0x00FF00u);  // not erased again, and Paint draws nothing
  EXPECT_GE(c->paints, 2);
}

TEST_F(PaintTest, HiddenControlsAreNotPaintedAndLeaveTheirParentBehind) {
  Block* b = AddBlock(clRed, {10, 10, 30, 30});
  Flush();
  int paints = b->paints;
  b->Hide();
  Flush();
  EXPECT_EQ(b->paints, paints);
  EXPECT_EQ(Pixel(15, 15), 0xC0C0C0u);  // the form's clBtnFace
}

TEST_F(PaintTest, ChildrenAreClippedToTheirParent) {
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 40, 40);
  panel->SetBevelOuter(bvNone);
  auto* b = new Block(form, clRed, true);
  b->SetParent(panel);
  b->SetBounds(20, 20, 100, 100);  // reaches past the panel
  Flush();
  EXPECT_EQ(Pixel(45, 45), 0xFF0000u);
  EXPECT_EQ(Pixel(55, 55), 0xC0C0C0u);
  EXPECT_EQ(b->lastClip, (TRect{0, 0, 20, 20}));
}

TEST_F(PaintTest, DrawingOnTheCanvasOutsidePaintReachesTheScreen) {
  Block* b = AddBlock(clRed, {10, 10, 30, 30});
  Flush();
  b->Canvas()->Brush()->SetColor(clBlue);
  b->Canvas()->FillRect({0, 0, 5, 5});
  b->Canvas()->SetHandle(nullptr);
  Flush();
  EXPECT_EQ(Pixel(12, 12), 0x0000FFu);
  EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
}

}  // namespace
}  // namespace qk::test
