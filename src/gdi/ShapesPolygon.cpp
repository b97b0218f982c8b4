// Polygon fills: the pixels whose centres lie inside the polygon, with the
// classic tie rules (a centre on a left edge or a top edge is inside, one on
// a right or bottom edge is not), in alternate or winding mode.
#include <algorithm>
#include <limits>

#include "PixelFill.h"
#include "PolygonScan.h"
#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

namespace {

// An edge as the scan takes it: rows yTop <= y < yEnd, already cut to the
// window, which begins k0 rows below the edge's top vertex (topX, topY).
// At k rows below that vertex the edge's first pixel column at or right of
// its crossing is topX + ceil(k dx / dy).
struct Edge {
  int yTop = 0, yEnd = 0;
  int topX = 0, k0 = 0;
  int dir = 0;  // +1 running down, -1 up
  std::int32_t dx = 0, dy = 0;
};

// Floor of n / d for d > 0. Coordinates within kMaxShapeCoord keep both in
// 32 bits, whose division is much cheaper.
std::int32_t FloorDiv(std::int32_t n, std::int32_t d) {
  if (n >= 0) return n < d ? 0 : n / d;
  return n >= -d ? -1 : -((-n + d - 1) / d);
}

std::int64_t FloorDiv64(std::int64_t n, std::int64_t d) {
  return n / d - (n % d < 0 ? 1 : 0);
}

// The exact stepping: `x` is the column for the current row and the
// crossing is x - r / dy, 0 <= r < dy; per row the crossing moves stepQ
// whole columns and the fraction stepR / dy, which carries into x once the
// remainder runs out.
struct ExactStep {
  std::int64_t x = 0, r = 0, dy = 0, stepQ = 0, stepR = 0;
  explicit ExactStep(const Edge& e) : x(e.topX), dy(e.dy) {
    stepQ = FloorDiv(e.dx, e.dy);
    stepR = e.dx - stepQ * e.dy;
    if (e.k0 > 0) {
      const std::int64_t c = -FloorDiv64(-std::int64_t{e.k0} * e.dx, e.dy);  // ceil(k0 dx / dy)
      x += c;
      r = c * e.dy - std::int64_t{e.k0} * e.dx;
    }
  }
  void Step() {
    r -= stepR;
    const std::int64_t carry = r < 0;  // branch-free: the carry is data dependent
    r += carry * dy;
    x += stepQ + carry;
  }
};

// Edges of up to kMaxFixedRows rows step in 32.32 fixed point, one addition
// a row: with step = ceil(dx 2^32 / dy) and acc = 2^32 - dy + k step, the
// column k rows below the top vertex is topX + floor(acc / 2^32). The
// roundings of the steps add less than k < dy units, and the start sits dy
// units below 2^32 (dy - 1) / dy; both stay within the 2^32 / dy units that
// separate ceil(k dx / dy) from its neighbours as long as dy^2 <= 2^32, so
// the result is exact.
constexpr std::int64_t kFixedOne = std::int64_t{1} << 32;
constexpr std::int32_t kMaxFixedRows = 1 << 16;

// Collects the spans of the rows in order, cut to the window's columns,
// merging those of a row that overlap or touch, and hands them on a batch
// at a time. A batch always ends with a whole row, so that merging never
// needs a span already handed on; its buffer is scratch that grows when a
// single row needs more. With `Paint`, each row's spans go onto the pixel
// rows as soon as the row is done instead.
template <bool Paint>
class Emitter {
 public:
  Emitter(SpanSink* sink, const SolidRows* rows, int left, int right)
      : m_sink(sink), m_left(left), m_right(right) {
    if (rows) m_rows = *rows;
    std::vector<Span>& batch = m_batch;
    if (batch.size() < kBatch) batch.resize(kBatch);
    m_span = batch.data();
    m_cap = batch.size();
  }
  // The spans of one row from its n sorted crossings, each stored as
  // 2 x + (edge runs down).
  template <class Key>
  void Row(int y, const Key* c, std::size_t n, FillMode mode) {
    if constexpr (Paint) {
      if (n == 2) {
        // The common row, one span in either mode, painted with no batch.
        const int x0 = std::max(static_cast<int>(c[0] >> 1), m_left);
        const int x1 = std::min(static_cast<int>(c[1] >> 1), m_right);
        if (x0 < x1) Put(y, x0, x1);
        return;
      }
    }
    if (m_n + n / 2 + 1 > m_cap) {
      Flush();
      if (n / 2 + 1 > m_cap) {
        m_batch.resize(n / 2 + 1);
        m_span = m_batch.data();
        m_cap = m_batch.size();
      }
    }
    // Locals: stores into the spans could otherwise alias the members.
    Span* const span = m_span;
    std::size_t m = m_n;
    const std::size_t rowStart = m;
    const int left = m_left, right = m_right;
    if (!Paint && n == 2) {
      // The common row, one span in either mode.
      const int x0 = std::max(static_cast<int>(c[0] >> 1), left);
      const int x1 = std::min(static_cast<int>(c[1] >> 1), right);
      if (x0 < x1) span[m++] = {y, x0, x1};
      m_n = m;
      return;
    }
    auto add = [&](Key k0, Key k1) {
      const int x0 = std::max(static_cast<int>(k0 >> 1), left);
      const int x1 = std::min(static_cast<int>(k1 >> 1), right);
      if (x1 <= x0) return;
      if (m > rowStart && span[m - 1].x1 >= x0) {
        span[m - 1].x1 = std::max(span[m - 1].x1, x1);
      } else {
        span[m++] = {y, x0, x1};
      }
    };
    if (mode == FillMode::Alternate) {
      for (std::size_t a = 0; a + 1 < n; a += 2) add(c[a], c[a + 1]);
    } else {
      int wind = 0;
      for (std::size_t a = 0; a + 1 < n; ++a) {
        wind += (c[a] & 1) ? 1 : -1;
        if (wind != 0) add(c[a], c[a + 1]);
      }
    }
    if constexpr (Paint) {
      for (std::size_t i = rowStart; i < m; ++i) Put(y, span[i].x0, span[i].x1);
      m = rowStart;
    }
    m_n = m;
  }
  void Flush() {
    if (m_n) m_sink->Take({m_span, m_n});
    m_n = 0;
  }

