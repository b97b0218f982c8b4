// The shared steel texture of unit Std2 and the fill that paints with it.
// TSteel is made once when the library initialises and never changes; every
// SteelLook area of the pack is filled with a pattern brush made from it.
#pragma once

#include "quorvelkit/graphics/Bitmap.h"
#include "quorvelkit/graphics/Canvas.h"

namespace qk {

// The 8 x 8 steel bitmap: clSilver with a clWhite pixel wherever x and y are
// both odd. Shared by the whole process: callers may select it into a brush
// but must never free or draw on it.
TBitmap* TSteel();

// Fills r on canvas with the steel pattern: TSteel becomes the brush bitmap,
// the rectangle is filled, and the brush bitmap is set back to none. The
// pattern is aligned to the canvas origin (brush origin), so an area that
// starts at an odd coordinate shows the pattern shifted, not restarted.
void FillSteel(TCanvas* canvas, const TRect& r);

}  // namespace qk
