// Regions: sets of pixels kept as y-x banded rectangles, with the classic
// constructors (rectangle, ellipse, rounded rectangle, polygons) and algebra.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "quorvelkit/rtl/Types.h"

namespace qk::gdi {

// What CombineRgn and the constructors report about a region's shape.
enum RegionKind : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// CombineRgn modes.
enum CombineMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// Polygon fill modes, shared with the device context.
enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };

// Most rectangles a region may hold (16 MB of them). Building or combining
// a region that would need more raises EOutOfResources, as the classic
// device fails to create it; a polygon region is refused from its points
// when its outline crosses so many rows that it could need more.
constexpr std::size_t kMaxRegionRects = std::size_t{1} << 20;

// A value-type region: rectangles sorted by top then left, rows grouped into
// bands of equal top and bottom, no two rectangles overlapping.
class Region {
 public:
  Region() = default;
  static Region CreateRectRgn(int left, int top, int right, int bottom);
  static Region CreateRectRgn(const TRect& r) {
    return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  }
  static Region CreateEllipticRgn(int left, int top, int right, int bottom);
  static Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseW,
                                   int ellipseH);
  static Region CreatePolygonRgn(std::span<const TPoint> points, PolyFillMode mode);
  static Region CreatePolyPolygonRgn(std::span<const TPoint> points, std::span<const int> counts,
                                     PolyFillMode mode);
  // From arbitrary rectangles (overlaps allowed); empty rectangles are skipped.
  static Region FromRects(std::span<const TRect> rects);

  // Replaces this region by `a` op `b` (either may be this region) and
  // returns the resulting kind. RGN_COPY copies `a`.
  RegionKind Combine(const Region& a, const Region& b, CombineMode mode);
  RegionKind Offset(int dx, int dy);
  bool PtInRegion(int x, int y) const;
  bool RectInRegion(const TRect& r) const;
  TRect GetRgnBox() const { return m_box; }
  RegionKind Kind() const;
  bool Empty() const { return m_rects.empty(); }
  const std::vector<TRect>& Rects() const { return m_rects; }

  friend bool operator==(const Region& a, const Region& b) { return a.m_rects == b.m_rects; }

 private:
  void Assign(std::vector<TRect> rects);
  std::vector<TRect> m_rects;
  TRect m_box;
};

}  // namespace qk::gdi
