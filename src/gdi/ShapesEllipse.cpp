// Ellipses: the quadrant that every curved shape is built from, the outline
// in drawing order, the brush fill and the elliptic region.
#include <algorithm>
#include <string>

#include "ShapesCore.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi::shapes {

namespace detail {

void FarCoord(int v) {
  throw EInvalidOperation("shape coordinate " + std::to_string(v) + " is outside the drawable range");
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
  auto f = [&](int x, int y) { return A * x * x + B * y * y - C; };
  auto mag = [](T v) { return v < 0 ? -v : v; };
  // Best row for each column and best column for each row; both move
  // monotonically, so each is one sweep.
  thread_local std::vector<int> tlColY, tlRowX;
  std::vector<int>& colY = tlColY;
  std::vector<int>& rowX = tlRowX;
  colY.assign(static_cast<std::size_t>(nx), 0);
  rowX.assign(static_cast<std::size_t>(ny), 0);
  int j = ny - 1;
  for (int i = 0; i < nx; ++i) {
    const int x = px() + 2 * i;
    while (j >= 0 && f(x, py() + 2 * j) > 0) --j;
    int pick = j < 0 ? 0 : j;
    if (j >= 0 && j + 1 < ny && mag(f(x, py() + 2 * (j + 1))) < mag(f(x, py() + 2 * j))) pick = j + 1;
    colY[static_cast<std::size_t>(i)] = py() + 2 * pick;
  }
  int i = nx - 1;
  for (j = 0; j < ny; ++j) {
    const int y = py() + 2 * j;
    while (i >= 0 && f(px() + 2 * i, y) > 0) --i;
    int pick = i < 0 ? 0 : i;
    if (i >= 0 && i + 1 < nx && mag(f(px() + 2 * (i + 1), y)) < mag(f(px() + 2 * i, y))) pick = i + 1;
    rowX[static_cast<std::size_t>(j)] = px() + 2 * pick;
  }
  // Merge the column picks (x falling) with the row picks (y rising); both
  // are ordered by (-x, y), which is the anticlockwise order.
  pts.reserve(static_cast<std::size_t>(nx + ny));
  int ci = nx - 1, rj = 0;
  auto before = [](TPoint a, TPoint b) { return a.X != b.X ? a.X > b.X : a.Y < b.Y; };
  while (ci >= 0 || rj < ny) {
    TPoint c{0, 0}, r{0, 0};
    const bool hc = ci >= 0, hr = rj < ny;
    if (hc) c = {px() + 2 * ci, colY[static_cast<std::size_t>(ci)]};
    if (hr) r = {rowX[static_cast<std::size_t>(rj)], py() + 2 * rj};
    TPoint next;
    if (hc && hr && c == r) {
      next = c;
      --ci;
      ++rj;
    } else if (hc && (!hr || before(c, r))) {
      next = c;
      --ci;
    } else {
      next = r;
      ++rj;
    }
    if (pts.empty() || !(pts.back() == next)) pts.push_back(next);
  }
  rowMin.assign(static_cast<std::size_t>(ny), a2 + 1);
  rowMax.assign(static_cast<std::size_t>(ny), -1);
  for (const TPoint& p : pts) {
    const std::size_t k = static_cast<std::size_t>((p.Y - py()) / 2);
    rowMin[k] = std::min(rowMin[k], p.X);
    rowMax[k] = std::max(rowMax[k], p.X);
  }
}

const Quadrant& CachedQuadrant(int width, int height) {
  thread_local Quadrant last;
  if (last.w != width || last.h != height || (last.pts.empty() && width > 0 && height > 0)) {
    last.Build(width, height);
  }
  return last;
}

void AppendOutline(const Quadrant& q, int l, int t, int sx, int sy, PixelPath& out) {
  const auto& p = q.pts;
  const int w = q.w, h = q.h;
  out.reserve(out.size() + 4 * p.size() + 2 * static_cast<std::size_t>(sx + sy));
  const std::size_t first = out.size();
  // Appends a pixel, first closing a straight gap from the previous one.
  auto put = [&](TPoint s) {
    if (out.size() > first) {
      const TPoint last = out.back();
      if (last.Y == s.Y) {
        const int d = s.X > last.X ? 1 : -1;
        for (int x = last.X + d; x != s.X; x += d) out.push_back({x, s.Y});
      } else if (last.X == s.X) {
        const int d = s.Y > last.Y ? 1 : -1;
        for (int y = last.Y + d; y != s.Y; y += d) out.push_back({s.X, y});
      }
    }
    out.push_back(s);
  };
  auto screen = [&](int x, int y, bool right, bool bottom) {
    TPoint s = ToScreen(l, t, w, h, right ? x : -x, bottom ? -y : y);
    if (right) s.X += sx;
    if (bottom) s.Y += sy;
    return s;
  };
  for (std::size_t k = 0; k < p.size(); ++k) put(screen(p[k].X, p[k].Y, true, false));
  for (std::size_t k = p.size(); k-- > 0;) {
    if (p[k].X != 0 || sx > 0) put(screen(p[k].X, p[k].Y, false, false));
  }
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (p[k].Y != 0 || sy > 0) put(screen(p[k].X, p[k].Y, false, true));
  }
  for (std::size_t k = p.size(); k-- > 0;) {
    if ((p[k].Y != 0 || sy > 0) && (p[k].X != 0 || sx > 0)) put(screen(p[k].X, p[k].Y, true, true));
  }
  // The right edge back up to the first pixel.
  if (out.size() > first + 1) {
    const TPoint s = out[first], last = out.back();
    if (last.X == s.X) {
      for (int y = last.Y - 1; y > s.Y; --y) out.push_back({s.X, y});
    }
  }
}

void AppendRows(const Quadrant& q, int l, int t, int sx, int sy, bool whole, SpanList& out) {
  const int ny = static_cast<int>(q.rowMin.size());
  if (ny == 0) return;
  const int w = q.w, h = q.h;
  auto emit = [&](int j, bool bottom) {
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

PixelPath EllipseOutline(const TRect& box) {
  const TRect b = Normalised(box);
  PixelPath out;
  // A one-pixel box draws nothing.
  if (b.Width() <= 1 && b.Height() <= 1) return out;
  const Quadrant& q = CachedQuadrant(b.Width(), b.Height());
  AppendOutline(q, b.Left, b.Top, 0, 0, out);
  return out;
}

SpanList EllipseInterior(const TRect& box, bool penless) {
  TRect b = Normalised(box);
  SpanList out;
  if (b.IsEmpty()) return out;
  // Without a pen the brush covers the whole shape, except that the
  // smallest boxes shrink to what the region of the same box covers.
  if (penless && b.Width() <= 2 && b.Height() <= 2) return EllipseRegion(b);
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
