// Fonts and text output: face mapping, metrics, measurement, painting
// through the device state, DrawText layout and golden images of layouts.
//
// Golden images live in tests/golden/text/. To regenerate them after a
// deliberate change, run this test with QK_UPDATE_GOLDEN=1 in the
// environment and look at every rewritten PNG before committing it. A
// failing comparison writes NAME.actual.png and NAME.diff.png under
// <build>/golden-out/text/.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <thread>

#include "common/Golden.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/gdi/TextLayout.h"
#include "quorvelkit/rtl/CodePage.h"

// Bytes allocated and not yet freed, and the most there were, counted by
// this binary's operator new so that a test can bound what a call holds.
namespace {
std::atomic<std::size_t> gLive{0}, gPeak{0};
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n + sizeof(std::max_align_t));
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  const std::size_t live = gLive += n;
  for (std::size_t peak = gPeak; live > peak && !gPeak.compare_exchange_weak(peak, live);) {
  }
  return static_cast<char*>(p) + sizeof(std::max_align_t);
}
void operator delete(void* p) noexcept {
  if (!p) return;
  void* base = static_cast<char*>(p) - sizeof(std::max_align_t);
  gLive -= *static_cast<std::size_t*>(base);
  std::free(base);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace qk::gdi {
namespace {

// The most memory `fn` holds at once beyond what was live before it.
template <class Fn>
std::size_t PeakDuring(Fn fn) {
  const std::size_t before = gLive;
  gPeak = before;
  fn();
  return gPeak - before;
}

std::shared_ptr<const Font> Sans(int height = -11, int weight = FW_NORMAL) {
  LogFont lf;
  lf.FaceName = "Arial";
  lf.Height = height;
  lf.Weight = weight;
  return Font::Create(lf);
}

// Bounding box of the pixels that differ from `background`.
TRect Ink(const Surface& s, Pixel background = 0xFFFFFF) {
  TRect r{s.Width(), s.Height(), 0, 0};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.At(x, y) != background) {
        r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.IsEmpty() ? TRect{} : r;
}

void ExpectGolden(const Surface& actual, const std::string& name) {
  test::ExpectGolden(actual, "text/" + name);
}

TEST(Font, MapsClassicFacesAndFallsBack) {
  const struct {
    const char* face;
    const char* family;
  } cases[] = {
      {"MS Sans Serif", "Liberation Sans"},    {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"No Such Face 123", "Liberation Sans"}, {"", "Liberation Sans"},
  };
  for (const auto& c : cases) {
    LogFont lf;
    lf.FaceName = c.face;
    EXPECT_EQ(Font::Create(lf)->FamilyName(), c.family) << c.face;
  }
  LogFont lf;
  lf.FaceName = "Arial";
  EXPECT_EQ(Font::Create(lf), Font::Create(lf));  // realised once
}

TEST(Font, MeasuresFromSeveralThreadsAtOnce) {
  // Worker threads (the thread timer's, a renderer's) may measure and
  // render text while the main thread does: the glyph cache is shared.
  auto shared = Sans(-15);
  std::vector<std::thread> workers;
  std::vector<int> widths(4);
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&, t] {
      std::string text;
      for (char32_t c = 0x20 + t; c < 0x3A0; c += 3) AppendUtf8(text, c);
      for (int round = 0; round < 3; ++round) {
        widths[t] = shared->TextExtent(text).cx + Sans(-9 - t)->TextExtent(text).cx;
      }
    });
  }
  for (auto& w : workers) w.join();
  for (int w : widths) EXPECT_GT(w, 0);
}

TEST(Font, MetricsFollowTheHeightConvention) {
  EXPECT_EQ(PointsToHeight(8), -11);
  EXPECT_EQ(PointsToHeight(10), -13);
  EXPECT_EQ(HeightToPoints(-11), 8);
  EXPECT_GT(HeightToPoints(INT_MIN), 0);  // no overflow on extreme stored heights
  const TextMetric em = Sans(-20)->Metrics();
  EXPECT_EQ(em.Height, em.Ascent + em.Descent);
  EXPECT_EQ(em.InternalLeading, em.Height - 20);
  const TextMetric cell = Sans(20)->Metrics();
  EXPECT_NEAR(cell.Height, 20, 1);
  EXPECT_GT(cell.InternalLeading, 0);
  // Absurd heights are clamped, not honoured.
  EXPECT_LE(Sans(-1000000)->Metrics().Height, 2 * kMaxFontPixels);
  EXPECT_GE(Sans(-1)->Metrics().Height, 1);
}

