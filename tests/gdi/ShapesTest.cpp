// Shape geometry on its own: small shapes drawn by hand, the contracts that
// the device relies on (spans are sorted and disjoint, brush and outline
// partition the shape, arcs are cut from the outline list), the arc rule's
// cases that a table shows best, and bad input. The reference images
// themselves are compared by the replay test.
#include "gdi/Shapes.h"

#include "gdi/PolygonScan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi::shapes {
namespace {

using Pixels = std::set<std::pair<int, int>>;  // (y, x)

Pixels Of(const PixelPath& p) {
  Pixels s;
  for (const TPoint& q : p) s.insert({q.Y, q.X});
  return s;
}

Pixels Of(const SpanList& spans) {
  Pixels s;
  for (const Span& sp : spans) {
    for (int x = sp.x0; x < sp.x1; ++x) s.insert({sp.y, x});
  }
  return s;
}

// Rows of '#' and '.', top left at (0, 0).
Pixels Picture(std::initializer_list<const char*> rows) {
  Pixels s;
  int y = 0;
  for (const char* r : rows) {
    for (int x = 0; r[x]; ++x) {
      if (r[x] == '#') s.insert({y, x});
    }
    ++y;
  }
  return s;
}

bool WellFormed(const SpanList& spans) {
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].x1 <= spans[i].x0) return false;
    if (i > 0) {
      const Span& a = spans[i - 1];
      const Span& b = spans[i];
      if (b.y < a.y || (b.y == a.y && b.x0 <= a.x1)) return false;
    }
  }
  return true;
}

TEST(ShapesTest, SmallEllipsesFollowTheClassicOutline) {
  struct Case {
    TRect box;
    Pixels outline;
  } cases[] = {
      {{0, 0, 1, 1}, {}},  // a one-pixel box draws nothing
      {{0, 0, 2, 2}, Picture({"##", "##"})},
      {{0, 0, 3, 3}, Picture({".#.", "#.#", ".#."})},
      {{0, 0, 4, 4}, Picture({".##.", "#..#", "#..#", ".##."})},
      {{0, 0, 7, 3}, Picture({".#####.", "#.....#", ".#####."})},
      {{4, 4, 0, 0}, Picture({".##.", "#..#", "#..#", ".##."})},  // corners in any order
  };
  for (const Case& c : cases) {
    const PixelPath path = EllipseOutline(c.box);
    EXPECT_EQ(Of(path), c.outline) << c.box.Left << "," << c.box.Top << "," << c.box.Right;
    EXPECT_EQ(Of(path).size(), path.size()) << "a pixel is visited twice";
  }
  // A flat ellipse's outline runs out along its row to the tip and back.
  const PixelPath flat = EllipseOutline({0, 0, 5, 1});
  const PixelPath outAndBack = {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}};
  EXPECT_EQ(flat, outAndBack);
}

TEST(ShapesTest, BrushAndPenPartitionTheFilledShape) {
  const TRect boxes[] = {
      {1, 1, 11, 11}, {0, 0, 17, 17}, {2, 2, 42, 5}, {5, 5, 8, 30}, {0, 0, 3, 3}};
  for (const TRect& b : boxes) {
    const SpanList inside = EllipseInterior(b);
    const SpanList whole = EllipseInterior(b, true);
    ASSERT_TRUE(WellFormed(inside));
    ASSERT_TRUE(WellFormed(whole));
    const Pixels in = Of(inside), all = Of(whole), line = Of(EllipseOutline(b));
    Pixels both = in;
    both.insert(line.begin(), line.end());
    EXPECT_EQ(both, all);
    EXPECT_EQ(in.size() + line.size(), all.size()) << "the brush overlaps the pen";
    for (const auto& p : all) EXPECT_TRUE(b.Contains({p.second, p.first}));
  }
}