 private:
  void Put(int y, int x0, int x1) const {
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y + m_rows.dy) * m_rows.stride;
    FillPixels(m_rows.base + row + (x0 + m_rows.dx), static_cast<std::size_t>(x1 - x0),
               m_rows.color);
  }

  static constexpr std::size_t kBatch = 256;
  SpanSink* m_sink;
  SolidRows m_rows;
  int m_left, m_right;
  // The batch's storage, held here: reaching the thread's buffer on every
  // row would cost a check that it is set up.
  Span* m_span = nullptr;
  std::size_t m_cap = 0;
  std::size_t m_n = 0;
  static thread_local std::vector<Span> m_batch;
};

template <bool Paint>
thread_local std::vector<Span> Emitter<Paint>::m_batch;

// Most fills are small: when every crossing of every row fits in a modest
// scratch buffer, each edge writes its crossings straight into the buckets
// of its rows (sized beforehand by counting), so that no active-edge list is
// kept. A crossing is stored as 2 x + (edge runs down), which sorts by
// column and keeps the direction for the winding rule; coordinates within
// kMaxShapeCoord keep it in 32 bits.
constexpr std::size_t kBucketCrossings = 1 << 16;

// Up to this many slots, every row gets one for each edge (see below).
constexpr std::size_t kSlottedCrossings = 1 << 12;

// Rows of more crossings than this are sorted with std::sort rather than
// by insertion, which is quadratic in the row's crossings.
constexpr std::int32_t kInsertionSortLimit = 32;

