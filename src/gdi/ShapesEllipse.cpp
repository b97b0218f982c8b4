// Ellipses: the quadrant that every curved shape is built from, the outline
// in drawing order, the brush fill and the elliptic region.
#include <algorithm>
#include <string>

#include "LinePath.h"
#include "ShapesCore.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi::shapes {

namespace detail {

void FarCoord(int v) {
  throw EInvalidOperation("shape coordinate " + std::to_string(v) +
                          " is outside the drawable range");
}

void CheckBox(const TRect& box) {
  CheckCoord(box.Left);
  CheckCoord(box.Top);
  CheckCoord(box.Right);
  CheckCoord(box.Bottom);
}

TRect Normalised(const TRect& box) {
  CheckBox(box);
  TRect r = box;
  if (r.Right < r.Left) std::swap(r.Left, r.Right);
  if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  return r;
}

void Quadrant::Build(int width, int height) {
  w = width;
  h = height;
  pts.clear();
  rowMin.clear();
  rowMax.clear();
  if (w <= 0 || h <= 0) return;
  const int a2 = w - 1, b2 = h - 1;
  // 64-bit arithmetic is exact while (w-1)(h-1) stays below 2^30; larger
  // boxes take the 128-bit path.
  if (std::int64_t{a2} * b2 < (std::int64_t{1} << 30)) {
    BuildWith<std::int64_t>(a2, b2);
  } else {
    BuildWith<Wide>(a2, b2);
  }
}

template <class T>
void Quadrant::BuildWith(int a2, int b2) {
  const int nx = (a2 - px()) / 2 + 1, ny = (b2 - py()) / 2 + 1;
  const T A = T{b2} * b2, B = T{a2} * a2, C = A * B;
  auto X = [&](int i) { return px() + 2 * i; };
  auto Y = [&](int j) { return py() + 2 * j; };
  auto f = [&](int i, int j) { return A * X(i) * X(i) + B * Y(j) * Y(j) - C; };
  auto mag = [](T v) { return v < 0 ? -v : v; };
  // The row pick of each row (the column closest to the curve, ties to the
  // smaller one) and the column pick of each column (ties to the larger
  // row). f grows with both offsets, so each is one monotone sweep.
  thread_local std::vector<int> tlColPick, tlRowPick, tlRaw;
  std::vector<int>& colPick = tlColPick;
  std::vector<int>& rowPick = tlRowPick;
  std::vector<int>& raw = tlRaw;
  colPick.assign(static_cast<std::size_t>(nx), 0);
  rowPick.assign(static_cast<std::size_t>(ny), 0);
  int j = ny - 1;
  for (int i = 0; i < nx; ++i) {
    while (j >= 0 && f(i, j) > 0) --j;
    int pick = j < 0 ? 0 : j;
    if (j >= 0 && j + 1 < ny && mag(f(i, j + 1)) <= mag(f(i, j))) pick = j + 1;
    colPick[static_cast<std::size_t>(i)] = pick;
  }
  int i = nx - 1;
  for (j = 0; j < ny; ++j) {
    while (i >= 0 && f(i, j) > 0) --i;
    int pick = i < 0 ? 0 : i;
    if (i >= 0 && i + 1 < nx && mag(f(i + 1, j)) < mag(f(i, j))) pick = i + 1;
    rowPick[static_cast<std::size_t>(j)] = pick;
  }
  // How far each row reaches (as a column index; -1 for none). The steep
  // part, from the middle row up, takes its row picks while the curve
  // climbs faster than it runs; the columns left of it reach up to their
  // column picks.
  raw.assign(static_cast<std::size_t>(ny), -1);
  int lastSteep = nx;  // X = a + 2 when no row is steep
  for (j = 0; j < ny; ++j) {
    const int pi = rowPick[static_cast<std::size_t>(j)];
    const bool steep = j == 0 ? A * X(pi) > B * Y(j) : A * (X(pi) + 1) > B * (Y(j) - 1);
    if (!steep) break;
    raw[static_cast<std::size_t>(j)] = pi;
    lastSteep = pi;
  }
  for (i = 0; i < lastSteep && i < nx; ++i) {
    int& r = raw[static_cast<std::size_t>(colPick[static_cast<std::size_t>(i)])];
    r = std::max(r, i);
  }
  // Filled from the top down: a row reaches at least as far as any above.
  rowMax.assign(static_cast<std::size_t>(ny), -1);
  int reach = -1;
  for (j = ny - 1; j >= 0; --j) {
    reach = std::max(reach, raw[static_cast<std::size_t>(j)]);
    rowMax[static_cast<std::size_t>(j)] = reach < 0 ? -1 : X(reach);
  }
  // The outline is what has a neighbour outside: in each row the columns
  // beyond the row above, and always the row's last one. Rows taken from
  // the middle up with their columns right to left is the anticlockwise
  // order.
  rowMin.assign(static_cast<std::size_t>(ny), a2 + 1);
  pts.reserve(static_cast<std::size_t>(nx + ny));
  for (j = 0; j < ny; ++j) {
    const int e = rowMax[static_cast<std::size_t>(j)];
    if (e < 0) continue;
    const int above = j + 1 < ny ? rowMax[static_cast<std::size_t>(j + 1)] : -1;
    const int lo = std::min(above < 0 ? px() : above + 2, e);
    rowMin[static_cast<std::size_t>(j)] = lo;
    for (int x = e; x >= lo; x -= 2) pts.push_back({x, Y(j)});
  }
}

const Quadrant& CachedQuadrant(int width, int height) {
  thread_local Quadrant last;
  if (last.w != width || last.h != height || (last.pts.empty() && width > 0 && height > 0)) {
    last.Build(width, height);
  }
  return last;
}

namespace {

// Calls f(p) for each entry of the outline list in order.
template <class F>
void ForEachListEntry(const Quadrant& q, int l, int t, int sx, int sy, F&& f) {
  const auto& p = q.pts;
  const std::size_t m = p.size();
  auto put = [&](TPoint d, bool right, bool bottom) {
    TPoint s = ToScreen(l, t, q.w, q.h, right ? d.X : -d.X, bottom ? -d.Y : d.Y);
    if (right) s.X += sx;
    if (bottom) s.Y += sy;
    f(s);
  };
  for (std::size_t k = 0; k < m; ++k) put(p[k], true, false);
  for (std::size_t k = m; k-- > 0;) put(p[k], false, false);
  for (std::size_t k = 0; k < m; ++k) put(p[k], false, true);
  for (std::size_t k = m; k-- > 0;) put(p[k], true, true);
}

// Appends the one-pixel line from a to b, end excluded. Most segments of
// an outline join neighbouring pixels, and such a line is its first pixel;
// only longer ones take the line stepper.
void AppendLongSegment(TPoint a, TPoint b, PixelPath& out) {
  ForEachLinePixel(a, b, [&](int x, int y, std::int64_t) { out.push_back({x, y}); });
}

inline void AppendSegment(TPoint a, TPoint b, PixelPath& out) {
  const std::uint64_t dx = static_cast<std::uint64_t>(std::int64_t{b.X} - a.X + 1);
  const std::uint64_t dy = static_cast<std::uint64_t>(std::int64_t{b.Y} - a.Y + 1);
  if (dx > 2 || dy > 2) {
    AppendLongSegment(a, b, out);
  } else if (dx != 1 || dy != 1) {
    out.push_back(a);
  }
}

}  // namespace

void AppendOutlineList(const Quadrant& q, int l, int t, int sx, int sy, PixelPath& out) {
  out.reserve(out.size() + 4 * q.pts.size());
  ForEachListEntry(q, l, t, sx, sy, [&](TPoint p) { out.push_back(p); });
}

void AppendOutline(const Quadrant& q, int l, int t, int sx, int sy, PixelPath& out) {
  if (q.pts.empty()) return;
  out.reserve(out.size() + 4 * q.pts.size() + 2 * static_cast<std::size_t>(sx + sy));
  bool first = true;
  TPoint start, prev;
  ForEachListEntry(q, l, t, sx, sy, [&](TPoint p) {
    if (first) {
      start = p;
      first = false;
    } else {
      AppendSegment(prev, p, out);
    }
    prev = p;
  });
  AppendSegment(prev, start, out);
}

void AppendPolylinePixels(std::span<const TPoint> vertices, bool closed, PixelPath& out) {
  const std::size_t n = vertices.size();
  if (n == 0) return;
  for (std::size_t k = 0; k + 1 < n; ++k) AppendSegment(vertices[k], vertices[k + 1], out);
  if (closed) AppendSegment(vertices[n - 1], vertices[0], out);
}

void AppendRows(const Quadrant& q, int l, int t, int sx, int sy, bool whole, SpanList& out) {
  const int ny = static_cast<int>(q.rowMin.size());
  if (ny == 0) return;
  const int w = q.w, h = q.h;
  // The top row is all outline, including the straight edge a stretch
  // puts between its halves.
  int top = ny - 1;
  while (top > 0 && q.rowMax[static_cast<std::size_t>(top)] < 0) --top;
  auto emit = [&](int j, bool bottom) {
    if (q.rowMax[static_cast<std::size_t>(j)] < 0 || (!whole && j == top)) return;
    const int y = q.py() + 2 * j;
    const int row = bottom ? t + sy + (h - 1 + y) / 2 : t + (h - 1 - y) / 2;
    int x0, x1;
    if (whole) {
      const int m = q.rowMax[static_cast<std::size_t>(j)];
      x0 = l + (w - 1 - m) / 2;
      x1 = l + sx + (w - 1 + m) / 2 + 1;
    } else {
      const int m = q.rowMin[static_cast<std::size_t>(j)];
      x0 = l + (w - 1 - m) / 2 + 1;
      x1 = l + sx + (w - 1 + m) / 2;
    }
    if (x1 > x0) out.push_back({row, x0, x1});
  };
  for (int j = ny - 1; j >= 0; --j) emit(j, false);
  // Rows of the straight left and right edges.
  const int midTop = t + (h - 1 - q.py()) / 2 + 1, midEnd = t + sy + (h - 1 + q.py()) / 2;
  const int r = l + sx + w;
  for (int row = midTop; row < midEnd; ++row) {
    const int x0 = whole ? l : l + 1, x1 = whole ? r : r - 1;
    if (x1 > x0) out.push_back({row, x0, x1});
  }
  for (int j = 0; j < ny; ++j) {
    if (q.py() + 2 * j != 0 || sy > 0) emit(j, true);
  }
}

}  // namespace detail

