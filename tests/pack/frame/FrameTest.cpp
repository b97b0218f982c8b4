// The component frame: the steel texture and its fill, the palette bitmaps,
// mouse enter and leave, the system-colour repaint and the off-screen paint.
#include <gtest/gtest.h>

#include <set>

#include "pack/frame/PackFixture.h"
#include "quorvelkit/Qled.h"
#include "quorvelkit/Std2.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/pack/frame/Offscreen.h"
#include "quorvelkit/pack/frame/PaletteBitmaps.h"

namespace qk::test {
namespace {

// Most checks here come down to pixels: the texture is read point by point, fills and off-screen
// painting are compared with the colours expected at each position, and the palette bitmaps are
// decoded and their colours counted. Two small probe controls record what the framework does to
// them, one counting its paints and one noting the size of its off-screen bitmap. Off-screen
// painting runs in a fixed order: build the object on a control, draw on its canvas, then flush,
// without which nothing reaches the form.
TEST(Steel, IsSilverWithWhiteAtOddOddPositions) {
  TBitmap* steel = TSteel();
  ASSERT_NE(steel, nullptr);
  EXPECT_EQ(steel, TSteel()) << "one shared bitmap";
  ASSERT_EQ(steel->Width(), 8);
  ASSERT_EQ(steel->Height(), 8);
  int white = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool odd = x % 2 == 1 && y % 2 == 1;
      EXPECT_EQ(ColorAt(steel->Image(), x, y), odd ? clWhite : clSilver) << x << "," << y;
      white += odd;
    }
  }
  // Four odd columns times four odd rows give 16 white points.
  EXPECT_EQ(white, 16);
}

TEST(Steel, FillKeepsThePatternOnTheCanvasGridAndClearsTheBrushBitmap) {
  TBitmap target;
  target.SetSize(20, 20);
  TCanvas* c = target.Canvas();
  // The corner is at odd coordinates on purpose. On the canvas grid (3, 5) is white, while a
  // pattern started at the rectangle's own corner would put silver there.
  FillSteel(c, {3, 5, 17, 14});
  // The texture is shared, so it must not stay attached to the brush, where later fills on this
  // canvas would pick it up.
  EXPECT_EQ(c->Brush()->Bitmap(), nullptr);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 17 && y >= 5 && y < 14;
      const TColor want = !inside ? clWhite : (x % 2 == 1 && y % 2 == 1) ? clWhite : clSilver;
      // The assertion stops at the first wrong pixel instead of reporting up to 400 of them.
      ASSERT_EQ(ColorAt(target.Image(), x, y), want) << x << "," << y;
    }
  }
  // The texture itself is never changed by painting with it.
  EXPECT_EQ(ColorAt(TSteel()->Image(), 0, 0), clSilver);
}

TEST(PaletteBitmaps, OneDecodable24By24BitmapPerClassOfTheDisplays) {
  const char* classes[] = {"TqLed",          "TqSegment",     "TqSegmentLabel",
                           "TqSegmentClock", "TqkDotSegment", "TqkDotLabel",
                           "TqkDotClock",    "TqkPeakOmeter", "TqkTimer"};
  for (const char* name : classes) {
    const TPaletteBitmap* bmp = FindPaletteBitmap(name);
    ASSERT_NE(bmp, nullptr) << name;
    // The size adds up as a 40-byte header, 16 colours of 4 bytes, and 24 rows of 12 bytes: 40 +
    // 64 + 288 = 392.
    EXPECT_EQ(bmp->size(), 392u);
    const auto le32 = [&](int at) {
      // Bitmap headers store the lowest byte first, so the value is put together byte by byte,
      // whatever the machine's own order.
      return (*bmp)[at] | (*bmp)[at + 1] << 8 | (*bmp)[at + 2] << 16 | (*bmp)[at + 3] << 24;
    };
    EXPECT_EQ(le32(0), 40) << "a bare info header";
    EXPECT_EQ((*bmp)[14], 4) << "4 bits per pixel";
    EXPECT_EQ(le32(32), 16) << "16 colours";
    gdi::BmpImage img = gdi::ReadBmp(gdi::ByteView(bmp->data(), bmp->size()));
    ASSERT_EQ(img.surface.Width(), 24);
    ASSERT_EQ(img.surface.Height(), 24);
    std::set<gdi::Pixel> colours;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) colours.insert(img.surface.At(x, y));
    }
    EXPECT_GE(colours.size(), 3u) << name << " draws a picture, not a blank";
  }
  EXPECT_EQ(FindPaletteBitmap("TQLED"), FindPaletteBitmap("TqLed"));
  // Two failed lookups would be equal and pass the check above; here they would fail.
  EXPECT_NE(FindPaletteBitmap("TQLED"), FindPaletteBitmap("TQSEGMENT"));
  EXPECT_EQ(FindPaletteBitmap("TqCustomSegmentLabel"), nullptr) << "not on the palette";
  EXPECT_EQ(FindPaletteBitmap(""), nullptr);
  // The count ties the list to this test: a bitmap added without a name in the array above fails
  // here.
  EXPECT_EQ(PaletteBitmapNames().size(), std::size(classes));
}

