// The classic 3D edges and the button face.
#include "quorvelkit/controls/Style3D.h"

#include "quorvelkit/graphics/Color.h"

namespace qk {

// Draws button faces and two-pixel raised or sunken edges. Each Frame3D call shrinks the rectangle
// it is given, so the frames nest inward and their order matters; the face fill comes last and
// covers what remains.
void DrawButtonFace(TCanvas& c, TRect r, bool pressed, bool isDefault) {
  if (isDefault || pressed) {
    Frame3D(&c, r, clWindowFrame, clWindowFrame, 1);
  }
  if (pressed) {
    Frame3D(&c, r, clBtnShadow, clBtnShadow, 1);
  } else {
    DrawRaisedFrame(c, r);
  }
  c.Brush()->SetColor(clBtnFace);
  c.FillRect(r);
}

void DrawSunkenFrame(TCanvas& c, TRect& r) {
  Frame3D(&c, r, clBtnShadow, clBtnHighlight, 1);
  Frame3D(&c, r, cl3DDkShadow, cl3DLight, 1);
}

void DrawRaisedFrame(TCanvas& c, TRect& r) {
  Frame3D(&c, r, clBtnHighlight, cl3DDkShadow, 1);
  Frame3D(&c, r, cl3DLight, clBtnShadow, 1);
}

}  // namespace qk
