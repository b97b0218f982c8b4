// Text output on a device context.
//   1. geometry helpers: rotated bars and cells as spans
//   2. glyph runs: laying out characters with tab stops, painting them
//   3. TextOut, ExtTextOut, TabbedTextOut, GetTabbedTextExtent
//   4. DrawText: prefixes, line and word breaks, alignment
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "quorvelkit/gdi/TextLayout.h"
#include "quorvelkit/rtl/CodePage.h"

namespace qk::gdi {

namespace {

// --- 1. geometry ------------------------------------------------------------

struct Frame {
  double cosA = 1, sinA = 0;
  explicit Frame(const Font& f) {
    const int e = f.Description().Escapement % 3600;
    if (e != 0) {
      const double a = e * std::numbers::pi / 1800.0;
      cosA = std::cos(a), sinA = std::sin(a);
    }
  }
  bool Upright() const { return sinA == 0 && cosA == 1; }
};

// Positions along a line of any length stay far inside 64 bits, and are
// compared with the clip before they are narrowed to int.
constexpr double kFar = 1e15;
std::int64_t Round64(double v) {
  return std::llround(std::clamp(v, -kFar, kFar));
}
int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN / 2, INT_MAX / 2));
}

// Pixels whose centres lie in the rectangle that starts at corner (ox, oy)
// and runs `len` along the baseline direction and `thick` across it
// (downwards on an upright line).
SpanList BarSpans(double ox, double oy, const Frame& fr, double len, double thick,
                  const TRect& clip) {
  SpanList out;
  if (len <= 0 || thick <= 0) return out;
  if (fr.Upright()) {
    const std::int64_t x0 = Round64(ox), y0 = Round64(oy);
    const std::int64_t x1 =
        std::min<std::int64_t>(x0 + static_cast<std::int64_t>(std::min(len, kFar)), clip.Right);
    const std::int64_t xa = std::max<std::int64_t>(x0, clip.Left);
    if (xa >= x1) return out;
    const std::int64_t yEnd =
        std::min<std::int64_t>(y0 + static_cast<std::int64_t>(std::min(thick, kFar)), clip.Bottom);
    for (std::int64_t y = std::max<std::int64_t>(y0, clip.Top); y < yEnd; ++y) {
      out.push_back({static_cast<int>(y), static_cast<int>(xa), static_cast<int>(x1)});
    }
    return out;
  }
  const double ux = fr.cosA, uy = -fr.sinA, vx = fr.sinA, vy = fr.cosA;
  const double xs[4] = {ox, ox + len * ux, ox + thick * vx, ox + len * ux + thick * vx};
  const double ys[4] = {oy, oy + len * uy, oy + thick * vy, oy + len * uy + thick * vy};
  // Only the part inside the clip box can show.
  const int left =
      std::max<int>(clip.Left, ClampToInt(Round64(std::floor(*std::min_element(xs, xs + 4)))));
  const int right =
      std::min<int>(clip.Right - 1, ClampToInt(Round64(std::ceil(*std::max_element(xs, xs + 4)))));
  const int top =
      std::max<int>(clip.Top, ClampToInt(Round64(std::floor(*std::min_element(ys, ys + 4)))));
  const int bottom =
      std::min<int>(clip.Bottom - 1, ClampToInt(Round64(std::ceil(*std::max_element(ys, ys + 4)))));
  for (int y = top; y <= bottom; ++y) {
    int start = 0;
    bool in = false;
    for (int x = left; x <= right + 1; ++x) {
      const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
      const double a = dx * ux + dy * uy, b = dx * vx + dy * vy;
      const bool inside =
          x <= right && a >= -1e-9 && a < len - 1e-9 && b >= -1e-9 && b < thick - 1e-9;
      if (inside && !in) start = x;
      if (!inside && in) out.push_back({y, start, x});
      in = inside;
    }
  }
  return out;
}

// --- 2. glyph runs ----------------------------------------------------------

// A character as the painters take it: the code point and whether an
// accelerator prefix underlines it.
struct Ch {
  char32_t c;
  bool underline;
};

