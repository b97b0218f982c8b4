// Arcs, pies and chords: the part of the ellipse outline between two
// radials, taken anticlockwise, and what pies and chords close it with.
#include <algorithm>

#include "LinePath.h"
#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

// Side of the radial from the box centre through `r` that pixel p lies on,
// in doubled coordinates with y up: positive when p is anticlockwise of it.
Wide Side(const TRect& b, TPoint r, TPoint p) {
  const std::int64_t cx = std::int64_t{b.Left} + b.Right, cy = std::int64_t{b.Top} + b.Bottom;
  const std::int64_t vx = 2 * std::int64_t{r.X} - cx, vy = cy - 2 * std::int64_t{r.Y};
  const std::int64_t qx = 2 * std::int64_t{p.X} + 1 - cx, qy = cy - 2 * std::int64_t{p.Y} - 1;
  return Wide{vx} * qy - Wide{vy} * qx;
}

bool Ahead(const TRect& b, TPoint r, TPoint p) {
  const std::int64_t cx = std::int64_t{b.Left} + b.Right, cy = std::int64_t{b.Top} + b.Bottom;
  const std::int64_t vx = 2 * std::int64_t{r.X} - cx, vy = cy - 2 * std::int64_t{r.Y};
  const std::int64_t qx = 2 * std::int64_t{p.X} + 1 - cx, qy = cy - 2 * std::int64_t{p.Y} - 1;
  return Wide{vx} * qx + Wide{vy} * qy > 0;
}

// Index of the first outline pixel, anticlockwise, that lies on or past the
// radial through r.
std::size_t Crossing(const PixelPath& ring, const TRect& b, TPoint r) {
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint prev = ring[(i + n - 1) % n];
    if (Side(b, r, prev) < 0 && Side(b, r, ring[i]) >= 0 && Ahead(b, r, ring[i])) return i;
  }
  return 0;
}

bool SameRadial(const TRect& b, TPoint r1, TPoint r2) {
  const std::int64_t cx = std::int64_t{b.Left} + b.Right, cy = std::int64_t{b.Top} + b.Bottom;
  const std::int64_t ax = 2 * std::int64_t{r1.X} - cx, ay = 2 * std::int64_t{r1.Y} - cy;
  const std::int64_t bx = 2 * std::int64_t{r2.X} - cx, by = 2 * std::int64_t{r2.Y} - cy;
  return Wide{ax} * by == Wide{ay} * bx && Wide{ax} * bx + Wide{ay} * by >= 0;
}

}  // namespace

PixelPath ArcOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  const TRect b = Normalised(box);
  CheckCoord(radial1.X);
  CheckCoord(radial1.Y);
  CheckCoord(radial2.X);
  CheckCoord(radial2.Y);
  PixelPath ring = EllipseOutline(b);
  if (ring.empty() || SameRadial(b, radial1, radial2)) return ring;
  const std::size_t n = ring.size();
  const std::size_t s = Crossing(ring, b, radial1);
  const std::size_t e = Crossing(ring, b, radial2);
  std::size_t count = (e + n - s) % n;
  count = count > 0 ? count - 1 : 0;
  PixelPath out;
  out.reserve(count);
  for (std::size_t k = 0; k < count; ++k) out.push_back(ring[(s + k) % n]);
  return out;
}

PixelPath PieOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  PixelPath out = ArcOutline(box, radial1, radial2);
  return out;
}

PixelPath ChordOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  PixelPath out = ArcOutline(box, radial1, radial2);
  return out;
}

SpanList PieInterior(const TRect& box, TPoint, TPoint, bool penless) {
  return EllipseInterior(box, penless);
}

SpanList ChordInterior(const TRect& box, TPoint, TPoint, bool penless) {
  return EllipseInterior(box, penless);
}

}  // namespace qk::gdi::shapes
