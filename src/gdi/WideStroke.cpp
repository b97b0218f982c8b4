// Geometric pens wider than one pixel: the area a round pen covers along a
// path. Each vertex gets a round dot (the filled ellipse of the pen's width
// centred on it) and each segment a body: the rectangle that reaches half the
// width to either side of it, filled with the polygon rule (pixel centres
// inside, or on a top or left edge).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ShapesCore.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

// The dot a pen of `width` leaves at p. Even widths centre it half a pixel
// up and left of p.
SpanList Dot(int width) {
  const Quadrant& q = CachedQuadrant(width, width);
  SpanList dot;
  AppendRows(q, -(width / 2), -(width / 2), 0, 0, true, dot);
  return dot;
}

void AddDot(TPoint p, const SpanList& dot, SpanList& out) {
  for (const Span& s : dot) out.push_back({s.y + p.Y, s.x0 + p.X, s.x1 + p.X});
}

// Whole-pixel offsets of a body's sides along one axis. The side moves by
// w/2 n, n = u / |u| the unit normal; with m = w |u_c| / (2 |u|) the size of
// the move along that axis, `len2` = |u|^2 and `s2` = (w u_c)^2, the tests
// below compare squares, so that exact halves and whole numbers are decided
// exactly.
struct SideOffsets {
  Wide len2 = 0, s2 = 0;
  double m = 0;
  // Largest n >= 0 for which ok(n) holds, ok being monotone, from a guess.
  template <class Ok>
  static std::int64_t Largest(double guess, Ok ok) {
    std::int64_t n = std::max<std::int64_t>(0, static_cast<std::int64_t>(guess));
    while (n > 0 && !ok(n)) --n;
    while (ok(n + 1)) ++n;
    return n;
  }
  // m rounded to nearest, exact halves away from zero: the largest n with
  // n - 1/2 <= m.
  std::int64_t Nearest() const {
    return Largest(m + 0.5, [&](std::int64_t n) {
      return n == 0 || Wide{2 * n - 1} * (2 * n - 1) * len2 <= s2;
    });
  }
  // The largest n with n <= m.
  std::int64_t Floor() const {
    return Largest(m, [&](std::int64_t n) { return Wide{2 * n} * (2 * n) * len2 <= s2; });
  }
};

// The body of a segment is the quadrilateral between two copies of it moved
// along its normal n, taken pointing right (or down when the segment is
// horizontal): the near side by -w/2 n rounded to nearest, the far side by
// +w/2 n pushed out to the next whole pixel beyond. Exact halves of the near
// side go toward plus infinity on horizontal and vertical segments, away from
// zero on slanted ones; the far side of a slanted segment moves by floor(m) +
// 1, that of a horizontal or vertical one by ceil(w / 2).
void AddBody(TPoint a, TPoint b, int width, SpanList& out) {
  if (a == b) return;
  const std::int64_t dx = std::int64_t{b.X} - a.X, dy = std::int64_t{b.Y} - a.Y;
  std::int64_t ux = dy, uy = -dx;
  if (ux < 0 || (ux == 0 && uy < 0)) {
    ux = -ux;
    uy = -uy;
  }
  TPoint lo, hi;
  if (ux == 0 || uy == 0) {
    // -w/2 rounded with halves up, and ceil(w/2).
    const int nearSide = (width & 1) ? -(width - 1) / 2 : -(width / 2);
    const int farSide = (width + 1) / 2;
    lo = ux == 0 ? TPoint{0, nearSide} : TPoint{nearSide, 0};
    hi = ux == 0 ? TPoint{0, farSide} : TPoint{farSide, 0};
  } else {
    const Wide len2 = Wide{dx} * dx + Wide{dy} * dy;
    const double len = std::sqrt(static_cast<double>(len2));
    auto side = [&](std::int64_t u, bool farSide) {
      SideOffsets o;
      o.len2 = len2;
      o.s2 = Wide{width} * width * u * u;
      o.m = static_cast<double>(width) * static_cast<double>(u < 0 ? -u : u) / (2 * len);
      const std::int64_t k = farSide ? o.Floor() + 1 : o.Nearest();
      // The near side moves against n, the far side along it.
      const bool negative = (u < 0) == farSide;
      return static_cast<int>(negative ? -k : k);
    };
    lo = {side(ux, false), side(uy, false)};
    hi = {side(ux, true), side(uy, true)};
  }
  const TPoint quad[4] = {{a.X + lo.X, a.Y + lo.Y},
                          {b.X + lo.X, b.Y + lo.Y},
                          {b.X + hi.X, b.Y + hi.Y},
                          {a.X + hi.X, a.Y + hi.Y}};
  SpanList body = PolygonInterior(quad, FillMode::Alternate);
  out.insert(out.end(), body.begin(), body.end());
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
  // Every vertex stamps `width` rows and every segment covers about as
  // many; refuse strokes whose spans would not fit a sane amount of memory.
  constexpr std::int64_t kMaxSpans = std::int64_t{1} << 24;
  if (static_cast<std::int64_t>(pts.size()) * 2 * width > kMaxSpans) {
    throw EOutOfResources("wide pen stroke of width " + std::to_string(width) + " over " +
                          std::to_string(pts.size()) + " points is too large");
  }
  // A single vertex draws nothing; two or more on one pixel draw its dot.
  if (pts.size() < 2) return out;
  const SpanList dot = Dot(width);
  for (std::size_t i = 0; i < pts.size(); ++i) AddDot(pts[i], dot, out);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) AddBody(pts[i], pts[i + 1], width, out);
  if (closed && pts.size() > 2) AddBody(pts.back(), pts.front(), width, out);
  NormaliseSpans(out);
  return out;
}

// Curves are stroked as a closed or open wide polyline through the pixels of
// their cosmetic outline.
SpanList WideEllipse(const TRect& box, int width) {
  return WidePolyline(EllipseVertices(box), true, width);
}

SpanList WideArc(const TRect& box, TPoint radial1, TPoint radial2, int width) {
  return WidePolyline(ArcVertices(box, radial1, radial2), false, width);
}

SpanList WidePie(const TRect& box, TPoint radial1, TPoint radial2, int width) {
  return WidePolyline(PieVertices(box, radial1, radial2), true, width);
}

SpanList WideChord(const TRect& box, TPoint radial1, TPoint radial2, int width) {
  return WidePolyline(ArcVertices(box, radial1, radial2), true, width);
}
SpanList WideRoundRect(const TRect& box, int ellipseW, int ellipseH, int width) {
  const PixelPath path = RoundRectOutline(box, ellipseW, ellipseH);
  return WidePolyline(path, true, width);
}

}  // namespace qk::gdi::shapes