// Reads UTF-8 text one character at a time, straight from the caller's
// string: no copy of the text is made, however long it is. With
// `prefixes`, an '&' underlines the next character, "&&" shows one '&'
// and a trailing '&' shows nothing. Positions are byte offsets at which a
// character (with its prefix) starts.
class CharReader {
 public:
  CharReader(std::string_view text, bool prefixes) : m_text(text), m_prefixes(prefixes) {}
  // Reads the character at `pos` and moves `pos` past it; false at the end.
  bool Read(std::size_t& pos, Ch& ch) const {
    if (pos >= m_text.size()) return false;
    char32_t c = DecodeUtf8(m_text, pos);
    bool underline = false;
    if (m_prefixes && c == U'&') {
      if (pos >= m_text.size()) return false;
      c = DecodeUtf8(m_text, pos);
      underline = c != U'&';
    }
    ch = {c, underline};
    return true;
  }
  // Calls fn(Ch) for each character from `from` up to `to`, leaving out
  // line breaks.
  template <class Fn>
  void Each(std::size_t from, std::size_t to, Fn&& fn) const {
    Ch ch{};
    for (std::size_t k = from; k < to && Read(k, ch);) {
      if (ch.c != U'\n' && ch.c != U'\r') fn(ch);
    }
  }

 private:
  std::string_view m_text;
  bool m_prefixes;
};

struct Tabs {
  bool expand = false;
  std::span<const int> stops;
  int defaultStep = 64;  // pixels
  int origin = 0;        // run start minus the tab origin, pixels

  // Next stop after `pos` (pixels from the run's start). Worked in 64 bits
  // and kept within +-2^24 pixels, so that no tab array can overflow it.
  int Next(int pos) const {
    const std::int64_t rel = std::int64_t{pos} + origin;
    std::int64_t stop;
    if (stops.size() == 1 && stops[0] > 0) {
      const std::int64_t step = stops[0];
      const std::int64_t floorDiv = rel / step - ((rel % step != 0 && rel < 0) ? 1 : 0);
      stop = (floorDiv + 1) * step;
    } else {
      auto it = std::find_if(stops.begin(), stops.end(), [&](int s) { return s > rel; });
      if (stops.size() > 1 && it != stops.end()) {
        stop = *it;
      } else {
        const std::int64_t base = stops.size() > 1 ? std::max(0, stops.back()) : 0;
        stop = base + (std::max<std::int64_t>(0, rel - base) / defaultStep + 1) * defaultStep;
      }
    }
    constexpr std::int64_t kLimit = std::int64_t{1} << 24;
    return static_cast<int>(std::clamp<std::int64_t>(stop - origin, -kLimit, kLimit));
  }
};

// Places characters one after another along a line (26.6 fixed point);
// tabs jump to the next stop, or advance as a space when not expanded.
// Nothing is stored per character, so a line costs the same memory at any
// length.
class Pen {
 public:
  Pen(const Font& f, const Tabs& tabs) : m_font(f), m_tabs(tabs) {}
  // The pen after character c, starting from `pen`.
  std::int64_t Step(std::int64_t pen, char32_t c) const {
    if (c == U'\t' && m_tabs.expand)
      return std::int64_t{m_tabs.Next(static_cast<int>((pen + 63) >> 6))} << 6;
    return pen + m_font.Glyph(c == U'\t' ? U' ' : c).advance;
  }
  // Width in pixels of the characters that `each` produces.
  template <class Each>
  int Width(const Each& each) const {
    std::int64_t pen = 0;
    each([&](const Ch& ch) { pen = Step(pen, ch.c); });
    return ClampToInt((pen + 32) >> 6);
  }
  const Tabs& GetTabs() const { return m_tabs; }

 private:
  const Font& m_font;
  const Tabs& m_tabs;
};

// Hands spans to the context in batches, so that a long line keeps only a
// batch in memory; every span has the one text colour, so painting a batch
// early changes nothing.
class SpanBatch {
 public:
  SpanBatch(Dc& dc, ColorRef color) : m_dc(dc), m_color(color) { m_spans.reserve(kSize); }
  ~SpanBatch() { Flush(); }
  SpanBatch(const SpanBatch&) = delete;
  SpanBatch& operator=(const SpanBatch&) = delete;
  void Add(const Span& s) {
    m_spans.push_back(s);
    if (m_spans.size() >= kSize) Flush();
  }
  void Flush() {
    if (!m_spans.empty()) m_dc.FillSpansColor(m_spans, m_color);
    m_spans.clear();
  }

