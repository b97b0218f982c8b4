// Region algebra and membership on rectangle regions (the shaped
// constructors are checked against the reference images).
#include "quorvelkit/gdi/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/Shapes.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {
namespace {

// Membership of row y, columns 0..9, as '#' and '.'.
std::string Row(const Region& r, int y) {
  std::string s;
  for (int x = 0; x < 10; ++x) s += r.PtInRegion(x, y) ? '#' : '.';
  return s;
}

TEST(RegionTest, CombineModes) {
  const Region a = Region::CreateRectRgn(1, 0, 6, 2);
  const Region b = Region::CreateRectRgn(4, 1, 9, 3);
  struct Case {
    CombineMode mode;
    RegionKind kind;
    const char* rows[3];
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {"..........", "....##....", ".........."}},
      {RGN_OR, COMPLEXREGION, {".#####....", ".########.", "....#####."}},
      {RGN_XOR, COMPLEXREGION, {".#####....", ".###..###.", "....#####."}},
      {RGN_DIFF, COMPLEXREGION, {".#####....", ".###......", ".........."}},
      {RGN_COPY, SIMPLEREGION, {".#####....", ".#####....", ".........."}},
  };
  for (const auto& c : cases) {
    Region r;
    EXPECT_EQ(r.Combine(a, b, c.mode), c.kind) << c.mode;
    for (int y = 0; y < 3; ++y) EXPECT_EQ(Row(r, y), c.rows[y]) << c.mode << " row " << y;
  }
  Region self = a;
  self.Combine(self, b, RGN_AND);  // the destination may be an operand
  EXPECT_EQ(self.GetRgnBox(), (TRect{4, 1, 6, 2}));
  Region empty;
  EXPECT_EQ(empty.Combine(a, Region::CreateRectRgn(7, 5, 8, 6), RGN_AND), NULLREGION);
  EXPECT_TRUE(empty.Empty());
}

TEST(RegionTest, ConstructionNormalisesAndMerges) {
  EXPECT_EQ(Region::CreateRectRgn(5, 4, 1, 2), Region::CreateRectRgn(1, 2, 5, 4));
  EXPECT_TRUE(Region::CreateRectRgn(3, 3, 3, 9).Empty());
  const TRect overlapping[] = {{0, 0, 4, 2}, {2, 0, 6, 2}, {0, 0, 0, 0}};
  const Region r = Region::FromRects(overlapping);
  EXPECT_EQ(r.Kind(), SIMPLEREGION);
  EXPECT_EQ(r.GetRgnBox(), (TRect{0, 0, 6, 2}));
}

TEST(RegionTest, OffsetMovesAndClampsFarOff) {
  Region r = Region::CreateRectRgn(0, 0, 2, 2);
  r.Offset(3, 1);
  EXPECT_EQ(Row(r, 1), "...##.....");
  EXPECT_FALSE(r.PtInRegion(3, 0));
  r.Offset(2000000000, 2000000000);  // saturates instead of overflowing
  EXPECT_FALSE(r.PtInRegion(3, 1));
  EXPECT_LE(r.GetRgnBox().Left, r.GetRgnBox().Right);
}

TEST(RegionTest, ShapedRegionsAreBandedAsPixmanBandsTheirRows) {
  // The shaped constructors band their rows themselves; the result must be
  // the one canonical banding that pixman gives the same rows.
  auto viaPixman = [](const SpanList& spans) {
    std::vector<TRect> rows;
    for (const Span& s : spans) rows.push_back({s.x0, s.y, s.x1, s.y + 1});
    return Region::FromRects(rows);
  };
  std::uint32_t seed = 7;
  auto next = [&](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  for (int i = 0; i < 300; ++i) {
    std::vector<TPoint> pts(static_cast<std::size_t>(next(3, 12)));
    for (TPoint& p : pts) p = {next(-20, 20), next(-20, 20)};
    const PolyFillMode mode = i % 2 ? WINDING : ALTERNATE;
    const auto spans = shapes::PolygonRegion(
        pts, mode == WINDING ? shapes::FillMode::Winding : shapes::FillMode::Alternate);
    EXPECT_EQ(Region::CreatePolygonRgn(pts, mode), viaPixman(spans)) << "polygon " << i;
    const TRect box{next(-20, 20), next(-20, 20), next(-20, 20), next(-20, 20)};
    EXPECT_EQ(Region::CreateEllipticRgn(box.Left, box.Top, box.Right, box.Bottom),
              viaPixman(shapes::EllipseRegion(box)))
        << "ellipse " << i;
    const int w = next(0, 30), h = next(0, 30);
    EXPECT_EQ(Region::CreateRoundRectRgn(box.Left, box.Top, box.Right, box.Bottom, w, h),
              viaPixman(shapes::RoundRectRegion(box, w, h)))
        << "rounded rectangle " << i;
  }
  // A tall rectangle as a polygon is one rectangle, not one per row.
  const TPoint tall[] = {{0, -60000}, {5, -60000}, {5, 60000}, {0, 60000}};
  EXPECT_EQ(Region::CreatePolygonRgn(tall, ALTERNATE).Rects().size(), 1u);
}

TEST(RegionTest, CombsWithManyCrossingsPerRowAreExact) {
  // A comb of 40 teeth crosses each tooth row 80 times (rows this full are
  // sorted differently from sparse ones); short teeth take the bucketed
  // scan, tall ones the active-edge scan. The region is its rectangles.
  for (const int h : {10, 2000}) {
    for (const bool reversed : {false, true}) {
      std::vector<TPoint> pts{{0, h + 10}};
      std::vector<TRect> parts{{0, h, 158, h + 10}};
      for (int i = 0; i < 40; ++i) {
        pts.insert(pts.end(), {{4 * i, 0}, {4 * i + 2, 0}, {4 * i + 2, h}, {4 * i + 4, h}});
        parts.push_back({4 * i, 0, 4 * i + 2, h});
      }
      pts.back() = {158, h};
      pts.push_back({158, h + 10});
      if (reversed) std::reverse(pts.begin(), pts.end());
      for (const PolyFillMode mode : {ALTERNATE, WINDING}) {
        EXPECT_EQ(Region::CreatePolygonRgn(pts, mode), Region::FromRects(parts))
            << "teeth " << h << (reversed ? " reversed" : "") << " mode " << mode;
      }
    }
  }
}

TEST(RegionTest, PolygonsTooComplexForARegionAreRefusedFromTheirPoints) {
  // 20 edges over 131,072 rows could need 1.3 million rectangles.
  std::vector<TPoint> zigzag;
  for (int i = 0; i < 20; ++i) zigzag.push_back({i, i % 2 ? 65536 : -65536});
  EXPECT_THROW(Region::CreatePolygonRgn(zigzag, ALTERNATE), EOutOfResources);
  const int counts[] = {10, 10};
  EXPECT_THROW(Region::CreatePolyPolygonRgn(zigzag, counts, WINDING), EOutOfResources);
  // A quarter of the rows stays within the limit (and bands coalesce).
  for (TPoint& p : zigzag) p.Y /= 4;
  EXPECT_FALSE(Region::CreatePolygonRgn(zigzag, ALTERNATE).Empty());
}

}  // namespace
}  // namespace qk::gdi