TEST(Font, MeasuresText) {
  auto f = Sans(-13);
  EXPECT_EQ(f->TextExtent("").cx, 0);
  EXPECT_EQ(f->TextExtent("Hello").cy, f->Metrics().Height);
  EXPECT_EQ(f->TextExtent("ab").cx, f->CharWidth('a') + f->CharWidth('b'));
  EXPECT_GT(Sans(-13, FW_BOLD)->TextExtent("Hello").cx, f->TextExtent("Hello").cx);
  EXPECT_GT(f->TextExtent("WWW").cx, f->TextExtent("iii").cx);
  // Malformed UTF-8 measures as replacement characters, never reads past the end.
  EXPECT_GT(f->TextExtent("\xC3").cx, 0);
}

TEST(TextOut, PaintsInsideTheCellWithTheDeviceColours) {
  auto f = Sans(-16);
  const TSize ext = f->TextExtent("Hg");
  for (bool opaque : {false, true}) {
    Surface s(60, 40, SurfaceKind::Color, 0xFFFFFF);
    Dc dc(&s);
    dc.SetTextColor(0x0000FF);  // red as a COLORREF
    dc.SetBkColor(0x00FF00);
    dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
    TextOut(dc, *f, 10, 5, "Hg");
    SCOPED_TRACE(opaque);
    if (opaque) {
      EXPECT_EQ(Ink(s), (TRect{10, 5, 10 + ext.cx, 5 + ext.cy}));
    } else {
      const TRect ink = Ink(s);
      EXPECT_GE(ink.Left, 10);
      EXPECT_GE(ink.Top, 5);
      EXPECT_LE(ink.Right, 10 + ext.cx + 1);
      EXPECT_LE(ink.Bottom, 5 + ext.cy);
    }
    int red = 0, other = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        const Pixel p = s.At(x, y);
        red += p == 0xFF0000;
        other += p != 0xFF0000 && p != 0xFFFFFF && p != 0x00FF00;
      }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0) << "one-bit glyphs leave no blended pixels";
  }
}

TEST(TextOut, AntialiasedGlyphsBlendWithTheBackground) {
  LogFont lf;
  lf.FaceName = "Arial";
  lf.Height = -16;
  lf.Antialias = true;
  Surface s(60, 30, SurfaceKind::Color, 0xFFFFFF);
  Dc dc(&s);
  dc.SetBkMode(TRANSPARENT);
  TextOut(dc, *Font::Create(lf), 2, 2, "Oval");
  int black = 0, grey = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const Pixel p = s.At(x, y);
      black += p == 0;
      grey += p != 0 && p != 0xFFFFFF;
      const unsigned r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      EXPECT_TRUE(r == g && g == b) << "blends stay on the black-white axis";
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(grey, 0);
}

TEST(TextOut, HonoursClipAndViewportOrigin) {
  auto f = Sans(-16);
  Surface s(80, 40);
  Dc dc(&s);
  dc.SetBkMode(TRANSPARENT);
  dc.SetViewportOrg(20, 10);
  dc.IntersectClipRect(0, 0, 8, 100);  // logical
  TextOut(dc, *f, 0, 0, "MMMM");
  const TRect ink = Ink(s);
  EXPECT_GE(ink.Left, 20);
  EXPECT_LE(ink.Right, 28);
  EXPECT_GE(ink.Top, 10);
}

TEST(TextOut, EscapementTurnsTheLine) {
  LogFont lf;
  lf.FaceName = "Arial";
  lf.Height = -16;
  lf.Escapement = 900;
  auto up = Font::Create(lf);
  EXPECT_EQ(up->TextExtent("Rotated").cx, Sans(-16)->TextExtent("Rotated").cx);
  Surface s(60, 100);
  Dc dc(&s);
  dc.SetBkMode(TRANSPARENT);
  TextOut(dc, *up, 10, 90, "Rotated");
  const TRect ink = Ink(s);
  EXPECT_GT(ink.Height(), 2 * ink.Width());
  EXPECT_LE(ink.Bottom, 91);  // runs upwards from the origin
  EXPECT_GE(ink.Left, 10);    // the cell lies to the right of the origin at 90 degrees
}