TEST(ShapesTest, RegionsLeaveOutTheRightColumnAndBottomRow) {
  // The elliptic region of a box is the filled ellipse one pixel smaller.
  for (const TRect& b : {TRect{2, 2, 18, 18}, TRect{2, 2, 19, 19}, TRect{0, 0, 40, 4}}) {
    EXPECT_EQ(Of(EllipseRegion(b)),
              Of(EllipseInterior({b.Left, b.Top, b.Right - 1, b.Bottom - 1}, true)));
  }
  EXPECT_EQ(Of(EllipseRegion({5, 2, 7, 4})), Picture({"", "", ".....#"}));
  EXPECT_TRUE(EllipseRegion({0, 0, 1, 1}).empty());
  EXPECT_EQ(Of(RoundRectRegion({0, 0, 4, 3}, 0, 0)), Picture({"###", "###"}));
}

TEST(ShapesTest, PolygonFillKeepsTopLeftEdgesOnly) {
  const TPoint square[] = {{2, 2}, {6, 2}, {6, 5}, {2, 5}};
  Pixels want;
  for (int y = 2; y < 5; ++y) {
    for (int x = 2; x < 6; ++x) want.insert({y, x});
  }
  EXPECT_EQ(Of(PolygonInterior(square, FillMode::Alternate)), want);

  // A five-pointed star: its centre is outside in alternate mode only.
  const TPoint star[] = {{20, 2}, {9, 35}, {37, 14}, {3, 14}, {31, 35}};
  const Pixels alt = Of(PolygonInterior(star, FillMode::Alternate));
  const Pixels wind = Of(PolygonInterior(star, FillMode::Winding));
  EXPECT_FALSE(alt.count({20, 20}));
  EXPECT_TRUE(wind.count({20, 20}));
  EXPECT_TRUE(std::includes(wind.begin(), wind.end(), alt.begin(), alt.end()));
  EXPECT_TRUE(WellFormed(PolygonInterior(star, FillMode::Winding)));

  // Degenerate polygons fill nothing; counts beyond the points are ignored.
  const TPoint line[] = {{2, 2}, {12, 2}, {28, 2}};
  EXPECT_TRUE(PolygonInterior(line, FillMode::Alternate).empty());
  const int counts[] = {4, 100};
  EXPECT_EQ(Of(PolyPolygonInterior(square, counts, FillMode::Alternate)), want);
}

// Small fills and large fills are scan converted by different loops. A
// shape filled alone (small) must come out the same when a tall sliver far
// below it pushes the same call onto the large-fill loop.
TEST(ShapesTest, SmallAndLargeFillsAgree) {
  const std::vector<std::vector<TPoint>> shapes = {
      {{20, 2}, {9, 35}, {37, 14}, {3, 14}, {31, 35}},              // self-crossing star
      {{-7, -9}, {5, -30}, {14, -3}, {2, 8}, {-3, -1}, {-12, 4}},   // negative columns
      {{0, 0}, {40, 1}, {3, 2}, {41, 3}, {2, 4}, {39, 5}, {1, 6}},  // many crossings a row
      {{5, 0}, {6, 0}, {6, 20}, {5, 20}},                           // one column wide
  };
  const TPoint sliver[] = {{0, 100}, {2, 100}, {1, 100100}};
  for (const auto& shape : shapes) {
    std::vector<TPoint> both(shape);
    both.insert(both.end(), std::begin(sliver), std::end(sliver));
    const int counts[] = {static_cast<int>(shape.size()), 3};
    for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
      const SpanList alone = PolygonInterior(shape, mode);
      const SpanList large = PolyPolygonInterior(both, counts, mode);
      ASSERT_TRUE(WellFormed(alone));
      ASSERT_TRUE(WellFormed(large));
      SpanList top;
      for (const Span& sp : large) {
        if (sp.y < 100) top.push_back(sp);
      }
      EXPECT_EQ(Of(top), Of(alone)) << "shape at " << shape[0].X << "," << shape[0].Y;
      EXPECT_EQ(top.size(), alone.size());
    }
  }
}

// Collects what a windowed scan hands on, batch by batch.
class Collect final : public SpanSink {
 public:
  void Take(std::span<const Span> spans) override {
    EXPECT_FALSE(spans.empty());
    all.insert(all.end(), spans.begin(), spans.end());
  }
  SpanList all;
};