template <class Out>
bool ScanByBuckets(std::span<const Edge> edges, int yMin, int yMax, FillMode mode, Out& out) {
  const std::size_t rows = static_cast<std::size_t>(yMax - yMin);
  std::size_t total = 0;
  for (const Edge& e : edges) total += static_cast<std::size_t>(e.yEnd - e.yTop);
  if (total > kBucketCrossings || rows > kBucketCrossings) return false;
  thread_local std::vector<std::int32_t> tlStart, tlKeys;
  std::vector<std::int32_t>& start = tlStart;
  std::vector<std::int32_t>& keys = tlKeys;
  // A fill of few edges and rows gives each row as many slots as there are
  // edges, its most crossings, and skips counting them; others pack the
  // rows' buckets end to end. `start[i]` is where bucket i begins and is
  // advanced as the bucket fills.
  const std::size_t width = edges.size();
  const bool slotted = rows * width <= kSlottedCrossings;
  if (slotted) {
    start.resize(rows + 1);
    for (std::size_t i = 0; i < rows; ++i) start[i] = static_cast<std::int32_t>(i * width);
    total = rows * width;
  } else {
    start.assign(rows + 1, 0);
    for (const Edge& e : edges) {
      ++start[static_cast<std::size_t>(e.yTop - yMin)];
      --start[static_cast<std::size_t>(e.yEnd - yMin)];
    }
    // Crossings per row, then where each row's bucket begins.
    std::int32_t run = 0, at = 0;
    for (std::size_t i = 0; i < rows; ++i) {
      run += start[i];
      start[i] = at;
      at += run;
    }
  }
  if (keys.size() < total) keys.resize(total);
  std::int32_t* const key = keys.data();
  std::int32_t* const fill = start.data();
  for (const Edge& e : edges) {
    const std::int32_t n = e.yEnd - e.yTop;
    const std::int32_t down = e.dir > 0;
    std::int32_t* const slot = fill + (e.yTop - yMin);
    if (e.dy <= kMaxFixedRows) {
      const std::int64_t step = FloorDiv64(std::int64_t{e.dx} * kFixedOne + e.dy - 1, e.dy);
      std::int64_t acc = kFixedOne - e.dy + e.k0 * step;
      const std::int32_t base = 2 * e.topX + down;
      for (std::int32_t k = 0; k < n; ++k) {
        key[slot[k]++] = base + 2 * static_cast<std::int32_t>(acc >> 32);
        acc += step;
      }
    } else {
      ExactStep s(e);
      for (std::int32_t k = 0; k < n; ++k) {
        key[slot[k]++] = 2 * static_cast<std::int32_t>(s.x) + down;
        s.Step();
      }
    }
  }
  std::int32_t begin = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    if (slotted) begin = static_cast<std::int32_t>(i * width);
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
    out.Row(yMin + static_cast<int>(i), c, static_cast<std::size_t>(n), mode);
  }
  return true;
}

