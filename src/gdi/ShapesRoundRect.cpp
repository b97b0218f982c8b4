// Rounded rectangles: the corner ellipse cut into its quarters, which move
// apart to the corners of the box, joined by straight edges.
#include <algorithm>
#include <cstdlib>

#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

// The corner ellipse, no larger than the box; a corner of zero size is a
// one-pixel corner, which makes a plain rectangle.
struct Corner {
  TRect box;
  int cw = 0, ch = 0;
  Corner(const TRect& b, int ew, int eh) : box(Normalised(b)) {
    cw = std::clamp(std::abs(ew), 1, std::max(box.Width(), 1));
    ch = std::clamp(std::abs(eh), 1, std::max(box.Height(), 1));
  }
  int sx() const { return box.Width() - cw; }
  int sy() const { return box.Height() - ch; }
};

}  // namespace

PixelPath RoundRectOutline(const TRect& box, int ellipseW, int ellipseH) {
  const Corner c(box, ellipseW, ellipseH);
  PixelPath out;
  if (c.box.IsEmpty()) return out;
  const Quadrant& q = CachedQuadrant(c.cw, c.ch);
  AppendOutline(q, c.box.Left, c.box.Top, c.sx(), c.sy(), out);
  return out;
}

SpanList RoundRectInterior(const TRect& box, int ellipseW, int ellipseH, bool penless) {
  const Corner c(box, ellipseW, ellipseH);
  SpanList out;
  if (c.box.IsEmpty()) return out;
  if (penless && c.cw <= 2 && c.ch <= 2) {
    // Corners this small make a rectangle, and without a pen a rectangle
    // leaves out its right column and bottom row.
    for (int y = c.box.Top; y < c.box.Bottom - 1; ++y) {
      if (c.box.Right - 1 > c.box.Left) out.push_back({y, c.box.Left, c.box.Right - 1});
    }
    return out;
  }
  // Under a pen, corners of 3 or more are filled whole and the pen painted
  // over them; smaller ones are a rectangle's, filled inside the outline.
  const bool whole = penless || (c.cw >= 3 && c.ch >= 3);
  const Quadrant& q = CachedQuadrant(c.cw, c.ch);
  AppendRows(q, c.box.Left, c.box.Top, c.sx(), c.sy(), whole, out);
  return out;
}

SpanList RoundRectRegion(const TRect& box, int ellipseW, int ellipseH) {
  TRect b = Normalised(box);
  // A region excludes the right column and bottom row of its box.
  b.Right -= 1;
  b.Bottom -= 1;
  if (b.IsEmpty()) return {};
  const Corner c(b, ellipseW, ellipseH);
  SpanList out;
  const Quadrant& q = CachedQuadrant(c.cw, c.ch);
  AppendRows(q, c.box.Left, c.box.Top, c.sx(), c.sy(), true, out);
  return out;
}

}  // namespace qk::gdi::shapes
