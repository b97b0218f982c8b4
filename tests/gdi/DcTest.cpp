// Device-context behaviour that the reference images do not pin down: the
// state stack, origins, clipping calls, pixel access at the edges, the
// named raster operations, stretching and hostile coordinates.
#include "quorvelkit/gdi/Dc.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gdi/LinePath.h"
#include "gdi/Shapes.h"

namespace qk::gdi {
namespace {

constexpr ColorRef kRed = 0x0000FF, kBlue = 0xFF0000;

int CountColour(const Surface& s, Pixel p) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) n += s.At(x, y) == p;
  }
  return n;
}

TEST(DcTest, SaveAndRestoreReturnToTheSavedState) {
  Surface s(8, 8);
  Dc dc(&s);
  dc.SelectPen({PenStyle::Dash, 1, kRed});
  const int first = dc.SaveDC();
  dc.SelectPen({PenStyle::Solid, 3, kBlue});
  dc.SetViewportOrg(2, 2);
  dc.IntersectClipRect(0, 0, 1, 1);
  EXPECT_EQ(dc.SaveDC(), first + 1);
  dc.SetROP2(R2_XORPEN);
  EXPECT_TRUE(dc.RestoreDC(-1));
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  EXPECT_EQ(dc.GetViewportOrg(), (TPoint{2, 2}));
  EXPECT_TRUE(dc.RestoreDC(first));
  EXPECT_EQ(dc.GetPen().Style, PenStyle::Dash);
  EXPECT_EQ(dc.GetViewportOrg(), (TPoint{0, 0}));
  EXPECT_EQ(dc.GetClipBox(), (TRect{0, 0, 8, 8}));
  EXPECT_FALSE(dc.RestoreDC(1));  // nothing saved any more
  EXPECT_FALSE(dc.RestoreDC(0));
  {
    DcSaver keep(dc);
    dc.SetBkColor(kRed);
    dc.SaveDC();  // left unbalanced inside the scope: the saver still unwinds it
  }
  EXPECT_EQ(dc.GetBkColor(), 0xFFFFFFu);
  EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST(DcTest, ViewportOriginMovesDrawingAndClipBox) {
  Surface s(10, 10);
  Dc dc(&s);
  dc.SetViewportOrg(3, 4);
  dc.FillRect({0, 0, 2, 2}, {BrushStyle::Solid, kRed, nullptr});
  EXPECT_EQ(s.At(3, 4), 0xFF0000u);
  EXPECT_EQ(s.At(4, 5), 0xFF0000u);
  EXPECT_EQ(CountColour(s, 0xFF0000), 4);
  EXPECT_EQ(dc.GetClipBox(), (TRect{-3, -4, 7, 6}));
  dc.IntersectClipRect(0, 0, 1, 1);  // logical, so device (3, 4)
  EXPECT_EQ(dc.GetClipBox(), (TRect{0, 0, 1, 1}));
  EXPECT_EQ(dc.SetPixel(1, 1, kBlue), CLR_INVALID);
  EXPECT_EQ(dc.SetPixel(0, 0, kBlue), kBlue);
  EXPECT_EQ(s.At(3, 4), 0x0000FFu);
}

TEST(DcTest, PixelsOutsideTheSurfaceAreInvalidAndUntouched) {
  Surface s(4, 3);
  Dc dc(&s);
  const Surface before = s;
  for (TPoint p : {TPoint{-1, 0}, TPoint{4, 0}, TPoint{0, -1}, TPoint{0, 3}, TPoint{1 << 30, 1}}) {
    EXPECT_EQ(dc.GetPixel(p.X, p.Y), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(p.X, p.Y, kRed), CLR_INVALID);
  }
  EXPECT_EQ(s, before);
  EXPECT_EQ(dc.SetPixel(3, 2, 0x02000000 | kRed), kRed);  // the palette flag is dropped
  EXPECT_EQ(dc.GetPixel(3, 2), kRed);
  Dc none;
  EXPECT_EQ(none.GetPixel(0, 0), CLR_INVALID);
  none.FillRect({0, 0, 5, 5}, {});  // no surface: nothing to do, no crash
}

TEST(DcTest, ClipRectanglesCombine) {
  Surface s(10, 1);
  Dc dc(&s);
  dc.IntersectClipRect(1, 0, 9, 1);
  dc.ExcludeClipRect(3, 0, 5, 1);
  dc.FillRect({0, 0, 10, 1}, {BrushStyle::Solid, 0, nullptr});
  std::string row;
  for (int x = 0; x < 10; ++x) row += s.At(x, 0) == 0 ? '#' : '.';
  EXPECT_EQ(row, ".##..####.");
  const Region r = Region::CreateRectRgn(0, 0, 2, 1);
  dc.SelectClipRgn(&r);
  EXPECT_EQ(dc.GetClipBox(), (TRect{0, 0, 2, 1}));
  dc.SelectClipRgn(nullptr);
  EXPECT_EQ(dc.GetClipBox(), (TRect{0, 0, 10, 1}));
}

// Each named operation on one pixel, against its definition: pattern P,
// source S and destination D are chosen so that every bit combination occurs.
TEST(DcTest, NamedRasterOperations) {
  const Pixel P = 0xF0F0F0 & 0xFFFFFF, S = 0xCCCCCC, D = 0xAAAAAA;
  struct Case {
    std::uint32_t rop;
    Pixel want;
  } cases[] = {
      {SRCCOPY, S},
      {SRCPAINT, S | D},
      {SRCAND, S & D},
      {SRCINVERT, S ^ D},
      {SRCERASE, S & ~D & kPixelMask},
      {NOTSRCCOPY, ~S & kPixelMask},
      {NOTSRCERASE, ~(S | D) & kPixelMask},
      {MERGECOPY, P & S},
      {MERGEPAINT, (~S | D) & kPixelMask},
      {PATCOPY, P},
      {PATPAINT, (P | ~S | D) & kPixelMask},
      {PATINVERT, P ^ D},
      {DSTINVERT, ~D & kPixelMask},
      {BLACKNESS, 0},
      {WHITENESS, kPixelMask},
      {0x00E20746,
       ((D ^ P) & S) ^ D},  // DSPDxax: source 1 takes the pattern, 0 keeps the destination
  };
  Surface src(1, 1, SurfaceKind::Color, S);
  Dc sdc(&src);
  for (const auto& c : cases) {
    Surface dst(1, 1, SurfaceKind::Color, D);
    Dc dc(&dst);
    dc.SelectBrush({BrushStyle::Solid, ColorRefFromPixel(P), nullptr});
    dc.BitBlt(0, 0, 1, 1, &sdc, 0, 0, c.rop);
    EXPECT_EQ(dst.At(0, 0), c.want) << std::hex << c.rop;
  }
}

// Plain copies take a direct path under a one-rectangle clip and the general
// one under a clip of several rectangles; both must match a pixel-by-pixel
// copy from a snapshot of the source, including moves within one surface in
// every direction (rows then overlap), rows wide enough to be contiguous,
// short rows, origins on both sides, and extreme arguments.
TEST(DcTest, PlainCopiesMatchAPixelByPixelCopy) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Case {
    bool sameSurface;
    int srcW, x, y, w, h, sx, sy;
    TPoint srcOrg;
  } cases[] = {
      {true, 0, 3, 2, 20, 15, 0, 0, {}},
      {true, 0, 0, 0, 20, 15, 3, 2, {}},
      {true, 0, 2, 0, 15, 24, 0, 3, {}},
      {true, 0, 0, 3, 24, 15, 2, 0, {}},
      {true, 0, 0, 1, 24, 23, 0, 0, {}},
      {true, 0, 0, 0, 24, 23, 0, 1, {}},  // whole rows
      {false, 24, 0, 0, 24, 20, 0, 0, {}},
      {false, 24, -4, -4, 30, 30, 0, 0, {}},
      {false, 9, 3, 4, 5, 7, 2, 1, {}},
      {false, 30, 1, 2, 4, 4, 20, 3, {}},
      {false, 70, -3, 0, 64, 5, 0, 0, {}},
      {false, 70, 0, 1, 65, 9, 5, 0, {-4, 2}},
      {false, 9, 20, 20, 9, 9, 0, 0, {}},
      {false, 24, kMax - 5, 0, 100, 5, 0, 0, {}},
      {false, 24, 2, 2, 100, 100, kMin, kMin, {}},
      {false, 24, kMin, kMin, kMax, kMax, kMin, kMin, {}},
  };
  auto pattern = [](int x, int y) {
    return static_cast<Pixel>(x * 0x010203 + y * 0x102030) & kPixelMask;
  };
  for (const bool severalRects : {false, true}) {
    for (const Case& c : cases) {
      Surface dst(24, 24);
      for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) dst.Set(x, y, pattern(x + 50, y));
      }
      Surface own(c.srcW, 12);
      for (int y = 0; y < own.Height(); ++y) {
        for (int x = 0; x < own.Width(); ++x) own.Set(x, y, pattern(x, y + 40));
      }
      Surface& src = c.sameSurface ? dst : own;
      const Surface before = src, old = dst;
      Dc dc(&dst), sdc(&src);
      Dc& from = c.sameSurface ? dc : sdc;
      dc.SetViewportOrg(1, -1);
      if (!c.sameSurface) sdc.SetViewportOrg(c.srcOrg.X, c.srcOrg.Y);
      if (severalRects) dc.ExcludeClipRect(-1, 1, 0, 2);  // device pixel (0, 0) only
      dc.BitBlt(c.x, c.y, c.w, c.h, &from, c.sx, c.sy, SRCCOPY);
      const TPoint so = c.sameSurface ? TPoint{1, -1} : c.srcOrg;
      for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
          // Device (x, y) is logical (x - 1, y + 1), source logical
          // (x - 1 - c.x + c.sx, ...), source device that plus its origin.
          const std::int64_t lx = std::int64_t{x} - 1 - c.x, ly = std::int64_t{y} + 1 - c.y;
          const std::int64_t qx = lx + c.sx + so.X, qy = ly + c.sy + so.Y;
          const bool inside = lx >= 0 && lx < c.w && ly >= 0 && ly < c.h && qx >= 0 &&
                              qx < before.Width() && qy >= 0 && qy < before.Height() &&
                              !(severalRects && x == 0 && y == 0);
          const Pixel want =
              inside ? before.At(static_cast<int>(qx), static_cast<int>(qy)) : old.At(x, y);
          ASSERT_EQ(dst.At(x, y), want)
              << "case " << (&c - cases) << (severalRects ? " clipped" : "") << " at " << x << ","
              << y;
        }
      }
    }
  }
}