 private:
  static constexpr std::size_t kSize = 4096;
  Dc& m_dc;
  ColorRef m_color;
  SpanList m_spans;
};

// Paints the characters that `each` produces as one line of `width`
// pixels with its cell top-left at (x, y). Glyphs that lie wholly outside
// the clip box are stepped over without being drawn, so the cost beyond
// laying out is that of the visible part.
template <class Each>
void PaintLine(Dc& dc, const Font& font, const Pen& pen, int x, int y, int width,
               const Each& each) {
  const Frame fr(font);
  const TextMetric& tm = font.Metrics();
  const LogFont& lf = font.Description();
  const TRect clip = dc.GetClipBox();
  if (dc.GetBkMode() == OPAQUE)
    dc.FillSpansColor(BarSpans(x, y, fr, width, tm.Height, clip), dc.GetBkColor());

  const double bx = x + tm.Ascent * fr.sinA, by = y + tm.Ascent * fr.cosA;  // baseline start
  const ColorRef color = dc.GetTextColor();
  const bool upright = fr.Upright();
  const bool expandTabs = pen.GetTabs().expand;
  // Bars: (position below the baseline, thickness, from, to) in pixels;
  // painted last, over the glyphs, and only their visible part is kept.
  SpanList bars;
  auto bar = [&](int below, int thick, double from, double to) {
    const double ox = bx + from * fr.cosA + below * fr.sinA;
    const double oy = by - from * fr.sinA + below * fr.cosA;
    const SpanList b = BarSpans(ox, oy, fr, to - from, thick, clip);
    bars.insert(bars.end(), b.begin(), b.end());
  };
  {
    SpanBatch glyphs(dc, color);
    std::int64_t at = 0;
    each([&](const Ch& ch) {
      const std::int64_t off = at;
      at = pen.Step(at, ch.c);
      if (ch.c == U'\t' && expandTabs) return;
      const GlyphBitmap& g = font.Glyph(ch.c == U'\t' ? U' ' : ch.c);
      if (ch.underline) {
        bar(font.UnderlinePosition(), font.UnderlineThickness(), std::round(off / 64.0),
            std::round((off + g.advance) / 64.0));
      }
      if (g.bits.empty()) return;
      std::int64_t gx, gy;
      if (upright) {
        gx = x + ((off + 32) >> 6) + g.left;
        gy = std::int64_t{y} + tm.Ascent - g.top;
      } else {
        const double d = off / 64.0;
        gx = Round64(bx + d * fr.cosA) + g.left;
        gy = Round64(by - d * fr.sinA) - g.top;
      }
      if (gx + g.width <= clip.Left || gx >= clip.Right || gy + g.rows <= clip.Top ||
          gy >= clip.Bottom) {
        return;
      }
      const int px = static_cast<int>(gx), py = static_cast<int>(gy);
      if (lf.Antialias) {
        // Coverage blends with what is already there, pixel by pixel.
        const Pixel fg = PixelFromColorRef(color);
        for (int r = 0; r < g.rows; ++r) {
          for (int c = 0; c < g.width; ++c) {
            const unsigned a = g.bits[std::size_t(r) * g.width + c];
            if (a == 0) continue;
            const ColorRef under = dc.GetPixel(px + c, py + r);
            if (under == CLR_INVALID) continue;
            const Pixel bg = PixelFromColorRef(under);
            Pixel out = 0;
            for (int s = 0; s <= 16; s += 8) {
              const unsigned f = (fg >> s) & 0xFF, b = (bg >> s) & 0xFF;
              out |= Pixel((f * a + b * (255 - a) + 127) / 255) << s;
            }
            dc.SetPixel(px + c, py + r, ColorRefFromPixel(out));
          }
        }
        return;
      }
      for (const GlyphBitmap::Run& gr : g.runs) glyphs.Add({py + gr.y, px + gr.x0, px + gr.x1});
    });
  }
  if (lf.Underline) bar(font.UnderlinePosition(), font.UnderlineThickness(), 0, width);
  if (lf.StrikeOut) bar(font.StrikeOutPosition(), font.StrikeOutThickness(), 0, width);
  dc.FillSpansColor(bars, color);
}

}  // namespace

