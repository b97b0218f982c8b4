// Geometric pens wider than one pixel: the area a round pen covers along a
// path. Each vertex gets a round dot (the filled ellipse of the pen's width
// centred on it) and each segment a body: the rectangle that reaches half the
// width to either side of it, filled with the polygon rule (pixel centres
// inside, or on a top or left edge).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

// The dot a pen of `width` leaves at p. Even widths centre it half a pixel
// up and left of p.
void AddDot(TPoint p, int width, SpanList& out) {
  const int l = p.X - width / 2, t = p.Y - width / 2;
  Quadrant q;
  q.Build(width, width);
  AppendRows(q, l, t, 0, 0, true, out);
}

struct RealPoint {
  double x = 0, y = 0;
};

// Scan conversion of a convex polygon with real vertices, same rule as the
// integer polygon fill.
void FillConvex(const RealPoint* v, int n, SpanList& out) {
  double yMin = v[0].y, yMax = v[0].y;
  for (int i = 1; i < n; ++i) {
    yMin = std::min(yMin, v[i].y);
    yMax = std::max(yMax, v[i].y);
  }
  const int r0 = static_cast<int>(std::ceil(yMin)), r1 = static_cast<int>(std::ceil(yMax));
  for (int y = r0; y < r1; ++y) {
    double xs[8];
    int k = 0;
    for (int i = 0; i < n && k < 8; ++i) {
      const RealPoint a = v[i], b = v[(i + 1) % n];
      if (a.y == b.y) continue;
      const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      if (y < lo || y >= hi) continue;
      xs[k++] = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    }
    if (k < 2) continue;
    std::sort(xs, xs + k);
    const int x0 = static_cast<int>(std::ceil(xs[0])), x1 = static_cast<int>(std::ceil(xs[k - 1]));
    if (x1 > x0) out.push_back({y, x0, x1});
  }
}

void AddBody(TPoint a, TPoint b, int width, SpanList& out) {
  if (a == b) return;
  const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
  const double len = std::sqrt(dx * dx + dy * dy);
  const double h = width / 2.0;
  const double nx = -dy / len * h, ny = dx / len * h;
  const double off = (width % 2 == 0) ? -0.5 : 0.0;
  const double ax = a.X + off, ay = a.Y + off, bx = b.X + off, by = b.Y + off;
  const RealPoint quad[4] = {RealPoint{ax + nx, ay + ny}, RealPoint{bx + nx, by + ny}, RealPoint{bx - nx, by - ny},
                             RealPoint{ax - nx, ay - ny}};
  FillConvex(quad, 4, out);
}

}  // namespace

SpanList WidePolyline(std::span<const TPoint> pts, bool closed, int width) {
  SpanList out;
  if (pts.empty()) return out;
  for (const TPoint& p : pts) {
    CheckCoord(p.X);
    CheckCoord(p.Y);
  }
  width = std::max(width, 1);
  for (std::size_t i = 0; i < pts.size(); ++i) AddDot(pts[i], width, out);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) AddBody(pts[i], pts[i + 1], width, out);
  if (closed && pts.size() > 2) AddBody(pts.back(), pts.front(), width, out);
  NormaliseSpans(out);
  return out;
}

SpanList WideEllipse(const TRect&, int) { return {}; }
SpanList WideArc(const TRect&, TPoint, TPoint, int) { return {}; }
SpanList WidePie(const TRect&, TPoint, TPoint, int) { return {}; }
SpanList WideChord(const TRect&, TPoint, TPoint, int) { return {}; }
SpanList WideRoundRect(const TRect&, int, int, int) { return {}; }

}  // namespace qk::gdi::shapes