// Solid lines under a one-rectangle clip are walked by their own loop; the
// pixels must be those of the line rule (LinePath) cut to the surface, for
// every slope and direction (ties included), lines leaving the surface, far
// ones, under copy and xor, and the same under a clip of several rectangles.
TEST(DcTest, SolidLinesFollowTheLineRule) {
  std::vector<std::pair<TPoint, TPoint>> lines;
  for (int k = -13; k <= 13; ++k) {
    for (const TPoint end :
         {TPoint{9 + k, -4}, TPoint{9 + k, 22}, TPoint{-4, 9 + k}, TPoint{22, 9 + k}}) {
      lines.push_back({{9, 9}, end});
      lines.push_back({end, {9, 9}});
    }
  }
  lines.push_back({{-(1 << 16), 3}, {1 << 16, 5}});
  lines.push_back({{5, -100000}, {8, 100000}});
  lines.push_back({{30, 2}, {-30, 17}});
  for (const int rop2 : {R2_COPYPEN, R2_XORPEN}) {
    for (const bool severalRects : {false, true}) {
      for (const auto& [a, b] : lines) {
        Surface s(19, 17);
        Dc dc(&s);
        dc.SetViewportOrg(-1, 2);
        dc.SetROP2(rop2);
        dc.SelectPen({PenStyle::Solid, 1, kRed});
        if (severalRects) dc.ExcludeClipRect(8, 5, 10, 6);  // device (7, 7) and (8, 7)
        dc.MoveTo(a.X, a.Y);
        dc.LineTo(b.X, b.Y);
        std::set<std::pair<int, int>> want;
        for (const TPoint p : LinePath({a.X - 1, a.Y + 2}, {b.X - 1, b.Y + 2})) {
          if (s.InBounds(p.X, p.Y) && !(severalRects && p.Y == 7 && (p.X == 7 || p.X == 8)))
            want.insert({p.X, p.Y});
        }
        const Pixel on = rop2 == R2_COPYPEN ? 0xFF0000 : (0xFFFFFF ^ 0xFF0000);
        std::set<std::pair<int, int>> got;
        for (int y = 0; y < s.Height(); ++y) {
          for (int x = 0; x < s.Width(); ++x) {
            if (s.At(x, y) == on) got.insert({x, y});
          }
        }
        EXPECT_EQ(CountColour(s, 0xFFFFFF) + static_cast<int>(got.size()), 19 * 17);
        EXPECT_EQ(got, want) << a.X << "," << a.Y << " to " << b.X << "," << b.Y << " rop " << rop2
                             << (severalRects ? " clipped" : "");
      }
    }
  }
}

