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

// One quarter of the classic ellipse for a box of w x h pixels. Offsets are
// doubled and measured from the box centre with y upwards, so both odd and
// even sizes are integers: x runs over w-1, w-3, ... down to 0 or 1, y
// likewise over h-1. With a = w-1, b = h-1 and f(x, y) = b^2 x^2 + a^2 y^2 -
// a^2 b^2, each row has a row pick (the x closest to f = 0, ties to the
// smaller) and each column a column pick (the y closest, ties to the
// larger). Going up from the middle row, the rows take their row picks
// while the curve is steep there (b^2 x > a^2 y for the first row,
// b^2 (x + 1) > a^2 (y - 1) for later ones); the columns left of the last
// steep row reach their column picks. Each row then reaches as far as the
// farthest row above it, which makes the filled ellipse. Its outline is
// every filled pixel with one of its four neighbours outside.
struct Quadrant {
  int w = 0, h = 0;
  // The outline pixels of the quadrant x >= 0, y >= 0 in anticlockwise
  // order: x falling, then y rising.
  std::vector<TPoint> pts;
  // For each row index j (offset y = py + 2 j), the smallest x offset of
  // the outline in that row and the largest filled one (-1 for an empty
  // row; only the top rows of degenerate sizes are).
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

// The outline list: the quadrant's pixels four times, anticlockwise from
// the right end of the middle row, quarter by quarter (x >= 0, y >= 0; x <=
// 0, y >= 0; x <= 0, y <= 0; x >= 0, y <= 0), so that a pixel on an axis is
// listed once in each quarter it belongs to. The right half moves `sx`
// pixels right and the bottom half `sy` pixels down: a rounded rectangle is
// an ellipse stretched this way, an ellipse one with no stretch.
void AppendOutlineList(const Quadrant& q, int l, int t, int sx, int sy, PixelPath& out);

// The pixels a one-pixel pen paints along the outline list taken as a
// closed polyline: a repeated entry paints nothing, a flat shape's middle
// row is walked out and back, and a stretch is bridged by straight runs.
void AppendOutline(const Quadrant& q, int l, int t, int sx, int sy, PixelPath& out);

// The pixels of one-pixel lines from each vertex to the next (and from the
// last back to the first when `closed`), each line without its end point.
void AppendPolylinePixels(std::span<const TPoint> vertices, bool closed, PixelPath& out);

// The rows of the filled shape: outline and inside together when `whole`,
// only what lies between the outline's left and right runs otherwise.
void AppendRows(const Quadrant& q, int l, int t, int sx, int sy, bool whole, SpanList& out);

}  // namespace qk::gdi::shapes::detail
