// Arcs, pies and chords: a run of the ellipse's outline list between two
// radials, taken anticlockwise, drawn as a polyline through its entries;
// pies close it through the centre and chords straight across.
#include <algorithm>

#include "LinePath.h"
#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

// The box centre rounded toward minus infinity, also for negative
// coordinates.
TPoint Centre(const TRect& b) {
  return {static_cast<int>((std::int64_t{b.Left} + b.Right) >> 1),
          static_cast<int>((std::int64_t{b.Top} + b.Bottom) >> 1)};
}

// A direction from the centre with y up, and the quarter it falls in:
// 0 for angles 0 to 90 inclusive, 1 above 90 up to 180, 2 strictly
// between 180 and 270, 3 from 270 up to (not including) 360.
struct Direction {
  std::int64_t x = 0, y = 0;
  int Quarter() const {
    if (y > 0 && x >= 0) return 0;
    if (y == 0 && x > 0) return 0;
    if (x < 0 && y >= 0) return 1;
    if (x < 0) return 2;
    return 3;
  }
};

// The outline list of a box and what the radials are measured against.
struct OutlineRun {
  PixelPath list;  // four quarters of `quarter` entries each
  std::size_t quarter = 0;
  TPoint centre;
  bool evenW = false, evenH = false;

  explicit OutlineRun(const TRect& b) : centre(Centre(b)) {
    if (b.IsEmpty()) return;
    evenW = (b.Width() & 1) == 0;
    evenH = (b.Height() & 1) == 0;
    const Quadrant& q = CachedQuadrant(b.Width(), b.Height());
    quarter = q.pts.size();
    AppendOutlineList(q, b.Left, b.Top, 0, 0, list);
  }

  // A pixel is judged by its corner nearest the centre: in an even width
  // the pixels left of the centre by their right edge, in an even height
  // those above it by their bottom edge.
  Direction Reference(TPoint p) const {
    const std::int64_t x = p.X + (evenW && p.X < centre.X ? 1 : 0);
    const std::int64_t y = p.Y + (evenH && p.Y < centre.Y ? 1 : 0);
    return {x - centre.X, centre.Y - y};
  }

  // Where the radial through r crosses the list: the first entry of the
  // radial's own quarter whose reference point lies anticlockwise of it (in
  // the upper two quarters, one on the radial counts too), or else the
  // start of the next quarter.
  std::size_t Crossing(TPoint r) const {
    Direction d{std::int64_t{r.X} - centre.X, std::int64_t{centre.Y} - r.Y};
    if (d.x == 0 && d.y == 0) d = {1, 0};
    const std::size_t k = static_cast<std::size_t>(d.Quarter());
    const bool onCounts = k < 2;
    for (std::size_t i = k * quarter; i < (k + 1) * quarter; ++i) {
      const Direction p = Reference(list[i]);
      const std::int64_t side = d.x * p.y - d.y * p.x;
      if (side > 0 || (side == 0 && onCounts)) return i;
    }
    return (k + 1) * quarter;
  }

  // The arc's vertices: the entries from the start radial's crossing up to,
  // not including, the end radial's, going round once more when the end
  // does not lie beyond the start, so that there are 1 to N of them.
  PixelPath Vertices(TPoint radial1, TPoint radial2) const {
    PixelPath v;
    const std::size_t n = list.size();
    if (n == 0) return v;
    const std::size_t s = Crossing(radial1) % n;
    std::size_t e = Crossing(radial2) % n;
    if (e <= s) e += n;
    v.reserve(e - s + 1);
    for (std::size_t i = s; i < e; ++i) v.push_back(list[i % n]);
    return v;
  }
};

void CheckRadials(TPoint radial1, TPoint radial2) {
  CheckCoord(radial1.X);
  CheckCoord(radial1.Y);
  CheckCoord(radial2.X);
  CheckCoord(radial2.Y);
}

}  // namespace

PixelPath ArcVertices(const TRect& box, TPoint radial1, TPoint radial2) {
  const TRect b = Normalised(box);
  CheckRadials(radial1, radial2);
  return OutlineRun(b).Vertices(radial1, radial2);
}

PixelPath PieVertices(const TRect& box, TPoint radial1, TPoint radial2) {
  const TRect b = Normalised(box);
  CheckRadials(radial1, radial2);
  const OutlineRun run(b);
  PixelPath v = run.Vertices(radial1, radial2);
  if (!v.empty()) v.push_back(run.centre);
  return v;
}

PixelPath ArcOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  PixelPath out;
  AppendPolylinePixels(ArcVertices(box, radial1, radial2), false, out);
  return out;
}

PixelPath PieOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  PixelPath out;
  AppendPolylinePixels(PieVertices(box, radial1, radial2), true, out);
  return out;
}

PixelPath ChordOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  PixelPath out;
  AppendPolylinePixels(ArcVertices(box, radial1, radial2), true, out);
  return out;
}

SpanList PieInterior(const TRect& box, TPoint radial1, TPoint radial2) {
  const PixelPath v = PieVertices(box, radial1, radial2);
  if (v.size() < 3) return {};
  return PolygonInterior(v, FillMode::Alternate);
}

SpanList ChordInterior(const TRect& box, TPoint radial1, TPoint radial2) {
  const PixelPath v = ArcVertices(box, radial1, radial2);
  if (v.size() < 3) return {};
  return PolygonInterior(v, FillMode::Alternate);
}

}  // namespace qk::gdi::shapes