// A scan cut to a window gives exactly the whole fill's spans cut to it:
// for windows that start far below an edge's top (where stepping must begin
// mid-edge), edges taller than the fixed-point stepping allows and just
// within it, crowded rows (several batches, spans merging across the
// window's edge), both scan loops, and windows holding all or nothing.
TEST(ShapesTest, WindowedFillsAreTheWholeFillCut) {
  std::vector<TPoint> comb;  // 600 teeth: rows of 600 spans, more than a batch
  for (int i = 0; i < 600; ++i) {
    comb.push_back({4 * i, 0});
    comb.push_back({4 * i + 2, 30});
  }
  comb.push_back({2400, 40});
  comb.push_back({0, 40});
  const std::vector<std::vector<TPoint>> shapes = {
      {{20, 2}, {9, 35}, {37, 14}, {3, 14}, {31, 35}},
      {{-7, -9}, {5, -30}, {14, -3}, {2, 8}, {-3, -1}, {-12, 4}},
      {{0, 0}, {37, 65536}, {-5, 65536}},                            // as tall as fixed steps go
      {{3, -1}, {-40000, 65537}, {11, 65536}, {50000, 65540}},       // taller
      {{-1000000, -70000}, {1000000, 70001}, {3, 100000}, {-9, 7}},  // far beyond every window
      comb,
  };
  const TRect windows[] = {{-3, -3, 12, 40},
                           {10, 60000, 30, 60050},
                           {-50, 65530, 60, 65541},
                           {-20, 5, 2000, 29},
                           {0, -5, 1 << 20, 1},
                           {5, 5, 5, 9},
                           {-(1 << 21), -(1 << 21), 1 << 21, 1 << 21}};
  for (const auto& shape : shapes) {
    for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
      const SpanList whole = PolygonInterior(shape, mode);
      for (const TRect& w : windows) {
        SpanList want;
        for (const Span& sp : whole) {
          const Span cut{sp.y, std::max(sp.x0, w.Left), std::min(sp.x1, w.Right)};
          if (sp.y >= w.Top && sp.y < w.Bottom && cut.x0 < cut.x1) want.push_back(cut);
        }
        Collect got;
        const int counts[] = {static_cast<int>(shape.size())};
        ScanPolyPolygon(shape, counts, mode, w, got);
        ASSERT_TRUE(WellFormed(got.all));
        EXPECT_EQ(got.all, want) << "shape at " << shape[0].X << "," << shape[0].Y << ", window "
                                 << w.Left << "," << w.Top << "," << w.Right << "," << w.Bottom;
      }
    }
  }
}

// Edges step in fixed point where that is exact; the rows of a tall,
// slanted parallelogram must start where exact arithmetic puts them, at
// ceil(y dx / dy), down to the last rows, where rounding errors would have
// gathered, for slopes whose crossings fall on or next to whole columns.
TEST(ShapesTest, TallEdgesStepExactly) {
  for (const int dy : {65535, 65536, 65537}) {
    for (const int dx :
         {1, -1, dy - 1, dy + 1, -(dy - 1), 3 * dy + 7, (1 << 20) - 4, -(1 << 20) + 1}) {
      const TPoint shape[] = {{0, 0}, {3, 0}, {3 + dx, dy}, {dx, dy}};
      const int counts[] = {4};
      Collect got;
      ScanPolyPolygon(shape, counts, FillMode::Alternate, {-(1 << 21), dy - 40, 1 << 21, dy + 5},
                      got);
      ASSERT_EQ(got.all.size(), 40u) << dx << "/" << dy;
      for (const Span& sp : got.all) {
        const std::int64_t n = std::int64_t{sp.y} * dx;
        const std::int64_t c = n / dy + (n % dy > 0 ? 1 : 0);  // ceil(y dx / dy)
        ASSERT_EQ(sp.x0, c) << dx << "/" << dy << " row " << sp.y;
        ASSERT_EQ(sp.x1, c + 3) << dx << "/" << dy << " row " << sp.y;
      }
    }
  }
}