using namespace detail;

PixelPath EllipseVertices(const TRect& box) {
  const TRect b = Normalised(box);
  PixelPath out;
  if (b.IsEmpty()) return out;
  AppendOutlineList(CachedQuadrant(b.Width(), b.Height()), b.Left, b.Top, 0, 0, out);
  return out;
}

PixelPath EllipseOutline(const TRect& box) {
  const TRect b = Normalised(box);
  PixelPath out;
  if (b.IsEmpty()) return out;
  // A one-pixel box lists its pixel four times and so draws nothing.
  AppendOutline(CachedQuadrant(b.Width(), b.Height()), b.Left, b.Top, 0, 0, out);
  return out;
}

SpanList EllipseInterior(const TRect& box, bool penless) {
  TRect b = Normalised(box);
  SpanList out;
  if (b.IsEmpty()) return out;
  // Without a pen the brush covers the whole shape, except that boxes 2 or
  // less wide or high shrink to what the region of the same box covers.
  if (penless && (b.Width() <= 2 || b.Height() <= 2)) return EllipseRegion(b);
  const Quadrant& q = CachedQuadrant(b.Width(), b.Height());
  AppendRows(q, b.Left, b.Top, 0, 0, penless, out);
  return out;
}

SpanList EllipseRegion(const TRect& box) {
  const TRect b = Normalised(box);
  SpanList out;
  // A region excludes the right column and bottom row of its box.
  if (b.Width() <= 1 || b.Height() <= 1) return out;
  const Quadrant& q = CachedQuadrant(b.Width() - 1, b.Height() - 1);
  AppendRows(q, b.Left, b.Top, 0, 0, true, out);
  return out;
}

}  // namespace qk::gdi::shapes
