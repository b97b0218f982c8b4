// Region algebra and membership on rectangle regions (the shaped
// constructors are checked against the reference images).
#include "quorvelkit/gdi/Region.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace qk::gdi