// Polygons of many points cost what their edges and the visible rows
// cost (these took minutes and gigabytes once): 10,000 points along the
// sides of a square fill and outline it as its four corners do, and 600
// points spread far beyond a small surface paint, through an origin and a
// clip of several rectangles, exactly the whole fill's visible part.
TEST(DcTest, PolygonsOfManyPointsPaintTheirVisiblePart) {
  std::vector<TPoint> square;
  for (int i = 0; i < 2500; ++i) square.push_back({10 + i, 10});
  for (int i = 0; i < 2500; ++i) square.push_back({2510, 10 + i});
  for (int i = 0; i < 2500; ++i) square.push_back({2510 - i, 2510});
  for (int i = 0; i < 2500; ++i) square.push_back({10, 2510 - i});
  const TPoint corners[] = {{10, 10}, {2510, 10}, {2510, 2510}, {10, 2510}};
  for (const PenStyle pen : {PenStyle::Clear, PenStyle::Solid}) {
    Surface many(40, 30), four(40, 30);
    for (Surface* s : {&many, &four}) {
      Dc dc(s);
      dc.SetViewportOrg(-5, -2);
      dc.SelectPen({pen, 1, kBlue});
      dc.SelectBrush({BrushStyle::Solid, kRed, nullptr});
      dc.SetROP2(R2_XORPEN);
      if (s == &many)
        dc.Polygon(square);
      else
        dc.Polygon(corners);
    }
    EXPECT_TRUE(many == four);
    EXPECT_GT(CountColour(many, 0x00FFFF), 600);  // the brush, xor-ed over white
  }

  std::vector<TPoint> far;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % 8192) - 4096;
  };
  for (int i = 0; i < 600; ++i) far.push_back({next(), next()});
  // Without a pen, and with a solid one: its outline is the path of the
  // edges, each pixel of it xor-ed as often as the path visits it.
  PixelPath outline;
  for (std::size_t i = 0; i < far.size(); ++i)
    AppendLinePath(outline, far[i], far[(i + 1) % far.size()]);
  for (const PenStyle pen : {PenStyle::Clear, PenStyle::Solid}) {
    for (const PolyFillMode mode : {ALTERNATE, WINDING}) {
      Surface s(48, 40);
      Dc dc(&s);
      dc.SetViewportOrg(7, -3);
      dc.SetPolyFillMode(mode);
      dc.SetROP2(R2_XORPEN);
      dc.SelectPen({pen, 1, kBlue});
      dc.SelectBrush({BrushStyle::Solid, kRed, nullptr});
      dc.ExcludeClipRect(0, 10, 30, 12);
      dc.Polygon(far);
      Surface want(48, 40);
      auto put = [&want](int x, int y, Pixel p) {  // logical pixel (x, y)
        x += 7;
        y -= 3;
        const bool excluded = y >= 7 && y < 9 && x >= 7 && x < 37;
        if (want.InBounds(x, y) && !excluded) want.Set(x, y, want.At(x, y) ^ p);
      };
      for (const Span& sp : shapes::PolygonInterior(
               far, mode == WINDING ? shapes::FillMode::Winding : shapes::FillMode::Alternate)) {
        if (sp.y - 3 < 0 || sp.y - 3 >= 40) continue;
        for (int x = std::max(sp.x0, -7); x < std::min(sp.x1, 41); ++x) put(x, sp.y, 0xFF0000);
      }
      if (pen == PenStyle::Solid) {
        for (const TPoint p : outline) put(p.X, p.Y, 0x0000FF);
      }
      EXPECT_TRUE(s == want) << mode;
      EXPECT_GT(CountColour(s, 0x00FFFF), 0);  // the brush over white
      EXPECT_GT(CountColour(s, 0xFFFFFF), 0);
      if (pen == PenStyle::Solid) {
        EXPECT_GT(CountColour(s, 0xFFFF00) + CountColour(s, 0x00FF00), 0);  // the pen's xor
      }
    }
  }
}

