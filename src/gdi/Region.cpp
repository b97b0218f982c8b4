#include "quorvelkit/gdi/Region.h"

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Shapes.h"
#include "Spans.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {

namespace {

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
    std::vector<TRect> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
    return out;
  }
};

std::vector<TRect> FromSpans(const SpanList& spans) {
  std::vector<TRect> rects;
  rects.reserve(spans.size());
  for (const Span& s : spans) {
    if (s.x1 > s.x0) rects.push_back({s.x0, s.y, s.x1, s.y + 1});
  }
  return rects;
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
  return FromRects(FromSpans(shapes::EllipseRegion({left, top, right, bottom})));
}

Region Region::CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseW,
                                  int ellipseH) {
  return FromRects(
      FromSpans(shapes::RoundRectRegion({left, top, right, bottom}, ellipseW, ellipseH)));
}

Region Region::CreatePolygonRgn(std::span<const TPoint> points, PolyFillMode mode) {
  return FromRects(FromSpans(shapes::PolygonRegion(points, ToShapes(mode))));
}

Region Region::CreatePolyPolygonRgn(std::span<const TPoint> points, std::span<const int> counts,
                                    PolyFillMode mode) {
  return FromRects(FromSpans(shapes::PolyPolygonRegion(points, counts, ToShapes(mode))));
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