TEST(DrawText, MeasuresWithCalcRect) {
  auto f = Sans(-13);
  Surface s(1, 1);
  Dc dc(&s);
  const int lineH = f->Metrics().Height;
  const struct {
    const char* text;
    unsigned flags;
    int width;
    int lines;
  } cases[] = {
      {"one two three four", DT_WORDBREAK, 60, 0},
      {"one two three four", 0, 60, 1},
      {"a\nb\r\nc\rd", 0, 100, 4},
      {"a\nb", DT_SINGLELINE, 100, 1},
      {"unbreakablelongword", DT_WORDBREAK, 10, 1},
      {"", 0, 100, 1},
  };
  for (const auto& c : cases) {
    TRect r{0, 0, c.width, 0};
    const int h = DrawText(dc, *f, c.text, r, c.flags | DT_CALCRECT);
    SCOPED_TRACE(c.text);
    if (c.lines) {
      EXPECT_EQ(h, c.lines * lineH);
    }
    EXPECT_EQ(r.Bottom, h);
    if (c.flags & DT_WORDBREAK && c.lines == 0) {
      EXPECT_GT(h, lineH);
      EXPECT_LE(r.Right, c.width);
    }
  }
  // Prefixes: "&File" measures as "File", "&&" as "&", unless DT_NOPREFIX.
  auto width = [&](const char* t, unsigned flags) {
    TRect r{0, 0, 500, 0};
    DrawText(dc, *f, t, r, flags | DT_CALCRECT | DT_SINGLELINE);
    return r.Right;
  };
  EXPECT_EQ(width("&File", 0), f->TextExtent("File").cx);
  EXPECT_EQ(width("A&&B", 0), f->TextExtent("A&B").cx);
  EXPECT_EQ(width("&File", DT_NOPREFIX), f->TextExtent("&File").cx);
}

TEST(DrawText, LongTextsKeepTheirHeightInRange) {
  auto f = Sans(-13);
  Surface s(40, 40);
  Dc dc(&s);
  const std::string many(100000, '\n');
  TRect r{0, 0, 40, 0};
  EXPECT_EQ(DrawText(dc, *f, many, r, DT_CALCRECT), 100001 * f->Metrics().Height);
  TRect draw{0, 0, 40, 40};
  EXPECT_EQ(DrawText(dc, *f, many + "end", draw, DT_NOCLIP), 100001 * f->Metrics().Height);
}

TEST(DrawText, LongCaptionsCostWhatShows) {
  // One line of 256 Ki characters, and the same broken into words:
  // measured, drawn and written out, each holds a few pages, not memory
  // per character (the glyphs outside the clip are stepped over).
  auto f = Sans(-13);
  Surface s(300, 100);
  Dc dc(&s);
  std::string line(1 << 18, 'a'), words = line;
  for (std::size_t i = 7; i < words.size(); i += 8) words[i] = ' ';
  const struct {
    const std::string& text;
    unsigned flags;
  } cases[] = {{line, DT_EXPANDTABS}, {words, DT_EXPANDTABS | DT_WORDBREAK}, {line, DT_CENTER}};
  constexpr std::size_t kBound = 1 << 20;
  for (const auto& c : cases) {
    TRect calc{0, 0, 300, 0}, draw{8, 8, 290, 90};
    DrawText(dc, *f, c.text, draw, c.flags);  // warms the glyph cache
    EXPECT_LT(PeakDuring([&] { DrawText(dc, *f, c.text, calc, c.flags | DT_CALCRECT); }), kBound);
    EXPECT_LT(PeakDuring([&] { DrawText(dc, *f, c.text, draw, c.flags); }), kBound);
  }
  EXPECT_LT(PeakDuring([&] { TextOut(dc, *f, -1000, 0, line); }), kBound);
  EXPECT_LT(PeakDuring([&] { GetTabbedTextExtent(*f, line, {}); }), kBound);
}

