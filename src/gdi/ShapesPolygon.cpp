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

// Floor of n / d for d > 0. Coordinates within kMaxShapeCoord keep both in
// 32 bits, whose division is much cheaper; edges shallower than one column
// per row need none at all.
std::int64_t FloorDiv(std::int64_t n64, std::int64_t d64) {
  const std::int32_t n = static_cast<std::int32_t>(n64), d = static_cast<std::int32_t>(d64);
  if (n >= 0) return n < d ? 0 : n / d;
  return n >= -d ? -1 : -((-n + d - 1) / d);
}

// Most fills are small: when every crossing of every row fits in a modest
// scratch buffer, each edge writes its crossings straight into the buckets
// of its rows (sized beforehand by counting), so that no active-edge list is
// kept. A crossing is stored as 2 x + (edge runs down), which sorts by
// column and keeps the direction for the winding rule. The stepping is the
// same exact arithmetic as Edge::Step, in 32 bits: coordinates within
// kMaxShapeCoord keep every term below 2^22.
constexpr std::size_t kBucketCrossings = 1 << 16;

// Rows with more crossings than this are sorted with std::sort rather than
// by insertion, which is quadratic in the row's crossings.
constexpr std::int32_t kInsertionSortLimit = 32;

bool FillByBuckets(const std::vector<Edge>& edges, int yMin, int yMax, FillMode mode,
                   SpanList& out) {
  const std::size_t rows = static_cast<std::size_t>(yMax - yMin);
  std::size_t total = 0;
  for (const Edge& e : edges) total += static_cast<std::size_t>(e.dy);
  if (total > kBucketCrossings || rows > kBucketCrossings) return false;
  thread_local std::vector<std::int32_t> tlStart, tlKeys;
  std::vector<std::int32_t>& start = tlStart;
  std::vector<std::int32_t>& keys = tlKeys;
  start.assign(rows + 1, 0);
  for (const Edge& e : edges) {
    ++start[static_cast<std::size_t>(e.yTop - yMin)];
    --start[static_cast<std::size_t>(e.yEnd - yMin)];
  }
  // Crossings per row, then where each row's bucket begins; `start[i]` is
  // advanced as the bucket fills and ends where bucket i + 1 begins.
  std::int32_t run = 0, at = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    run += start[i];
    start[i] = at;
    at += run;
  }
  if (keys.size() < total) keys.resize(total);
  std::int32_t* const key = keys.data();
  std::int32_t* const fill = start.data();
  for (const Edge& e : edges) {
    const std::int32_t dy = static_cast<std::int32_t>(e.dy);
    const std::int32_t stepQ = static_cast<std::int32_t>(e.stepQ);
    const std::int32_t stepR = static_cast<std::int32_t>(e.stepR);
    const std::int32_t down = e.dir > 0;
    std::int32_t x = static_cast<std::int32_t>(e.x), r = 0;
    std::int32_t* slot = fill + (e.yTop - yMin);
    for (std::int32_t k = 0; k < dy; ++k) {
      key[slot[k]++] = 2 * x + down;
      r -= stepR;
      const std::int32_t carry = r < 0;
      r += carry * dy;
      x += stepQ + carry;
    }
  }
  // A row of n crossings yields fewer than n spans. They are gathered in
  // scratch that only ever grows and copied out once, at their exact size.
  thread_local std::vector<Span> tlSpans;
  if (tlSpans.size() < total) tlSpans.resize(total);
  Span* const span = tlSpans.data();
  std::size_t nOut = 0;
  std::int32_t begin = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    const std::int32_t end = fill[i];
    std::int32_t* const c = key + begin;
    const std::int32_t n = end - begin;
    begin = end;
    // Two or four crossings are the common rows: sorted without branches,
    // whose outcome would be a coin toss; longer rows by insertion.
    auto order = [](std::int32_t& a, std::int32_t& b) {
      const std::int32_t lo = std::min(a, b);
      b = std::max(a, b);
      a = lo;
    };
    if (n == 2) {
      order(c[0], c[1]);
    } else if (n == 4) {
      // In registers: a network through memory would wait on its own stores.
      std::int32_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
      order(a0, a1);
      order(a2, a3);
      order(a0, a2);
      order(a1, a3);
      order(a1, a2);
      c[0] = a0;
      c[1] = a1;
      c[2] = a2;
      c[3] = a3;
    } else if (n > kInsertionSortLimit) {
      std::sort(c, c + n);  // a row of many crossings (a comb) must not cost n^2
    } else {
      for (std::int32_t a = 1; a < n; ++a) {
        const std::int32_t v = c[a];
        std::int32_t b = a;
        while (b > 0 && c[b - 1] > v) {
          c[b] = c[b - 1];
          --b;
        }
        c[b] = v;
      }
    }
    const int y = yMin + static_cast<int>(i);
    const std::size_t rowStart = nOut;
    auto add = [&](std::int32_t x0, std::int32_t x1) {
      if (x1 <= x0) return;
      if (nOut > rowStart && span[nOut - 1].x1 >= x0) {
        span[nOut - 1].x1 = std::max(span[nOut - 1].x1, static_cast<int>(x1));
      } else {
        span[nOut++] = {y, static_cast<int>(x0), static_cast<int>(x1)};
      }
    };
    if (mode == FillMode::Alternate) {
      for (std::int32_t a = 0; a + 1 < n; a += 2) add(c[a] >> 1, c[a + 1] >> 1);
    } else {
      int wind = 0;
      for (std::int32_t a = 0; a + 1 < n; ++a) {
        wind += (c[a] & 1) ? 1 : -1;
        if (wind != 0) add(c[a] >> 1, c[a + 1] >> 1);
      }
    }
  }
  out.assign(span, span + nOut);
  return true;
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
      const TPoint b = pts[at + static_cast<std::size_t>(k + 1 == c ? 0 : k + 1)];
      CheckCoord(a.X);
      CheckCoord(a.Y);
      if (a.Y == b.Y) continue;
      const TPoint& top = a.Y < b.Y ? a : b;
      const TPoint& bot = a.Y < b.Y ? b : a;
      Edge& e = edges.emplace_back();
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
    }
    at += static_cast<std::size_t>(c);
  }
  SpanList out;
  if (edges.empty()) return out;
  int yMin = edges.front().yTop, yMax = edges.front().yEnd;
  for (const Edge& e : edges) {
    yMin = std::min(yMin, e.yTop);
    yMax = std::max(yMax, e.yEnd);
  }
  if (FillByBuckets(edges, yMin, yMax, mode, out)) return out;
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
    // Few crossings per row: insertion sort; many (a comb): a full sort,
    // whose order among equal columns adds only empty spans.
    if (nAct > static_cast<std::size_t>(kInsertionSortLimit)) {
      for (std::size_t i = 0; i < nAct; ++i) cross[i] = {act[i]->x, act[i]->dir};
      std::sort(cross, cross + nAct,
                [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    } else {
      for (std::size_t i = 0; i < nAct; ++i) {
        const Crossing c{act[i]->x, act[i]->dir};
        std::size_t j = i;
        while (j > 0 && cross[j - 1].x > c.x) {
          cross[j] = cross[j - 1];
          --j;
        }
        cross[j] = c;
      }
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