TEST(DcTest, StretchBltTakesTheNearestPixelAndMirrors) {
  Surface src(4, 1);
  for (int x = 0; x < 4; ++x) src.Set(x, 0, static_cast<Pixel>(x + 1));
  Dc sdc(&src);
  struct Case {
    int w, sw;
    const char* want;
  } cases[] = {
      {8, 4, "11223344"},  // each source column twice
      {2, 4, "13"},        // every other column deleted
      {-4, 4, "4321"},     // a negative extent mirrors
      {4, -4, "4321"},
  };
  for (const auto& c : cases) {
    Surface dst(8, 1, SurfaceKind::Color, 0);
    Dc dc(&dst);
    dc.SetStretchBltMode(COLORONCOLOR);
    const int x = c.w < 0 ? -c.w : 0, sx = c.sw < 0 ? -c.sw : 0;
    dc.StretchBlt(x, 0, c.w, 1, &sdc, sx, 0, c.sw, 1, SRCCOPY);
    std::string got;
    for (int i = 0; i < 8 && dst.At(i, 0); ++i) got += static_cast<char>('0' + dst.At(i, 0));
    EXPECT_EQ(got, c.want) << c.w << " from " << c.sw;
  }
  // A source rectangle wholly off the source surface copies nothing (and
  // reads nothing outside it).
  for (const TPoint from : {TPoint{12, 0}, TPoint{-9, 0}, TPoint{0, 5}}) {
    Surface dst(8, 4, SurfaceKind::Color, 0x808080);
    Dc dc(&dst);
    dc.StretchBlt(2, 1, 6, 3, &sdc, from.X, from.Y, 4, 1, SRCCOPY);
    EXPECT_EQ(CountColour(dst, 0x808080), 32) << from.X << "," << from.Y;
  }
}

