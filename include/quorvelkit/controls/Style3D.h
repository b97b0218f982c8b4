// The classic 3D look shared by every control that draws bevelled edges:
// button faces, sunken and raised two-pixel edges, and Frame3D (declared
// with the canvas) for single frames of any width.
#pragma once

#include "quorvelkit/graphics/Canvas.h"

namespace qk {

// The raised button face (or, when pressed, the flat sunken one) with its
// two frames, filled in clBtnFace. A default or pressed button gets an
// extra clWindowFrame outline first.
void DrawButtonFace(TCanvas& c, TRect r, bool pressed, bool isDefault);

// The two-pixel sunken edge of edits, lists and scroll boxes (shadow and
// highlight outside, dark shadow and light inside); r shrinks by 2.
void DrawSunkenFrame(TCanvas& c, TRect& r);

// The two-pixel raised edge of buttons and page bodies (highlight and dark
// shadow outside, light and shadow inside); r shrinks by 2.
void DrawRaisedFrame(TCanvas& c, TRect& r);

}  // namespace qk