TEST(TextOut, GlyphsPartlyOutsideTheClipPaintAsIfItWereNot) {
  // The same text at the same place on a small surface and on a large
  // one: the small one shows exactly the corresponding part.
  for (int escapement : {0, 300, 900, 2700}) {
    SCOPED_TRACE(escapement);
    LogFont lf;
    lf.FaceName = "Arial";
    lf.Height = -16;
    lf.Escapement = escapement;
    lf.Underline = true;
    auto f = Font::Create(lf);
    const std::string text = "Quite &a long line, clipped at both ends";
    Surface big(400, 400), small(60, 50);
    Dc bigDc(&big), smallDc(&small);
    TRect bigR{210, 220, 900, 900}, smallR{10, 20, 700, 700};
    DrawText(bigDc, *f, text, bigR, DT_NOCLIP);
    DrawText(smallDc, *f, text, smallR, DT_NOCLIP);
    bool same = true;
    for (int y = 0; y < small.Height(); ++y)
      for (int x = 0; x < small.Width(); ++x)
        same = same && small.At(x, y) == big.At(x + 200, y + 200);
    EXPECT_TRUE(same);
    EXPECT_NE(Ink(small), TRect{}) << "the cut-out shows some text";
  }
}

TEST(DrawText, ExtremePositionsAndRectanglesDoNotOverflow) {
  // Positions and widths are worked out in 64 bits (the sanitizer build
  // reports any overflow); nothing lands on the small surface.
  auto f = Sans(-13);
  LogFont turned;
  turned.Escapement = 450;
  auto g = Font::Create(turned);
  Surface s(20, 20);
  Dc dc(&s);
  for (const Font* font : {f.get(), g.get()}) {
    TextOut(dc, *font, INT_MAX - 5, INT_MIN + 5, "MMMM");
    TextOut(dc, *font, INT_MIN + 5, INT_MAX - 5, "MMMM");
    TRect wide{-2000000000, 100, 2000000000, 120};
    DrawText(dc, *font, "Mid", wide, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    TRect far{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX};
    DrawText(dc, *font, "Far", far, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
  }
  EXPECT_EQ(Ink(s), TRect{});
}

TEST(DrawText, AlignsAndReturnsTheOffset) {
  auto f = Sans(-13);
  const int w = f->TextExtent("Mid").cx, lineH = f->Metrics().Height;
  const struct {
    unsigned flags;
    int left;
    int top;
  } cases[] = {
      {DT_LEFT | DT_TOP, 0, 0},
      {DT_CENTER, (100 - w) / 2, 0},
      {DT_RIGHT, 100 - w, 0},
      {DT_SINGLELINE | DT_VCENTER, 0, (50 - lineH) / 2},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 100 - w, 50 - lineH},
  };
  for (const auto& c : cases) {
    Surface s(100, 50);
    Dc dc(&s);
    dc.SetBkColor(0x000000);  // opaque cells show exactly where each line went
    TRect r{0, 0, 100, 50};
    const int h = DrawText(dc, *f, "Mid", r, c.flags);
    EXPECT_EQ(Ink(s), (TRect{c.left, c.top, c.left + w, c.top + lineH})) << c.flags;
    EXPECT_EQ(h, (c.flags & (DT_VCENTER | DT_BOTTOM)) ? c.top + lineH : lineH);
  }
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
  auto f = Sans(-13);
  for (bool noclip : {false, true}) {
    Surface s(100, 30);
    Dc dc(&s);
    dc.SetBkMode(TRANSPARENT);
    TRect r{10, 0, 20, 30};
    DrawText(dc, *f, "Wide text here", r, DT_SINGLELINE | (noclip ? unsigned{DT_NOCLIP} : 0u));
    EXPECT_EQ(Ink(s).Right > 20, noclip);
  }
}

TEST(TabbedText, ExpandsTabStops) {
  auto f = Sans(-13);
  const int ave = f->Metrics().AveCharWidth, b = f->CharWidth('b');
  const int one[] = {50};
  const int several[] = {30, 45};
  EXPECT_EQ(GetTabbedTextExtent(*f, "\tb", {}).cx, 8 * ave + b);
  EXPECT_EQ(GetTabbedTextExtent(*f, "\tb", one).cx, 50 + b);
  EXPECT_EQ(GetTabbedTextExtent(*f, "\t\tb", one).cx, 100 + b);
  EXPECT_EQ(GetTabbedTextExtent(*f, "\t\tb", several).cx, 45 + b);
  EXPECT_EQ(GetTabbedTextExtent(*f, "\t\t\tb", several).cx, 45 + 8 * ave + b);
  // The origin shifts the stops.
  Surface s(200, 20);
  Dc dc(&s);
  EXPECT_EQ(TabbedTextOut(dc, *f, 20, 0, "\tb", one, 0).cx, 30 + b);
}

// --- golden layouts -------------------------------------------------------

TEST(TextGolden, WordBreaksAndAlignment) {
  auto f = Sans(-13);
  Surface s(240, 150);
  Dc dc(&s);
  dc.SetBkMode(TRANSPARENT);
  const char* text = "The quick brown fox jumps over the lazy dog near the riverbank.";
  const unsigned aligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int i = 0; i < 3; ++i) {
    TRect r{4 + 80 * i, 4, 76 + 80 * i, 146};
    DrawText(dc, *f, text, r, DT_WORDBREAK | aligns[i]);
  }
  ExpectGolden(s, "wordbreak_align");
}

