#include "quorvelkit/gdi/Region.h"

#include <pixman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "Shapes.h"
#include "Spans.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {

namespace {

[[noreturn]] void TooComplex(std::uint64_t rects) {
  throw EOutOfResources("Cannot create a region of " + std::to_string(rects) +
                        " rectangles: more than the limit of " + std::to_string(kMaxRegionRects));
}

void CheckCount(std::uint64_t rects) {
  if (rects > kMaxRegionRects) TooComplex(rects);
}

// Owns a pixman region for the length of one operation.
struct PixRegion {
  pixman_region32_t r;
  PixRegion() { pixman_region32_init(&r); }
  explicit PixRegion(const std::vector<TRect>& rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const TRect& t : rects) boxes.push_back({t.Left, t.Top, t.Right, t.Bottom});
    if (!pixman_region32_init_rects(&r, boxes.data(), static_cast<int>(boxes.size()))) {
      pixman_region32_init(&r);
      throw EOutOfResources("Cannot create a region of " + std::to_string(rects.size()) +
                            " rectangles: out of resources");
    }
  }
  ~PixRegion() { pixman_region32_fini(&r); }
  PixRegion(const PixRegion&) = delete;
  PixRegion& operator=(const PixRegion&) = delete;

  std::vector<TRect> Rects() const {
    int n = 0;
    const pixman_box32_t* b = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&r), &n);
    CheckCount(static_cast<std::uint64_t>(n));
    std::vector<TRect> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
    return out;
  }
};

// Whether the spans keep the span-list contract: rows in order, and in a
// row columns in order with a gap between neighbours.
bool Banded(const SpanList& spans) {
  for (std::size_t i = 1; i < spans.size(); ++i) {
    const Span& a = spans[i - 1];
    const Span& b = spans[i];
    if (b.y < a.y || (b.y == a.y && b.x0 <= a.x1)) return false;
  }
  return true;
}

// The region's rectangles straight from spans that keep the contract:
// each row is a band, and a row whose columns equal those of the band
// just above it extends that band, as banding by pixman would. Memory is
// the result's, with no intermediate copy.
std::vector<TRect> BandsFromSpans(const SpanList& spans) {
  std::vector<TRect> out;
  std::size_t band = 0;  // where the last band's rectangles begin in `out`
  for (std::size_t i = 0; i < spans.size();) {
    const int y = spans[i].y;
    std::size_t j = i;
    while (j < spans.size() && spans[j].y == y) ++j;
    while (i < j && spans[i].x1 <= spans[i].x0) ++i;  // empty spans add nothing
    const std::size_t bandSize = out.size() - band;
    bool extends = bandSize > 0 && out[band].Bottom == y;
    std::size_t k = band, n = 0;
    for (std::size_t m = i; m < j && extends; ++m) {
      if (spans[m].x1 <= spans[m].x0) continue;
      extends = n < bandSize && out[k].Left == spans[m].x0 && out[k].Right == spans[m].x1;
      ++k, ++n;
    }
    if (extends && n == bandSize) {
      for (k = band; k < out.size(); ++k) out[k].Bottom = y + 1;
    } else {
      band = out.size();
      for (std::size_t m = i; m < j; ++m) {
        if (spans[m].x1 > spans[m].x0) out.push_back({spans[m].x0, y, spans[m].x1, y + 1});
      }
    }
    i = j;
  }
  return out;
}

// The banded rectangles of spans: directly when they keep the contract,
// through pixman otherwise. Shape spans lie within kMaxShapeCoord, far
// inside the coordinate limit.
std::vector<TRect> BandRects(const SpanList& spans) {
  CheckCount(spans.size());
  if (Banded(spans)) return BandsFromSpans(spans);
  std::vector<TRect> rects;
  rects.reserve(spans.size());
  for (const Span& s : spans) {
    if (s.x1 > s.x0) rects.push_back({s.x0, s.y, s.x1, s.y + 1});
  }
  if (rects.size() <= 1) return rects;
  return PixRegion(rects).Rects();
}

// A polygon's spans cannot outnumber half the rows its edges cross (each
// row's crossings pair up into spans), so a polygon whose region would be
// too complex is refused before it is scanned.
void CheckPolygon(std::span<const TPoint> points, std::span<const int> counts) {
  std::uint64_t crossings = 0;
  std::size_t at = 0;
  for (int c : counts) {
    if (c < 0 || at + static_cast<std::size_t>(c) > points.size()) break;
    for (int k = 0; k < c; ++k) {
      const TPoint a = points[at + static_cast<std::size_t>(k)];
      const TPoint b = points[at + static_cast<std::size_t>(k + 1 == c ? 0 : k + 1)];
      crossings += static_cast<std::uint64_t>(std::abs(std::int64_t{b.Y} - a.Y));
    }
    at += static_cast<std::size_t>(c);
  }
  if (crossings / 2 > kMaxRegionRects) {
    throw EOutOfResources("Cannot create a polygon region whose edges cross " +
                          std::to_string(crossings) +
                          " rows: it could need more than the limit of " +
                          std::to_string(kMaxRegionRects) + " rectangles");
  }
}