class FrameTest : public PackFixture {};

TEST_F(FrameTest, MouseEnterAndLeaveFireWithTheComponentAsSender) {
  form->Show();
  auto* led = new TqLed(form);
  led->SetParent(form);
  led->SetBounds(20, 20, 17, 17);
  std::vector<std::string> seen;
  led->OnMouseEnter = [&](TObject* Sender) {
    EXPECT_EQ(Sender, led);
    seen.push_back("enter");
  };
  led->OnMouseLeave = [&](TObject* Sender) {
    EXPECT_EQ(Sender, led);
    seen.push_back("leave");
  };
  // The pointer starts outside the control, so that the next move is a real entry.
  Headless().MouseMove({5, 5});
  Headless().MouseMove({25, 25});
  // A move within the control must not report a second entry.
  Headless().MouseMove({26, 26});
  Headless().MouseMove({100, 100});
  Application->ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "leave"}));
}

// A control that repaints on a system-colour change, counting its paints.
class TSysColorProbe : public TqSysColorRepaint<TGraphicControl> {
  QK_CLASS(TSysColorProbe, TqSysColorRepaint<TGraphicControl>)
  using inherited::inherited;
  void Paint() override { ++paints; }
  int paints = 0;
};

TEST_F(FrameTest, SystemColourChangeInvalidates) {
  form->Show();
  auto* probe = new TSysColorProbe(form);
  probe->SetParent(form);
  probe->SetBounds(0, 0, 10, 10);
  Application->ProcessMessages();
  // The first paint after placing the probe is not part of the count.
  probe->paints = 0;
  form->Perform(CM_SYSCOLORCHANGE);
  EXPECT_EQ(probe->paints, 0) << "deferred";
  Application->ProcessMessages();
  EXPECT_EQ(probe->paints, 1);
}

TEST_F(FrameTest, OffscreenPaintCopiesOnlyWhenFlushed) {
  auto* led = new TqLed(form);
  led->SetParent(form);
  led->SetBounds(0, 0, 6, 4);
  led->OnPaint = [](TObject*) {};
  form->Show();
  Application->ProcessMessages();
  // Outside its own Paint the control's canvas draws on the form surface.
  {
    // The inner scope ends the object without a flush, so its destructor is shown to copy nothing.
    TqOffscreenPaint off(*led);
    EXPECT_EQ(off.Width(), 6);
    EXPECT_EQ(off.Bitmap().Height(), 4);
    off.Canvas()->Brush()->SetColor(clBlue);
    off.Canvas()->FillRect({0, 0, 6, 4});
  }
  EXPECT_NE(ColorAt(form->Surface(), 2, 2), clBlue) << "nothing copied without Flush";
  TControl empty(nullptr);
  TqOffscreenPaint none(empty);
  none.Flush();  // a control of no size copies nothing and does not fail
}

// A control that paints through TqOffscreenPaint and notes the bitmap size.
class TOffscreenProbe : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  void Paint() override {
    TqOffscreenPaint off(*this);
    // The size is stored because the bitmap is gone once Paint returns.
    bitmap = {off.Bitmap().Width(), off.Bitmap().Height()};
    off.Canvas()->Brush()->SetColor(clBlue);
    // Drawing uses the control's own coordinates and full size, even where the bitmap behind the
    // canvas covers only a part of it.
    off.Canvas()->FillRect({0, 0, Width(), Height()});
    off.Flush();
  }
  TSize bitmap;
};

// The off-screen bitmap holds only what can show; a control partly outside
// its form paints the same pixels (patterns included) as one in full view.
TEST_F(FrameTest, OffscreenPaintCoversOnlyTheVisiblePartWithTheSamePixels) {
  auto* probe = new TOffscreenProbe(form);
  probe->SetParent(form);
  // The control covers the whole 640 by 480 form. A bitmap of its full size would hold 16384 *
  // 16384 pixels, about 268 million, so only the visible part may be allocated.
  probe->SetBounds(-100, -50, 16384, 16384);
  RenderForm();
  EXPECT_EQ(probe->bitmap, (TSize{640, 480}));

  auto* led = new TqLed(form);
  led->SetParent(form);
  led->SetSteel(true);
  led->SetBounds(0, 0, 91, 73);
  // The probe would otherwise cover the form and spoil both pictures.
  probe->SetVisible(false);
  const gdi::Surface whole = Render(*led);
  // Both offsets are odd, so the steel pattern, which repeats every two pixels, would be visibly
  // shifted if it were anchored to the bitmap instead of the control.
  led->SetBounds(-37, -23, 91, 73);
  const gdi::Surface part = RenderForm();
  int differ = 0;
  // What remains in view is 54 by 50 pixels; point (0, 0) of the form corresponds to (37, 23) of
  // the full picture.
  for (int y = 0; y < 73 - 23; ++y)
    for (int x = 0; x < 91 - 37; ++x) differ += part.At(x, y) != whole.At(x + 37, y + 23);
  EXPECT_EQ(differ, 0);

  led->SetBounds(0, 0, 16384, 16384);  // paints its visible part, at the size it has
  EXPECT_EQ(RenderForm().Width(), 640);
}

}  // namespace
}  // namespace qk::test