TEST(DcTest, ShrinkingModesCombineOrDeleteScans) {
  // Columns black, white, white, black shrunk to two pixels.
  Surface src(4, 1);
  src.Set(0, 0, 0);
  src.Set(3, 0, 0);
  Dc sdc(&src);
  struct Case {
    StretchMode mode;
    Pixel left, right;
  } cases[] = {
      {BLACKONWHITE, 0, 0},                // and: black wins
      {WHITEONBLACK, 0xFFFFFF, 0xFFFFFF},  // or: white wins
      {COLORONCOLOR, 0, 0xFFFFFF},         // the first scan of each pair is kept
  };
  for (const auto& c : cases) {
    Surface dst(2, 1, SurfaceKind::Color, 0x808080);
    Dc dc(&dst);
    dc.SetStretchBltMode(c.mode);
    dc.StretchBlt(0, 0, 2, 1, &sdc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), c.left) << c.mode;
    EXPECT_EQ(dst.At(1, 0), c.right) << c.mode;
  }
}

TEST(DcTest, MonochromePatternBrushUsesTextAndBackgroundColours) {
  auto pattern = std::make_shared<Surface>(2, 1, SurfaceKind::Mono);
  pattern->Set(0, 0, 0);  // a 0 bit
  Surface s(4, 1);
  Dc dc(&s);
  dc.SetTextColor(kRed);
  dc.SetBkColor(kBlue);
  dc.FillRect({0, 0, 4, 1}, {BrushStyle::Pattern, 0, pattern});
  EXPECT_EQ(s.At(0, 0), 0xFF0000u);
  EXPECT_EQ(s.At(1, 0), 0x0000FFu);
  EXPECT_EQ(s.At(2, 0), 0xFF0000u);
}

