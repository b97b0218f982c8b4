// Polygon fills: the pixels whose centres lie inside the polygon, with the
// classic tie rules (a centre on a left edge or a top edge is inside, one on
// a right or bottom edge is not), in alternate or winding mode.
#include <algorithm>

#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

// An edge steps down one row at a time; `x` is the first pixel column at
// or right of its crossing with the current row, kept exact with the
// remainder `r` (the crossing is x - r / dy).
struct Edge {
  int yTop = 0, yEnd = 0;  // rows yTop <= y < yEnd
  int dir = 0;
  std::int64_t x = 0, r = 0, dy = 0, stepQ = 0, stepR = 0;
  void Step() {
    r -= stepR;
    const std::int64_t carry = r < 0;  // branch-free: the carry is data dependent
    r += carry * dy;
    x += stepQ + carry;
  }
};

struct Crossing {
  std::int64_t x = 0;
  int dir = 0;
};

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

}  // namespace

SpanList PolyPolygonInterior(std::span<const TPoint> pts, std::span<const int> counts,
                             FillMode mode) {
  // Scratch reused between calls, so a fill allocates only its result.
  thread_local std::vector<Edge> tlEdges;
  thread_local std::vector<Edge*> tlActive;
  thread_local std::vector<Crossing> tlXs;
  std::vector<Edge>& edges = tlEdges;
  std::vector<Edge*>& active = tlActive;
  std::vector<Crossing>& xs = tlXs;
  edges.clear();
  active.clear();
  std::size_t at = 0;
  for (int c : counts) {
    if (c < 0 || at + static_cast<std::size_t>(c) > pts.size()) break;
    for (int k = 0; k < c; ++k) {
      const TPoint a = pts[at + static_cast<std::size_t>(k)];
      const TPoint b = pts[at + static_cast<std::size_t>((k + 1) % c)];
      CheckCoord(a.X);
      CheckCoord(a.Y);
      if (a.Y == b.Y) continue;
      const TPoint& top = a.Y < b.Y ? a : b;
      const TPoint& bot = a.Y < b.Y ? b : a;
      Edge e;
      e.dir = b.Y > a.Y ? 1 : -1;
      e.yTop = top.Y;
      e.yEnd = bot.Y;
      e.dy = std::int64_t{bot.Y} - top.Y;
      const std::int64_t dx = std::int64_t{bot.X} - top.X;
      // At the top row the crossing is exactly top.X.
      e.x = top.X;
      e.r = 0;
      // Per row the crossing moves dx / dy: stepQ whole columns and the
      // fraction stepR / dy, which carries into x once the remainder runs out.
      e.stepQ = FloorDiv(dx, e.dy);
      e.stepR = dx - e.stepQ * e.dy;
      edges.push_back(e);
    }
    at += static_cast<std::size_t>(c);
  }
  SpanList out;
  if (edges.empty()) return out;
  // By top row; the order among equal tops does not matter, and short edge
  // lists sort fastest by insertion.
  if (edges.size() <= 32) {
    for (std::size_t i = 1; i < edges.size(); ++i) {
      const Edge e = edges[i];
      std::size_t j = i;
      while (j > 0 && edges[j - 1].yTop > e.yTop) {
        edges[j] = edges[j - 1];
        --j;
      }
      edges[j] = e;
    }
  } else {
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  }
  int yMin = edges.front().yTop, yMax = yMin;
  for (const Edge& e : edges) yMax = std::max(yMax, e.yEnd);
  out.reserve(static_cast<std::size_t>(yMax - yMin) * 2);
  active.resize(edges.size());
  xs.resize(edges.size());
  // Raw pointers into the scratch keep the row loop free of reloads.
  Edge* const edge = edges.data();
  Edge** const act = active.data();
  Crossing* const cross = xs.data();
  const std::size_t nEdges = edges.size();
  std::size_t nAct = 0, next = 0;
  for (int y = yMin; y < yMax; ++y) {
    while (next < nEdges && edge[next].yTop <= y) act[nAct++] = &edge[next++];
    std::size_t k = 0;
    for (std::size_t i = 0; i < nAct; ++i) {
      if (act[i]->yEnd > y) act[k++] = act[i];
    }
    nAct = k;
    // Few crossings per row: insertion sort.
    for (std::size_t i = 0; i < nAct; ++i) {
      const Crossing c{act[i]->x, act[i]->dir};
      std::size_t j = i;
      while (j > 0 && cross[j - 1].x > c.x) {
        cross[j] = cross[j - 1];
        --j;
      }
      cross[j] = c;
    }
    const std::size_t rowStart = out.size();
    auto add = [&](std::int64_t x0, std::int64_t x1) {
      if (x1 <= x0) return;
      if (out.size() > rowStart && out.back().x1 >= x0) {
        out.back().x1 = std::max(out.back().x1, static_cast<int>(x1));
      } else {
        out.push_back({y, static_cast<int>(x0), static_cast<int>(x1)});
      }
    };
    if (mode == FillMode::Alternate) {
      for (std::size_t i = 0; i + 1 < nAct; i += 2) add(cross[i].x, cross[i + 1].x);
    } else {
      int wind = 0;
      for (std::size_t i = 0; i + 1 < nAct; ++i) {
        wind += cross[i].dir;
        if (wind != 0) add(cross[i].x, cross[i + 1].x);
      }
    }
    for (std::size_t i = 0; i < nAct; ++i) act[i]->Step();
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