TEST(ShapesTest, RoundRectsRangeFromRectangleToEllipse) {
  // Corners of zero or one pixel make a plain frame.
  Pixels frame;
  for (int x = 0; x < 6; ++x) frame.insert({0, x}), frame.insert({3, x});
  for (int y = 1; y < 3; ++y) frame.insert({y, 0}), frame.insert({y, 5});
  EXPECT_EQ(Of(RoundRectOutline({0, 0, 6, 4}, 0, 0)), frame);
  EXPECT_EQ(Of(RoundRectOutline({0, 0, 6, 4}, 1, 1)), frame);
  // A corner as large as the box is the ellipse.
  EXPECT_EQ(Of(RoundRectOutline({1, 1, 21, 13}, 40, 40)), Of(EllipseOutline({1, 1, 21, 13})));
  const PixelPath path = RoundRectOutline({2, 2, 24, 18}, 10, 10);
  EXPECT_EQ(Of(path).size(), path.size());
}

TEST(ShapesTest, ArcsArePartsOfTheOutline) {
  const TRect box{2, 2, 22, 22};
  const Pixels ring = Of(EllipseOutline(box));
  // Coinciding radials go all the way round but for the end pixel.
  const PixelPath full = ArcOutline(box, {30, 5}, {30, 5});
  EXPECT_EQ(full.size() + 1, ring.size());
  for (const TPoint& p : full) EXPECT_TRUE(ring.count({p.Y, p.X}));
  // The top half, right to left: nothing below the centre row.
  const PixelPath top = ArcOutline(box, {32, 12}, {-8, 12});
  ASSERT_FALSE(top.empty());
  for (const TPoint& p : top) {
    EXPECT_TRUE(ring.count({p.Y, p.X}));
    EXPECT_LT(p.Y, 12);
  }
  EXPECT_GT(top.front().X, top.back().X);  // anticlockwise
  // A pie closes through the centre, a chord straight across.
  const Pixels pie = Of(PieOutline(box, {32, 12}, {12, -8}));
  EXPECT_TRUE(pie.count({12, 12}));
  const PixelPath chord = ChordOutline(box, {32, 12}, {-8, 12});
  EXPECT_EQ(Of(chord).size(), chord.size());
  EXPECT_TRUE(WellFormed(PieInterior(box, {32, 12}, {12, -8})));
}

// Where an arc starts and ends on the outline list of a 5 x 5 box (centre
// (2, 2)): a radial on an axis meets the pixel on it in the upper half but
// passes it in the lower half; an axis pixel is listed once per quarter; an
// end radial exactly to the right ends the arc on the repeated middle-row
// pixel, which is its last vertex and so not drawn again.
TEST(ShapesTest, RadialsOnTheAxesMeetTheOutlineList) {
  const TRect box{0, 0, 5, 5};
  struct Case {
    TPoint radial1, radial2;
    TPoint first, second;  // the first two vertices
    TPoint lastVertex, lastPainted;
  } cases[] = {
      {{2, -9}, {9, 2}, {2, 0}, {2, 0}, {4, 2}, {4, 3}},  // up to right
      {{2, 9}, {9, 2}, {3, 4}, {4, 3}, {4, 2}, {4, 3}},   // down to right
      {{-9, 2}, {2, 9}, {0, 2}, {0, 2}, {2, 4}, {1, 4}},  // left to down
      {{9, 2}, {2, -9}, {4, 2}, {4, 1}, {3, 0}, {4, 1}},  // right to up
      {{2, 2}, {2, -9}, {4, 2}, {4, 1}, {3, 0}, {4, 1}},  // the centre points right
  };
  for (const Case& c : cases) {
    const PixelPath v = ArcVertices(box, c.radial1, c.radial2);
    const PixelPath painted = ArcOutline(box, c.radial1, c.radial2);
    ASSERT_GE(v.size(), 2u);
    ASSERT_FALSE(painted.empty());
    const std::string at = std::to_string(c.radial1.X) + "," + std::to_string(c.radial1.Y) +
                           " to " + std::to_string(c.radial2.X) + "," + std::to_string(c.radial2.Y);
    EXPECT_EQ(v[0], c.first) << at;
    EXPECT_EQ(v[1], c.second) << at;
    EXPECT_EQ(v.back(), c.lastVertex) << at;
    EXPECT_EQ(painted.back(), c.lastPainted) << at;
  }
  // Equal radials give the whole list; an odd box lists its four axis
  // pixels twice.
  EXPECT_EQ(ArcVertices(box, {9, 0}, {9, 0}).size(), EllipseVertices(box).size());
  EXPECT_EQ(EllipseVertices(box).size(), Of(EllipseOutline(box)).size() + 4);
}