TEST(DcTest, FarCoordinatesCostOnlyWhatIsVisible) {
  Surface s(16, 16);
  Dc dc(&s);
  // Within range: a long diagonal is walked only where it crosses the surface.
  dc.MoveTo(-(1 << 26), -(1 << 26));
  dc.LineTo(1 << 26, 1 << 26);
  EXPECT_EQ(s.At(5, 5), 0u);
  EXPECT_EQ(s.At(6, 5), 0xFFFFFFu);
  // Beyond the line range nothing is drawn, and nothing overflows.
  dc.MoveTo(-2000000000, 3);
  dc.LineTo(2000000000, 3);
  EXPECT_EQ(s.At(8, 3), 0xFFFFFFu);
  dc.FillRect({-2000000000, -2000000000, 2000000000, 2000000000},
              {BrushStyle::Solid, kRed, nullptr});
  EXPECT_EQ(CountColour(s, 0xFF0000), 256);
  // Extreme arguments with an origin on top saturate instead of overflowing.
  dc.SetViewportOrg(5, 5);
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  EXPECT_EQ(dc.GetPixel(kMax, 0), CLR_INVALID);
  dc.InvertRect({kMax, kMax, kMin, kMin});  // swapped corners: everything
  dc.PatBlt(kMax, 0, kMax, 1, PATCOPY);
  dc.MoveTo(kMin, kMin);
  dc.LineTo(kMax, kMax);
  EXPECT_EQ(CountColour(s, 0x00FFFF), 256);
  dc.FrameRect({kMin, kMin, kMax, kMax}, {BrushStyle::Solid, kBlue, nullptr});  // edges off-surface
  dc.DrawFocusRect({kMin, kMin, kMax, kMax});
  dc.Rectangle(-(1 << 20), -(1 << 20), 1 << 20, 1 << 20);  // outline off-surface, brush white
  EXPECT_EQ(CountColour(s, 0xFFFFFF), 256);
  dc.InvertRect({-5, -5, 11, 11});  // the whole surface, origin (5, 5)
  EXPECT_EQ(CountColour(s, 0), 256);
  Surface tiny(2, 2, SurfaceKind::Color, 0x123456);
  Dc tdc(&tiny);
  dc.StretchBlt(-(1 << 30), -(1 << 30), kMax, kMax, &tdc, 0, 0, 2, 2, SRCCOPY);  // vast, clipped
  EXPECT_EQ(CountColour(s, 0x123456), 256);
}

}  // namespace
}  // namespace qk::gdi
