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

// The body of a segment is the parallelogram between two copies of it moved
// by whole-pixel offsets along its normal n (taken pointing right, or down
// when the segment is horizontal): one side at -w/2 n rounded to nearest,
// the other at +w/2 n moved away from the segment to a whole pixel.
void AddBody(TPoint a, TPoint b, int width, SpanList& out) {
  if (a == b) return;
  const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
  const double len = std::sqrt(dx * dx + dy * dy);
  double nx = dy / len, ny = -dx / len;
  if (nx < 0 || (nx == 0 && ny < 0)) {
    nx = -nx;
    ny = -ny;
  }
  constexpr double kEps = 1e-9;
  auto roundHalfUp = [](double v) { return static_cast<int>(std::floor(v + 0.5 + kEps)); };
  // Away from the segment: to the next whole pixel strictly beyond, except
  // on horizontal and vertical segments, whose sides lie on whole pixels.
  const bool axis = a.X == b.X || a.Y == b.Y;
  auto away = [axis](double v) {
    const double m = std::fabs(v);
    const int k = axis ? static_cast<int>(std::ceil(m - kEps)) : static_cast<int>(std::floor(m + kEps)) + 1;
    return v >= 0 ? k : -k;
  };
  const TPoint lo{roundHalfUp(-width / 2.0 * nx), roundHalfUp(-width / 2.0 * ny)};
  const TPoint hi{away(width / 2.0 * nx), away(width / 2.0 * ny)};
  const TPoint quad[4] = {{a.X + lo.X, a.Y + lo.Y}, {b.X + lo.X, b.Y + lo.Y}, {b.X + hi.X, b.Y + hi.Y},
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
  const PixelPath path = EllipseOutline(box);
  return WidePolyline(path, true, width);
}

SpanList WideArc(const TRect& box, TPoint radial1, TPoint radial2, int width) {
  const PixelPath path = ArcOutline(box, radial1, radial2);
  return WidePolyline(path, false, width);
}
SpanList WidePie(const TRect& box, TPoint radial1, TPoint radial2, int width) {
  const PixelPath path = PieOutline(box, radial1, radial2);
  return WidePolyline(path, true, width);
}

SpanList WideChord(const TRect& box, TPoint radial1, TPoint radial2, int width) {
  const PixelPath path = ChordOutline(box, radial1, radial2);
  return WidePolyline(path, true, width);
}
SpanList WideRoundRect(const TRect& box, int ellipseW, int ellipseH, int width) {
  const PixelPath path = RoundRectOutline(box, ellipseW, ellipseH);
  return WidePolyline(path, true, width);
}

}  // namespace qk::gdi::shapes
