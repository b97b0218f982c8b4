// Internals shared by the shape files: the ellipse quadrant that outlines,
// fills, arcs and rounded corners are built from, and small span helpers.
#pragma once

#include <cstdint>
#include <vector>

#include "Shapes.h"

namespace qk::gdi::shapes::detail {

__extension__ typedef __int128 Wide;

// Raises EInvalidOperation when a coordinate lies beyond kMaxShapeCoord.
[[noreturn]] void FarCoord(int v);
inline void CheckCoord(int v) {
  if (v > kMaxShapeCoord || v < -kMaxShapeCoord) FarCoord(v);
}
void CheckBox(const TRect& box);
TRect Normalised(const TRect& box);

// One quarter of the classic ellipse outline for a box of w x h pixels.
// Offsets are doubled and measured from the box centre with y upwards, so
// both odd and even sizes are integers: x runs over w-1, w-3, ... down to 0
// or 1, y likewise over h-1. A pixel is on the outline when, within its
// column or within its row, it is the one that brings the implicit function
// (h-1)^2 x^2 + (w-1)^2 y^2 - (w-1)^2 (h-1)^2 closest to zero (ties to the
// smaller offset). Points run anticlockwise from the x axis to the y axis.
struct Quadrant {
  int w = 0, h = 0;
  std::vector<TPoint> pts;
  // For each row index j (offset y = py + 2 j), the smallest and largest x
  // offset of the outline in that row.
  std::vector<int> rowMin, rowMax;
  void Build(int width, int height);
  int px() const { return (w - 1) & 1; }
  template <class T>
  void BuildWith(int a2, int b2);
  int py() const { return (h - 1) & 1; }
};

// The quadrant for a size, rebuilt only when the size changes from the
// previous call on this thread; the reference is valid until the next call.
const Quadrant& CachedQuadrant(int width, int height);

// Screen pixel of doubled offset (x, y) in a box whose top left is (l, t).
inline TPoint ToScreen(int l, int t, int w, int h, int x, int y) {
  return {l + (x + w - 1) / 2, t + (h - 1 - y) / 2};
}

// The whole outline in drawing order, each pixel once. The right half of
// the quadrants moves `sx` pixels right and the bottom half `sy` pixels
// down, with straight runs closing the gaps: a rounded rectangle is an
// ellipse stretched this way, an ellipse one with no stretch.
void AppendOutline(const Quadrant& q, int l, int t, int sx, int sy, PixelPath& out);

// The rows of the filled shape: outline and inside together when `whole`,
// only what lies between the outline's left and right runs otherwise.
void AppendRows(const Quadrant& q, int l, int t, int sx, int sy, bool whole, SpanList& out);

}  // namespace qk::gdi::shapes::detail