TEST(TextGolden, TabsPrefixAndStyles) {
  Surface s(240, 120);
  Dc dc(&s);
  dc.SetBkMode(TRANSPARENT);
  auto f = Sans(-13);
  TRect r{4, 4, 236, 60};
  DrawText(dc, *f, "Name\tSize\tDate\nfile.txt\t12\t1997\n&Open && E&xit", r, DT_EXPANDTABS);
  const int stops[] = {70, 140};
  TabbedTextOut(dc, *f, 4, 60, "Col A\tCol B\tCol C", stops, 4);
  const struct {
    int weight;
    bool italic, underline, strike;
  } styles[] = {{FW_BOLD, false, false, false},
                {FW_NORMAL, true, false, false},
                {FW_NORMAL, false, true, false},
                {FW_NORMAL, false, false, true}};
  int x = 4;
  for (const auto& st : styles) {
    LogFont lf;
    lf.FaceName = "Times New Roman";
    lf.Height = -15;
    lf.Weight = st.weight, lf.Italic = st.italic, lf.Underline = st.underline,
    lf.StrikeOut = st.strike;
    auto sf = Font::Create(lf);
    TextOut(dc, *sf, x, 85, "Style");
    x += sf->TextExtent("Style").cx + 12;
  }
  ExpectGolden(s, "tabs_prefix_styles");
}

// The classic UI size: "MS Sans Serif" 8 point is 11 pixels. Hinting must
// not close the gap the face leaves after a one-stem glyph ("PI+(" must
// not read "PH("), and bold must have wider stems than regular.
// small_ui_8pt_before.png beside the golden shows the earlier rendering.
TEST(TextGolden, SmallUiTextKeepsItsGapsAndItsBold) {
  LogFont lf;
  lf.Height = -11;
  auto regular = Font::Create(lf);
  lf.Weight = FW_BOLD;
  auto bold = Font::Create(lf);
  for (const auto& f : {regular, bold}) {
    const GlyphBitmap& i = f->Glyph('I');
    EXPECT_GT(f->CharWidth('I'), i.left + i.width) << f->Description().Weight;
  }
  EXPECT_EQ(regular->Glyph('l').width, 1);
  EXPECT_GE(bold->Glyph('l').width, 2);
  Surface s(200, 36);
  Dc dc(&s);
  dc.SetBkMode(TRANSPARENT);
  const char* line = "PI+(1) Illegal |li| Bold";
  TextOut(dc, *regular, 4, 3, line);
  TextOut(dc, *bold, 4, 19, line);
  ExpectGolden(s, "small_ui_8pt");
}

TEST(TextGolden, RotatedText) {
  Surface s(200, 200);
  Dc dc(&s);
  dc.SetBkMode(TRANSPARENT);
  for (int angle = 0; angle < 3600; angle += 450) {
    LogFont lf;
    lf.FaceName = "Arial";
    lf.Height = -14;
    lf.Escapement = angle;
    TextOut(dc, *Font::Create(lf), 100, 100, "  Angle");
  }
  LogFont lf;
  lf.FaceName = "Courier New";
  lf.Height = -12;
  lf.Escapement = 300;
  lf.Underline = true;
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(0xE0E0E0);
  TextOut(dc, *Font::Create(lf), 10, 190, "30 degrees");
  ExpectGolden(s, "rotated");
}

}  // namespace
}  // namespace qk::gdi
