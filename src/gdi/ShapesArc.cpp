// Arcs, pies and chords: the part of the ellipse outline between two
// radials, taken anticlockwise, and what pies and chords close it with.
#include <algorithm>

#include "LinePath.h"
#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

// Radials run from the centre of the outline (the middle of its pixel
// centres) through the radial point; a pixel is compared by its centre.
// Doubled coordinates keep both on whole numbers, y up.
struct Radial {
  std::int64_t cx = 0, cy = 0, vx = 0, vy = 0;
  Radial(const TRect& b, TPoint r)
      : cx(std::int64_t{b.Left} + b.Right - 1),
        cy(std::int64_t{b.Top} + b.Bottom - 1),
        vx(2 * std::int64_t{r.X} - cx),
        vy(cy - 2 * std::int64_t{r.Y}) {}
  // Positive when p lies anticlockwise of the radial.
  Wide Side(TPoint p) const { return Wide{vx} * (cy - 2 * std::int64_t{p.Y}) - Wide{vy} * (2 * std::int64_t{p.X} - cx); }
  bool Ahead(TPoint p) const { return Wide{vx} * (2 * std::int64_t{p.X} - cx) + Wide{vy} * (cy - 2 * std::int64_t{p.Y}) > 0; }
};

// Index of the first outline pixel, anticlockwise, that lies on or past the
// radial through r.
std::size_t Crossing(const PixelPath& ring, const TRect& b, TPoint r) {
  const std::size_t n = ring.size();
  const Radial rad(b, r);
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint prev = ring[(i + n - 1) % n];
    if (rad.Side(prev) < 0 && rad.Side(ring[i]) >= 0 && rad.Ahead(ring[i])) return i;
  }
  return 0;
}

bool SameRadial(const TRect& b, TPoint r1, TPoint r2) {
  const std::int64_t cx = std::int64_t{b.Left} + b.Right, cy = std::int64_t{b.Top} + b.Bottom;
  const std::int64_t ax = 2 * std::int64_t{r1.X} - cx, ay = 2 * std::int64_t{r1.Y} - cy;
  const std::int64_t bx = 2 * std::int64_t{r2.X} - cx, by = 2 * std::int64_t{r2.Y} - cy;
  return Wide{ax} * by == Wide{ay} * bx && Wide{ax} * bx + Wide{ay} * by >= 0;
}

// The arc as the run of outline pixels from its start pixel up to, not
// including, its end pixel; pies and chords continue from the end pixel.
struct ArcRun {
  PixelPath pixels;  // the arc as drawn
  TPoint start, end;
  bool full = false;  // coinciding radials: the whole ellipse
  bool empty = true;
};

ArcRun MakeArc(const TRect& box, TPoint radial1, TPoint radial2) {
  const TRect b = Normalised(box);
  CheckCoord(radial1.X);
  CheckCoord(radial1.Y);
  CheckCoord(radial2.X);
  CheckCoord(radial2.Y);
  ArcRun run;
  PixelPath ring = EllipseOutline(b);
  if (ring.empty()) return run;
  run.empty = false;
  const std::size_t n = ring.size();
  // The step that enters a pixel tells which way the outline runs there.
  auto stepInto = [&](std::size_t i) {
    const TPoint a = ring[(i + n - 1) % n], c = ring[i];
    return TPoint{c.X - a.X, c.Y - a.Y};
  };
  std::size_t s = Crossing(ring, b, radial1);
  // Along the bottom, running right, the arc starts one pixel later.
  const TPoint ds = stepInto(s);
  if (ds.X > 0 && ds.Y == 0) s = (s + 1) % n;
  run.start = ring[s];
  const std::size_t e = Crossing(ring, b, radial2);
  // The end pixel, where the arc stops and a pie or chord goes on, is the
  // crossing pixel where the outline runs up or right, the one before it
  // where it runs left or down.
  const TPoint de = stepInto(e);
  const std::size_t ei = (de.X < 0 || de.Y > 0) ? (e + n - 1) % n : e;
  run.end = ring[ei];
  std::size_t count = (ei + n - s) % n;
  // Coinciding radials go all the way round, short of the end pixel.
  if (count == 0 && SameRadial(b, radial1, radial2)) {
    count = n - 1;
    s = (s + 1) % n;
    run.start = ring[s];
  }
  run.pixels.reserve(count);
  for (std::size_t k = 0; k < count; ++k) run.pixels.push_back(ring[(s + k) % n]);
  return run;
}