// Large fills keep a list of the edges crossing the current row, sorted by
// their crossings; from one row to the next the order changes little, so
// sorting by insertion costs about the number of edges.
template <class Out>
void ScanByActiveEdges(std::span<Edge> edges, int yMin, int yMax, FillMode mode, Out& out) {
  struct Active {
    ExactStep step;
    int yEnd, dir;
    std::int64_t Key() const { return 2 * step.x + (dir > 0); }
  };
  std::sort(edges.begin(), edges.end(),
            [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  thread_local std::vector<Active> tlPool;
  thread_local std::vector<Active*> tlAct;
  thread_local std::vector<std::int64_t> tlKeys;
  std::vector<Active>& pool = tlPool;
  std::vector<Active*>& act = tlAct;
  std::vector<std::int64_t>& keys = tlKeys;
  pool.clear();
  for (const Edge& e : edges) pool.push_back({ExactStep(e), e.yEnd, e.dir});
  act.resize(edges.size());
  keys.resize(edges.size());
  Active** const a = act.data();
  std::size_t nAct = 0, next = 0;
  for (int y = yMin; y < yMax; ++y) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < nAct; ++i) {
      if (a[i]->yEnd > y) a[k++] = a[i];
    }
    nAct = k;
    while (next < edges.size() && edges[next].yTop <= y) a[nAct++] = &pool[next++];
    // Insertion while the order changes little; a row that would move
    // more than a few times its length (many edges joining out of order,
    // as in a comb) is sorted outright, so no row costs its length squared.
    const std::size_t budget = 8 * nAct + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < nAct && moves <= budget; ++i) {
      Active* const v = a[i];
      const std::int64_t x = v->step.x;
      std::size_t j = i;
      while (j > 0 && a[j - 1]->step.x > x) {
        a[j] = a[j - 1];
        --j;
        ++moves;
      }
      a[j] = v;
    }
    if (moves > budget) {
      std::sort(a, a + nAct,
                [](const Active* p, const Active* q) { return p->step.x < q->step.x; });
    }
    for (std::size_t i = 0; i < nAct; ++i) keys[i] = a[i]->Key();
    out.Row(y, keys.data(), nAct, mode);
    for (std::size_t i = 0; i < nAct; ++i) a[i]->step.Step();
  }
}

class ListSink final : public SpanSink {
 public:
  void Take(std::span<const Span> spans) override {
    out.insert(out.end(), spans.begin(), spans.end());
  }
  SpanList out;
};

template <bool Paint>
void Scan(std::span<const TPoint> pts, std::span<const int> counts, FillMode mode,
          const TRect& window, SpanSink* sink, const SolidRows* rows) {
  // Scratch reused between calls, so a fill allocates nothing once warm.
  thread_local std::vector<Edge> tlEdges;
  std::vector<Edge>& edges = tlEdges;
  edges.clear();
  int yMin = std::numeric_limits<int>::max(), yMax = std::numeric_limits<int>::min();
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
      // Only the rows inside the window; edges wholly above or below it
      // cannot change what a row inside it holds.
      const int yTop = std::max(top.Y, window.Top), yEnd = std::min(bot.Y, window.Bottom);
      if (yTop >= yEnd) continue;
      edges.push_back(
          {yTop, yEnd, top.X, yTop - top.Y, b.Y > a.Y ? 1 : -1, bot.X - top.X, bot.Y - top.Y});
      yMin = std::min(yMin, yTop);
      yMax = std::max(yMax, yEnd);
    }
    at += static_cast<std::size_t>(c);
  }
  if (edges.empty() || window.Left >= window.Right) return;
  Emitter<Paint> out(sink, rows, window.Left, window.Right);
  if (!ScanByBuckets(edges, yMin, yMax, mode, out)) ScanByActiveEdges(edges, yMin, yMax, mode, out);
  out.Flush();
}

}  // namespace

void ScanPolyPolygon(std::span<const TPoint> pts, std::span<const int> counts, FillMode mode,
                     const TRect& window, SpanSink& sink) {
  Scan<false>(pts, counts, mode, window, &sink, nullptr);
}

void ScanPolyPolygon(std::span<const TPoint> pts, std::span<const int> counts, FillMode mode,
                     const TRect& window, const SolidRows& rows) {
  Scan<true>(pts, counts, mode, window, nullptr, &rows);
}

SpanList PolyPolygonInterior(std::span<const TPoint> pts, std::span<const int> counts,
                             FillMode mode) {
  ListSink sink;
  constexpr int kLo = std::numeric_limits<int>::min(), kHi = std::numeric_limits<int>::max();
  ScanPolyPolygon(pts, counts, mode, {kLo, kLo, kHi, kHi}, sink);
  return std::move(sink.out);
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
