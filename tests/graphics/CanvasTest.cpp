// TPen, TBrush, TFont and TCanvas over a bitmap: change notification,
// lazy selection of tools into the context, the background rule of
// brushes, text, blits and the state saver.
#include <gtest/gtest.h>

#include <climits>

#include "quorvelkit/gdi/TextLayout.h"
#include "quorvelkit/graphics/Bitmap.h"
#include "quorvelkit/graphics/Canvas.h"

namespace qk {
namespace {

TBitmap* NewBitmap(int w, int h) {
  auto* b = new TBitmap;
  b->SetSize(w, h);
  return b;
}

TEST(GraphicsObjects, FireOnChangeOnlyForRealChanges) {
  TPen pen;
  int changes = 0;
  pen.OnChange = [&](TObject* s) {
    EXPECT_EQ(s, &pen);
    ++changes;
  };
  pen.SetColor(clBlack);  // the default: no change
  pen.SetWidth(0);        // clamps to 1, the default
  EXPECT_EQ(changes, 0);
  pen.SetColor(clRed), pen.SetStyle(psDot), pen.SetMode(pmXor), pen.SetWidth(3);
  EXPECT_EQ(changes, 4);
  const gdi::LogPen lp = pen.GetLogPen();
  EXPECT_EQ(lp.Style, gdi::PenStyle::Dot);
  EXPECT_EQ(lp.Width, 3);
  EXPECT_EQ(lp.Color, 0x0000FFu);
  EXPECT_EQ(PenModeToRop2(pmXor), gdi::R2_XORPEN);
  EXPECT_EQ(PenModeToRop2(pmNotMerge), gdi::R2_NOTMERGEPEN);

  pen.SetColor(0x020000FF);  // palette-relative red is plain red
  EXPECT_EQ(pen.Color(), clRed);

  TBrush brush;
  brush.SetStyle(bsClear);
  brush.SetColor(clBlue);  // a colour makes a clear brush solid again
  EXPECT_EQ(brush.Style(), bsSolid);

  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  font.SetSize(10);
  EXPECT_EQ(font.Height(), -13);
  font.SetStyle({fsBold, fsUnderline});
  EXPECT_EQ(font.GetLogFont().Weight, gdi::FW_BOLD);
  EXPECT_TRUE(font.Style().Contains(fsUnderline));
  TFont copy;
  copy.Assign(&font);
  EXPECT_EQ(copy.GetLogFont(), font.GetLogFont());
  EXPECT_THROW(copy.Assign(&pen), EConvertError);
}

TEST(Canvas, SelectsChangedToolsBeforeDrawing) {
  std::unique_ptr<TBitmap> bmp(NewBitmap(20, 20));
  TCanvas* c = bmp->Canvas();
  c->Brush()->SetColor(clLime);
  c->Pen()->SetColor(clRed);
  c->Rectangle(2, 2, 10, 10);
  EXPECT_EQ(c->Pixels(2, 2), clRed);
  EXPECT_EQ(c->Pixels(5, 5), clLime);
  EXPECT_EQ(c->Pixels(10, 10), clWhite);  // right and bottom excluded
  EXPECT_EQ(c->Pixels(-1, 0), -1);
  c->Pen()->SetMode(pmNot);
  c->MoveTo(0, 15);
  c->LineTo(5, 15);
  EXPECT_EQ(c->Pixels(0, 15), clBlack);  // inverted white
  EXPECT_EQ(c->PenPos(), (TPoint{5, 15}));
  // Direct changes to the context last until the tool changes.
  c->Handle()->SetBkMode(gdi::TRANSPARENT);
  EXPECT_EQ(c->Handle()->GetBkMode(), gdi::TRANSPARENT);
  c->Brush()->SetColor(clYellow);
  c->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(c->Handle()->GetBkMode(), gdi::OPAQUE);
}

TEST(Canvas, BrushStyleDecidesTheBackgroundMode) {
  std::unique_ptr<TBitmap> bmp(NewBitmap(40, 20));
  TCanvas* c = bmp->Canvas();
  c->Brush()->SetColor(clYellow);
  c->FillRect(Rect(0, 0, 40, 20));
  c->Brush()->SetStyle(bsClear);
  c->TextOut(2, 2, "Hi");
  EXPECT_EQ(c->Handle()->GetBkMode(), gdi::TRANSPARENT);
  EXPECT_EQ(c->Pixels(1, 1), clYellow);  // no cell background
  EXPECT_EQ(c->PenPos(), (TPoint{2 + c->TextWidth("Hi"), 2}));
  c->Brush()->SetColor(clAqua);  // solid again: the cell takes the brush colour
  c->TextOut(20, 2, "Hi");
  EXPECT_EQ(c->Pixels(20, 2), clAqua);
  EXPECT_EQ(c->TextHeight("Hi"), c->Font()->Handle()->Metrics().Height);
  // TextRect clips to its rectangle.
  c->TextRect(Rect(0, 14, 4, 20), 0, 14, "WWWW");
  EXPECT_EQ(c->Pixels(5, 15), clYellow);
}

TEST(Canvas, DrawsBitmapsTransparentAndBrushCopied) {
  std::unique_ptr<TBitmap> src(NewBitmap(4, 4));
  src->Canvas()->Brush()->SetColor(clFuchsia);
  src->Canvas()->FillRect(Rect(0, 0, 4, 4));
  src->Canvas()->SetPixels(1, 1, clNavy);
  std::unique_ptr<TBitmap> dst(NewBitmap(16, 16));
  TCanvas* c = dst->Canvas();
  c->Draw(0, 0, src.get());
  EXPECT_EQ(c->Pixels(0, 0), clFuchsia);
  src->SetTransparent(true);  // tmAuto: the bottom-left pixel's colour
  c->Draw(8, 0, src.get());
  EXPECT_EQ(c->Pixels(8, 0), clWhite);
  EXPECT_EQ(c->Pixels(9, 1), clNavy);
  c->StretchDraw(Rect(0, 8, 8, 16), src.get());
  EXPECT_EQ(c->Pixels(2, 10), clNavy);  // 2 x 2 per source pixel
  EXPECT_EQ(c->Pixels(4, 12), clWhite);
  c->Brush()->SetColor(clLime);
  c->BrushCopy(Rect(8, 8, 12, 12), src.get(), Rect(0, 0, 4, 4), clFuchsia);
  EXPECT_EQ(c->Pixels(8, 8), clLime);
  EXPECT_EQ(c->Pixels(9, 9), clNavy);
  c->SetCopyMode(cmNotSrcCopy);
  c->CopyRect(Rect(12, 12, 16, 16), src->Canvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(c->Pixels(13, 13), static_cast<TColor>(~ColorToRGB(clNavy) & 0xFFFFFF));
}

TEST(Canvas, SaverRestoresToolsAndDeviceState) {
  std::unique_ptr<TBitmap> bmp(NewBitmap(10, 10));
  TCanvas* c = bmp->Canvas();
  c->Pen()->SetColor(clRed);
  {
    TCanvasSaver saver(*c);
    c->Pen()->SetColor(clBlue);
    c->Font()->SetName("Courier New");
    c->SetCopyMode(cmSrcAnd);
    c->Handle()->IntersectClipRect(0, 0, 2, 2);
  }
  EXPECT_EQ(c->Pen()->Color(), clRed);
  EXPECT_EQ(c->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(c->CopyMode(), cmSrcCopy);
  EXPECT_EQ(c->ClipRect(), Rect(0, 0, 10, 10));
}

TEST(Canvas, Frame3DDrawsNestedFrames) {
  std::unique_ptr<TBitmap> bmp(NewBitmap(10, 10));
  TCanvas* c = bmp->Canvas();
  TRect r = Rect(0, 0, 10, 10);
  Frame3D(c, r, clWhite, clGray, 2);
  EXPECT_EQ(r, Rect(2, 2, 8, 8));
  Frame3D(c, r = Rect(0, 0, 10, 10), clRed, clBlue, 1);
  const struct {
    int x, y;
    TColor c;
  } px[] = {{0, 0, clRed},  {8, 0, clRed},   {0, 9, clBlue}, {9, 0, clBlue},
            {9, 9, clBlue}, {1, 1, clWhite}, {8, 8, clGray}};
  for (const auto& p : px) EXPECT_EQ(c->Pixels(p.x, p.y), p.c) << p.x << "," << p.y;
}

// Frame3D draws only the rings that can show; every pixel must be what
// drawing all of them gives, also once the rings have crossed over (a width
// past half the rectangle) and with the rectangle partly outside the clip.
TEST(Canvas, Frame3DWiderThanItsRectangleDrawsWhatEveryRingWould) {
  auto allRings = [](TCanvas* c, TRect r, int width) {
    c->Pen()->SetWidth(1);
    --r.Bottom, --r.Right;
    for (int k = 0; k < width; ++k) {
      c->Pen()->SetColor(clRed);
      const TPoint tl[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
      c->Polyline(tl);
      c->Pen()->SetColor(clBlue);
      const TPoint br[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}};
      c->Polyline(br);
      ++r.Left, ++r.Top, --r.Right, --r.Bottom;
    }
  };
  const struct {
    TRect r;
    int width;
    TRect clip;
  } cases[] = {
      {{2, 3, 30, 12}, 40, {0, 0, 32, 16}},    // flat: crosses over in y long before x
      {{-5, -9, 20, 40}, 60, {0, 0, 32, 16}},  // larger than the canvas
      {{4, 1, 9, 15}, 3, {0, 0, 32, 16}},      // narrow, a width that fits
      {{0, 0, 32, 16}, 200, {5, 2, 17, 11}},   // clipped to the middle
      {{20, 8, 60, 50}, 45, {0, 0, 32, 16}},   // only a corner shows
  };
  for (const auto& t : cases) {
    std::unique_ptr<TBitmap> want(NewBitmap(32, 16)), got(NewBitmap(32, 16));
    for (TBitmap* b : {want.get(), got.get()}) {
      b->Canvas()->Brush()->SetColor(clWhite);
      b->Canvas()->FillRect({0, 0, 32, 16});
      b->Canvas()->Handle()->IntersectClipRect(t.clip.Left, t.clip.Top, t.clip.Right,
                                               t.clip.Bottom);
    }
    allRings(want->Canvas(), t.r, t.width);
    TRect r = t.r;
    Frame3D(got->Canvas(), r, clRed, clBlue, t.width);
    EXPECT_EQ(r, Rect(t.r.Left + t.width, t.r.Top + t.width, t.r.Right - t.width,
                      t.r.Bottom - t.width));
    int differ = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) differ += want->Canvas()->Pixels(x, y) != got->Canvas()->Pixels(x, y);
    EXPECT_EQ(differ, 0) << t.r.Left << "," << t.r.Top << " width " << t.width;
  }
  // The widest frames end at once and leave the rectangle saturated.
  std::unique_ptr<TBitmap> bmp(NewBitmap(8, 8));
  TRect r = Rect(0, 0, 8, 8);
  Frame3D(bmp->Canvas(), r, clRed, clBlue, INT_MAX);
  EXPECT_EQ(r, Rect(INT_MAX, INT_MAX, 8 - INT_MAX, 8 - INT_MAX));
}

TEST(Canvas, WithoutAContextDrawingIsAnError) {
  TCanvas c;
  EXPECT_THROW(c.LineTo(1, 1), EInvalidOperation);
  EXPECT_GT(c.TextWidth("abc"), 0);  // measuring needs no context
  TRect r{0, 0, 100, 0};
  EXPECT_EQ(c.DrawText("abc", r, gdi::DT_CALCRECT), c.TextHeight("abc"));
  EXPECT_EQ(r.Right, c.TextWidth("abc"));
}

}  // namespace
}  // namespace qk