// Drops every later visit of a pixel the path has already visited.
void DropRepeats(PixelPath& path) {
  std::vector<std::pair<std::uint64_t, std::size_t>> keys;
  keys.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(path[i].Y)) << 32) |
                            static_cast<std::uint32_t>(path[i].X);
    keys.push_back({k, i});
  }
  std::sort(keys.begin(), keys.end());
  std::vector<char> drop(path.size(), 0);
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].first == keys[i - 1].first) drop[keys[i].second] = 1;
  }
  std::size_t w = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!drop[i]) path[w++] = path[i];
  }
  path.resize(w);
}

TPoint Centre(const TRect& box) {
  const TRect b = Normalised(box);
  return {static_cast<int>((std::int64_t{b.Left} + b.Right) >> 1),
          static_cast<int>((std::int64_t{b.Top} + b.Bottom) >> 1)};
}

// The brush area of a closed outline: pixels whose centres lie inside the
// polygon through the outline's pixel centres, without the outline itself;
// with no pen, the polygon fill as it is (its right and bottom edges open).
SpanList InsideOf(const PixelPath& path, bool penless) {
  SpanList fill = PolygonInterior(path, FillMode::Alternate);
  SpanList line;
  line.reserve(path.size());
  for (const TPoint& p : path) line.push_back({p.Y, p.X, p.X + 1});
  NormaliseSpans(line);
  SpanList out;
  out.reserve(fill.size() + line.size());
  if (penless) return fill;
  // Subtract row by row; both lists are sorted.
  std::size_t j = 0;
  for (const Span& f : fill) {
    while (j < line.size() && (line[j].y < f.y || (line[j].y == f.y && line[j].x1 <= f.x0))) ++j;
    int x = f.x0;
    std::size_t k = j;
    while (k < line.size() && line[k].y == f.y && line[k].x0 < f.x1) {
      if (line[k].x0 > x) out.push_back({f.y, x, line[k].x0});
      x = std::max(x, line[k].x1);
      ++k;
    }
    if (x < f.x1) out.push_back({f.y, x, f.x1});
  }
  return out;
}

}  // namespace

PixelPath ArcOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  return MakeArc(box, radial1, radial2).pixels;
}

PixelPath PieOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  ArcRun arc = MakeArc(box, radial1, radial2);
  if (arc.empty) return {};
  PixelPath out = std::move(arc.pixels);
  const TPoint c = Centre(box);
  // Back from the end pixel to the centre and out again to the start.
  AppendLinePath(out, arc.end, c);
  AppendLinePath(out, c, arc.start);
  DropRepeats(out);
  return out;
}

PixelPath ChordOutline(const TRect& box, TPoint radial1, TPoint radial2) {
  ArcRun arc = MakeArc(box, radial1, radial2);
  if (arc.empty) return {};
  PixelPath out = std::move(arc.pixels);
  AppendLinePath(out, arc.end, arc.start);
  DropRepeats(out);
  return out;
}

SpanList PieInterior(const TRect& box, TPoint radial1, TPoint radial2, bool penless) {
  if (SameRadial(Normalised(box), radial1, radial2)) return EllipseInterior(box, penless);
  return InsideOf(PieOutline(box, radial1, radial2), penless);
}

SpanList ChordInterior(const TRect& box, TPoint radial1, TPoint radial2, bool penless) {
  if (SameRadial(Normalised(box), radial1, radial2)) return EllipseInterior(box, penless);
  return InsideOf(ChordOutline(box, radial1, radial2), penless);
}

}  // namespace qk::gdi::shapes
