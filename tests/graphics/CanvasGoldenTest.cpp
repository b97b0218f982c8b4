// A canvas scene checked against a golden image: text in the brush's
// background modes, clipped and rotated text, DrawText layout, 3D frames,
// transparent and brush-copied bitmaps. Regenerate with QK_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>

#include "quorvelkit/gdi/TextLayout.h"
#include "quorvelkit/graphics/Bitmap.h"
#include "common/Golden.h"

namespace qk {
namespace {

// Paints one 220 x 130 scene from top to bottom and compares the finished image once, at the end.
// Each step inherits the brush and font left by the steps before it, so reordering blocks can
// change pixels elsewhere.
TEST(CanvasGolden, TextFramesAndBitmaps) {
  TBitmap scene;
  scene.SetSize(220, 130);
  TCanvas* c = scene.Canvas();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(Rect(0, 0, 220, 130));

  c->Brush()->SetColor(clYellow);
  c->TextOut(6, 6, "Opaque");
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(clNavy);
  c->Font()->SetStyle({fsBold});
  c->TextOut(60, 6, "Clear");
  c->Font()->SetStyle({});
  c->Font()->SetColor(clWindowText);
  // Setting a colour makes the clear brush solid again, so the clipped text gets a white cell.
  c->Brush()->SetColor(clWhite);
  c->TextRect(Rect(110, 6, 150, 20), 110, 6, "Clipped text");

  TRect box = Rect(6, 26, 106, 86);
  // Frame3D shrinks box by 2 on each side, to (8, 28, 104, 84), so the text below wraps inside the
  // frame.
  Frame3D(c, box, clBtnHighlight, clBtnShadow, 2);
  c->Brush()->SetStyle(bsClear);
  c->DrawText("Centred words wrap inside the frame", box, gdi::DT_CENTER | gdi::DT_WORDBREAK);

  TBitmap glyph;
  glyph.SetSize(12, 12);
  glyph.Canvas()->Brush()->SetColor(clFuchsia);
  glyph.Canvas()->FillRect(Rect(0, 0, 12, 12));
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->Pen()->SetColor(clMaroon);
  glyph.Canvas()->Rectangle(2, 2, 10, 10);
  glyph.SetTransparent(true);
  c->Draw(116, 30, &glyph);
  c->StretchDraw(Rect(134, 30, 158, 54), &glyph);
  c->Brush()->SetColor(clAqua);
  c->BrushCopy(Rect(164, 30, 176, 42), &glyph, Rect(0, 0, 12, 12), clFuchsia);

  c->Brush()->SetStyle(bsClear);
  c->Font()->SetName("Times New Roman");
  c->Font()->SetHeight(-14);
  // Escapement is in tenths of a degree, counterclockwise: 900 runs straight up and -200 slopes 20
  // degrees down.
  c->Font()->SetEscapement(900);
  c->TextOut(190, 120, "Upwards");
  c->Font()->SetEscapement(-200);
  c->TextOut(116, 70, "Tilted down");

  test::ExpectGolden(scene.Image(), "graphics/canvas_scene");
}

}  // namespace
}  // namespace qk