shapes::FillMode ToShapes(PolyFillMode m) {
  return m == WINDING ? shapes::FillMode::Winding : shapes::FillMode::Alternate;
}

// Coordinates beyond this are clamped so pixman's 32-bit arithmetic on
// widths and heights never overflows.
constexpr int kCoordLimit = std::numeric_limits<int>::max() / 4;
int Clamp(int v) {
  return std::clamp(v, -kCoordLimit, kCoordLimit);
}

}  // namespace

void Region::Assign(std::vector<TRect> rects) {
  // Rectangles that are already banded (pixman output or one rectangle)
  // are kept as they are; anything else goes through pixman to be banded.
  m_rects = std::move(rects);
  m_box = {};
  for (const TRect& t : m_rects) m_box = UnionRect(m_box, t);
}

Region Region::FromRects(std::span<const TRect> rects) {
  std::vector<TRect> in;
  in.reserve(rects.size());
  for (const TRect& t : rects) {
    TRect c{Clamp(t.Left), Clamp(t.Top), Clamp(t.Right), Clamp(t.Bottom)};
    if (!c.IsEmpty()) in.push_back(c);
  }
  Region out;
  if (in.size() <= 1) {
    out.Assign(std::move(in));
    return out;
  }
  PixRegion p(in);
  out.Assign(p.Rects());
  return out;
}

Region Region::CreateRectRgn(int left, int top, int right, int bottom) {
  // The class library normalises swapped corners.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const TRect r{left, top, right, bottom};
  return FromRects({&r, 1});
}

Region Region::CreateEllipticRgn(int left, int top, int right, int bottom) {
  Region out;
  out.Assign(BandRects(shapes::EllipseRegion({left, top, right, bottom})));
  return out;
}

Region Region::CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseW,
                                  int ellipseH) {
  Region out;
  out.Assign(BandRects(shapes::RoundRectRegion({left, top, right, bottom}, ellipseW, ellipseH)));
  return out;
}

Region Region::CreatePolygonRgn(std::span<const TPoint> points, PolyFillMode mode) {
  const int counts[1] = {static_cast<int>(std::min<std::size_t>(points.size(), INT_MAX))};
  return CreatePolyPolygonRgn(points, counts, mode);
}

Region Region::CreatePolyPolygonRgn(std::span<const TPoint> points, std::span<const int> counts,
                                    PolyFillMode mode) {
  CheckPolygon(points, counts);
  Region out;
  out.Assign(BandRects(shapes::PolyPolygonRegion(points, counts, ToShapes(mode))));
  return out;
}

RegionKind Region::Combine(const Region& a, const Region& b, CombineMode mode) {
  if (mode == RGN_COPY) {
    if (this != &a) *this = a;
    return Kind();
  }
  PixRegion pa(a.m_rects), pb(b.m_rects), out;
  switch (mode) {
    case RGN_AND:
      pixman_region32_intersect(&out.r, &pa.r, &pb.r);
      break;
    case RGN_OR:
      pixman_region32_union(&out.r, &pa.r, &pb.r);
      break;
    case RGN_DIFF:
      pixman_region32_subtract(&out.r, &pa.r, &pb.r);
      break;
    case RGN_XOR: {
      PixRegion ab, ba;
      pixman_region32_subtract(&ab.r, &pa.r, &pb.r);
      pixman_region32_subtract(&ba.r, &pb.r, &pa.r);
      pixman_region32_union(&out.r, &ab.r, &ba.r);
      break;
    }
    default:
      return RGN_ERROR;
  }
  Assign(out.Rects());
  return Kind();
}

RegionKind Region::Offset(int dx, int dy) {
  // Offsets are added in 64 bits and clamped, so a region pushed far away
  // saturates at the coordinate limit; rectangles flattened there vanish.
  auto move = [](int v, int d) {
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{v} + d, -kCoordLimit, kCoordLimit));
  };
  for (TRect& t : m_rects)
    t = {move(t.Left, dx), move(t.Top, dy), move(t.Right, dx), move(t.Bottom, dy)};
  std::erase_if(m_rects, [](const TRect& t) { return t.IsEmpty(); });
  m_box = {};
  for (const TRect& t : m_rects) m_box = UnionRect(m_box, t);
  return Kind();
}

bool Region::PtInRegion(int x, int y) const {
  if (!m_box.Contains({x, y})) return false;
  // Bands are sorted by top: skip the rectangles that end above y.
  auto it = std::lower_bound(m_rects.begin(), m_rects.end(), y,
                             [](const TRect& t, int yy) { return t.Bottom <= yy; });
  for (; it != m_rects.end() && it->Top <= y; ++it) {
    if (it->Contains({x, y})) return true;
  }
  return false;
}

bool Region::RectInRegion(const TRect& r) const {
  for (const TRect& t : m_rects) {
    if (!IntersectRect(t, r).IsEmpty()) return true;
  }
  return false;
}

RegionKind Region::Kind() const {
  if (m_rects.empty()) return NULLREGION;
  return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace qk::gdi
