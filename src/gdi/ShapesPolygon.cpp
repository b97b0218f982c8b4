// Polygon fills: the pixels whose centres lie inside the polygon, with the
// classic tie rules (a centre on a left edge or a top edge is inside, one on
// a right or bottom edge is not), in alternate or winding mode.
#include <algorithm>

#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

struct Edge {
  int yTop = 0, yEnd = 0;  // rows yTop <= y < yEnd
  std::int64_t x0 = 0, y0 = 0, dx = 0, dy = 0;
  int dir = 0;
};

struct Crossing {
  int x = 0;
  int dir = 0;
  bool operator<(const Crossing& o) const { return x < o.x; }
};

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) {  // d > 0
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

}  // namespace

SpanList PolyPolygonInterior(std::span<const TPoint> pts, std::span<const int> counts,
                             FillMode mode) {
  std::vector<Edge> edges;
  std::size_t at = 0;
  for (int c : counts) {
    if (c < 0 || at + static_cast<std::size_t>(c) > pts.size()) break;
    for (int k = 0; k < c; ++k) {
      const TPoint a = pts[at + static_cast<std::size_t>(k)];
      const TPoint b = pts[at + static_cast<std::size_t>((k + 1) % c)];
      CheckCoord(a.X);
      CheckCoord(a.Y);
      if (a.Y == b.Y) continue;
      Edge e;
      e.dir = b.Y > a.Y ? 1 : -1;
      const TPoint& top = a.Y < b.Y ? a : b;
      const TPoint& bot = a.Y < b.Y ? b : a;
      e.yTop = top.Y;
      e.yEnd = bot.Y;
      e.x0 = top.X;
      e.y0 = top.Y;
      e.dx = std::int64_t{bot.X} - top.X;
      e.dy = std::int64_t{bot.Y} - top.Y;
      edges.push_back(e);
    }
    at += static_cast<std::size_t>(c);
  }
  SpanList out;
  if (edges.empty()) return out;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  int yMin = edges.front().yTop, yMax = yMin;
  for (const Edge& e : edges) yMax = std::max(yMax, e.yEnd);
  std::vector<const Edge*> active;
  std::vector<Crossing> xs;
  std::size_t next = 0;
  for (int y = yMin; y < yMax; ++y) {
    while (next < edges.size() && edges[next].yTop <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->yEnd <= y; });
    xs.clear();
    for (const Edge* e : active) {
      // First pixel column whose centre is at or right of the crossing.
      const std::int64_t num = e->x0 * e->dy + (y - e->y0) * e->dx;
      xs.push_back({static_cast<int>(CeilDiv(num, e->dy)), e->dir});
    }
    std::sort(xs.begin(), xs.end());
    const std::size_t rowStart = out.size();
    auto add = [&](int x0, int x1) {
      if (x1 <= x0) return;
      if (out.size() > rowStart && out.back().x1 >= x0) {
        out.back().x1 = std::max(out.back().x1, x1);
      } else {
        out.push_back({y, x0, x1});
      }
    };
    if (mode == FillMode::Alternate) {
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) add(xs[k].x, xs[k + 1].x);
    } else {
      int wind = 0;
      for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        wind += xs[k].dir;
        if (wind != 0) add(xs[k].x, xs[k + 1].x);
      }
    }
  }
  return out;
}

SpanList PolygonInterior(std::span<const TPoint> pts, FillMode mode) {
  const int counts[1] = {static_cast<int>(pts.size())};
  return PolyPolygonInterior(pts, counts, mode);
}

SpanList PolygonRegion(std::span<const TPoint> pts, FillMode mode) {
  return PolygonInterior(pts, mode);
}

SpanList PolyPolygonRegion(std::span<const TPoint> pts, std::span<const int> counts,
                           FillMode mode) {
  return PolyPolygonInterior(pts, counts, mode);
}

}  // namespace qk::gdi::shapes