// --- 3. single lines --------------------------------------------------------

void ExtTextOut(Dc& dc, const Font& font, int x, int y, unsigned options, const TRect* rect,
                std::string_view text) {
  const int saved = (rect && (options & ETO_CLIPPED)) ? dc.SaveDC() : 0;
  if (saved) dc.IntersectClipRect(rect->Left, rect->Top, rect->Right, rect->Bottom);
  if (rect && (options & ETO_OPAQUE)) {
    // Only the rows that can show are filled.
    const TRect fillBox = IntersectRect(*rect, dc.GetClipBox());
    SpanList fill;
    for (int yy = fillBox.Top; yy < fillBox.Bottom; ++yy)
      fill.push_back({yy, fillBox.Left, fillBox.Right});
    dc.FillSpansColor(fill, dc.GetBkColor());
  }
  const Tabs tabs;
  const Pen pen(font, tabs);
  const CharReader chars(text, false);
  auto each = [&](auto&& fn) { chars.Each(0, text.size(), fn); };
  PaintLine(dc, font, pen, x, y, pen.Width(each), each);
  if (saved) dc.RestoreDC(saved);
}

void TextOut(Dc& dc, const Font& font, int x, int y, std::string_view text) {
  ExtTextOut(dc, font, x, y, 0, nullptr, text);
}

namespace {

Tabs MakeTabs(const Font& font, std::span<const int> stops, int origin) {
  Tabs t;
  t.expand = true;
  t.stops = stops;
  t.defaultStep = std::max(1, 8 * font.Metrics().AveCharWidth);
  t.origin = origin;
  return t;
}

}  // namespace

TSize GetTabbedTextExtent(const Font& font, std::string_view text, std::span<const int> tabStops) {
  const Tabs tabs = MakeTabs(font, tabStops, 0);
  const CharReader chars(text, false);
  return {Pen(font, tabs).Width([&](auto&& fn) { chars.Each(0, text.size(), fn); }),
          font.Metrics().Height};
}

TSize TabbedTextOut(Dc& dc, const Font& font, int x, int y, std::string_view text,
                    std::span<const int> tabStops, int tabOrigin) {
  const Tabs tabs = MakeTabs(font, tabStops, x - tabOrigin);
  const Pen pen(font, tabs);
  const CharReader chars(text, false);
  auto each = [&](auto&& fn) { chars.Each(0, text.size(), fn); };
  const int width = pen.Width(each);
  PaintLine(dc, font, pen, x, y, width, each);
  return {width, font.Metrics().Height};
}

// --- 4. DrawText ------------------------------------------------------------