// Arcs, pies and chords move with their box, also into negative
// coordinates: the centre is the box centre rounded toward minus infinity,
// not toward zero.
TEST(ShapesTest, ArcsMoveWithTheirBoxIntoNegativeCoordinates) {
  const TRect boxes[] = {{1, 1, 8, 8}, {1, 2, 10, 7}, {3, 1, 9, 12}, {0, 0, 2, 2}, {5, 5, 6, 9}};
  const TPoint radials[][2] = {
      {{9, 1}, {1, 9}}, {{4, 0}, {4, 0}}, {{0, 4}, {7, 7}}, {{5, 5}, {2, 9}}};
  const int dx = -40, dy = -23;
  auto moved = [&](PixelPath p) {
    for (TPoint& q : p) q = {q.X + dx, q.Y + dy};
    return p;
  };
  for (const TRect& b : boxes) {
    const TRect m{b.Left + dx, b.Top + dy, b.Right + dx, b.Bottom + dy};
    for (const auto& r : radials) {
      const TPoint m0{r[0].X + dx, r[0].Y + dy}, m1{r[1].X + dx, r[1].Y + dy};
      EXPECT_EQ(PieVertices(m, m0, m1), moved(PieVertices(b, r[0], r[1])))
          << b.Left << "," << b.Top << "," << b.Right << "," << b.Bottom;
      Pixels chord;
      for (auto [y, x] : Of(ChordInterior(b, r[0], r[1]))) chord.insert({y + dy, x + dx});
      EXPECT_EQ(Of(ChordInterior(m, m0, m1)), chord);
    }
  }
  EXPECT_EQ(PieVertices({-5, -3, 0, 2}, {9, 0}, {0, -9}).back(), (TPoint{-3, -1}));
}

TEST(ShapesTest, WidePensAreRoundAndAsWideAsThePen) {
  // A zero-length stroke is the round dot of the pen's width.
  const TPoint two[] = {{10, 10}, {10, 10}};
  EXPECT_EQ(Of(WidePolyline(two, false, 2)),
            Picture({"", "", "", "", "", "", "", "", "", ".........##", ".........##"}));
  for (int w : {3, 4, 5, 7}) {
    const TPoint dot[] = {{10, 10}, {10, 10}};
    const int l = 10 - w / 2;
    EXPECT_EQ(Of(WidePolyline(dot, false, w)), Of(EllipseInterior({l, l, l + w, l + w}, true)))
        << w;
  }
  // A horizontal stroke covers `width` rows.
  const TPoint h[] = {{5, 10}, {30, 10}};
  const SpanList s = WidePolyline(h, false, 3);
  ASSERT_TRUE(WellFormed(s));
  EXPECT_EQ(s.front().y, 9);
  EXPECT_EQ(s.back().y, 11);
  // Inside-frame boxes keep the whole pen inside.
  EXPECT_EQ(InsideFrame({2, 2, 21, 21}, 5), (TRect{4, 4, 19, 19}));
  EXPECT_EQ(InsideFrame({21, 21, 2, 2}, 1), (TRect{2, 2, 21, 21}));
}

TEST(ShapesTest, OversizedInputIsRefused) {
  const int far = kMaxShapeCoord + 1;
  EXPECT_THROW(EllipseOutline({0, 0, far, 10}), EInvalidOperation);
  EXPECT_THROW(EllipseInterior({-far, 0, 0, 10}), EInvalidOperation);
  const TPoint pts[] = {{0, 0}, {far, 5}, {3, 9}};
  EXPECT_THROW(PolygonInterior(pts, FillMode::Winding), EInvalidOperation);
  EXPECT_THROW(WidePolyline(pts, true, 3), EInvalidOperation);
  EXPECT_THROW(ArcOutline({0, 0, 10, 10}, {far, 0}, {0, 0}), EInvalidOperation);
  // A pen so wide that its stroke would not fit in memory.
  const TPoint near[] = {{0, 0}, {5, 5}, {9, 0}};
  EXPECT_THROW(WidePolyline(near, true, 1 << 23), EOutOfResources);
}

}  // namespace
}  // namespace qk::gdi::shapes