int DrawText(Dc& dc, const Font& font, std::string_view text, TRect& rect, unsigned format) {
  Tabs tabs;
  tabs.expand = (format & DT_EXPANDTABS) != 0;
  int tabChars = 8;
  if (format & DT_TABSTOP) {
    tabChars = std::max(1, static_cast<int>((format >> 8) & 0xFF));
    format &= ~0xFF00u;
  }
  tabs.defaultStep = std::max(1, tabChars * font.Metrics().AveCharWidth);
  const Pen pen(font, tabs);

  const CharReader chars(text, !(format & DT_NOPREFIX));
  const bool single = format & DT_SINGLELINE;
  const bool wrap = (format & DT_WORDBREAK) && !single;
  const std::int64_t limit = std::max<std::int64_t>(0, std::int64_t{rect.Right} - rect.Left) << 6;

  const TextMetric& tm = font.Metrics();
  const int lineH = tm.Height + ((format & DT_EXTERNALLEADING) ? tm.ExternalLeading : 0);
  std::int64_t top64 = rect.Top;
  if (single && (format & DT_VCENTER)) {
    top64 = rect.Top + (std::int64_t{rect.Bottom} - rect.Top - lineH) / 2;
  } else if (single && (format & DT_BOTTOM)) {
    top64 = std::int64_t{rect.Bottom} - lineH;
  }
  const int top = ClampToInt(top64);
  const bool measureOnly = format & DT_CALCRECT;
  const int saved = (measureOnly || (format & DT_NOCLIP)) ? 0 : dc.SaveDC();
  if (saved) dc.IntersectClipRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
  const TRect clip = measureOnly ? TRect{} : dc.GetClipBox();

  // Lines are painted (or measured) as they are laid out, so that no line
  // list grows with the text; only single lines are placed vertically,
  // and they are laid out before anything is painted anyway. A line is
  // the characters between two positions of the text.
  std::int64_t lineCount = 0;
  int widest = 0;
  auto emit = [&](std::size_t from, std::size_t to) {
    const std::int64_t y = top + lineCount * lineH;
    ++lineCount;
    const bool visible = !measureOnly && y < clip.Bottom && y + lineH > clip.Top;
    if (!measureOnly && !visible) return;
    auto each = [&](auto&& fn) { chars.Each(from, to, fn); };
    const int width = pen.Width(each);
    widest = std::max(widest, width);
    if (measureOnly) return;
    std::int64_t x = rect.Left;
    if (format & DT_CENTER) {
      x = rect.Left + (std::int64_t{rect.Right} - rect.Left - width) / 2;
    } else if (format & DT_RIGHT) {
      x = std::int64_t{rect.Right} - width;
    }
    PaintLine(dc, font, pen, ClampToInt(x), static_cast<int>(y), width, each);
  };
  // Whether the character at `pos` is a space (moving `pos` past it if so).
  auto space = [&](std::size_t& pos) {
    std::size_t q = pos;
    Ch ch{};
    if (!chars.Read(q, ch) || ch.c != U' ') return false;
    pos = q;
    return true;
  };

  // Paragraphs split at line breaks; with DT_WORDBREAK each is filled
  // greedily: a word that would pass the right edge starts a new line,
  // and the spaces at the break belong to neither line.
  std::size_t i = 0;
  while (true) {
    // The paragraph runs from i to end; `next` is where the following one
    // starts, or npos when this one ends the text.
    std::size_t end = i, next = std::string_view::npos;
    for (Ch ch{};;) {
      std::size_t q = end;
      if (!chars.Read(q, ch)) break;
      if (!single && (ch.c == U'\n' || ch.c == U'\r')) {
        // CR LF counts as one break.
        std::size_t lf = q;
        Ch after{};
        if (ch.c == U'\r' && chars.Read(lf, after) && after.c == U'\n') q = lf;
        next = q;
        break;
      }
      end = q;
    }
    if (!wrap) {
      emit(i, end);
    } else {
      // k is at a word (or the paragraph end); the spaces before it were
      // already added to at if the line is not empty. lastWordEnd is where
      // the line's last word ends, so a break drops the spaces after it.
      std::size_t lineStart = i, k = i, lastWordEnd = i;
      std::int64_t at = 0;
      while (true) {
        std::size_t w = k;
        std::int64_t p = at;
        for (Ch ch{}; w < end;) {
          std::size_t q = w;
          if (!chars.Read(q, ch) || ch.c == U' ') break;
          p = pen.Step(p, ch.c);
          w = q;
        }
        if (p > limit && k > lineStart) {
          emit(lineStart, lastWordEnd);
          lineStart = lastWordEnd = k;
          at = 0;
          continue;
        }
        at = p;
        lastWordEnd = w;
        if (w >= end) {
          emit(lineStart, end);
          break;
        }
        k = w;
        for (std::size_t q = k; k < end && space(q); k = q) at = pen.Step(at, U' ');
        if (k >= end) {
          emit(lineStart, end);
          break;
        }
      }
    }
    if (next == std::string_view::npos) break;
    i = next;
  }
  if (saved) dc.RestoreDC(saved);

  // Heights are kept within the int range whatever the text's length.
  constexpr std::int64_t kMaxHeight = std::int64_t{1} << 30;
  const int total = static_cast<int>(std::min(kMaxHeight, lineCount * lineH));
  const int result = (single && (format & (DT_VCENTER | DT_BOTTOM)))
                         ? static_cast<int>(std::clamp<std::int64_t>(
                               std::int64_t{top} + lineH - rect.Top, INT_MIN, INT_MAX))
                         : total;
  if (measureOnly) {
    rect.Right = rect.Left + widest;
    rect.Bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t{rect.Top} + total, INT_MAX));
  }
  return result;
}

}  // namespace qk::gdi
