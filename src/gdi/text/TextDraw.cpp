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

// Pixels whose centres lie in the rectangle that starts at corner (ox, oy)
// and runs `len` along the baseline direction and `thick` across it
// (downwards on an upright line).
SpanList BarSpans(double ox, double oy, const Frame& fr, double len, double thick,
                  const TRect& clip) {
  SpanList out;
  if (len <= 0 || thick <= 0) return out;
  if (fr.Upright()) {
    const int x0 = static_cast<int>(std::lround(ox)), y0 = static_cast<int>(std::lround(oy));
    const int x1 = std::min(x0 + static_cast<int>(len), clip.Right);
    const int xa = std::max(x0, clip.Left);
    if (xa >= x1) return out;
    for (int y = std::max(y0, clip.Top); y < std::min(y0 + static_cast<int>(thick), clip.Bottom);
         ++y) {
      out.push_back({y, xa, x1});
    }
    return out;
  }
  const double ux = fr.cosA, uy = -fr.sinA, vx = fr.sinA, vy = fr.cosA;
  const double xs[4] = {ox, ox + len * ux, ox + thick * vx, ox + len * ux + thick * vx};
  const double ys[4] = {oy, oy + len * uy, oy + thick * vy, oy + len * uy + thick * vy};
  // Only the part inside the clip box can show.
  const int left =
      std::max<int>(clip.Left, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
  const int right =
      std::min<int>(clip.Right - 1, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
  const int top =
      std::max<int>(clip.Top, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
  const int bottom =
      std::min<int>(clip.Bottom - 1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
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

struct Placed {
  char32_t c;
  std::int64_t off;  // 26.6 along the baseline from the run's start
  bool underline;    // accelerator prefix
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

// Places characters one after another; tabs jump to the next stop (or
// advance as a space when not expanded).
class RunBuilder {
 public:
  RunBuilder(const Font& f, const Tabs& tabs) : m_font(f), m_tabs(tabs) {}
  // The pen after character c, starting from `pen` (26.6).
  std::int64_t Step(std::int64_t pen, char32_t c) const {
    if (c == U'\t' && m_tabs.expand)
      return std::int64_t{m_tabs.Next(static_cast<int>((pen + 63) >> 6))} << 6;
    return pen + m_font.Glyph(c == U'\t' ? U' ' : c).advance;
  }
  void Add(char32_t c, bool underline) {
    const std::int64_t next = Step(m_pen, c);
    if (!(c == U'\t' && m_tabs.expand)) m_run.push_back({c == U'\t' ? U' ' : c, m_pen, underline});
    m_pen = next;
  }
  int Width() const { return static_cast<int>((m_pen + 32) >> 6); }
  std::int64_t Pen() const { return m_pen; }
  std::vector<Placed>& Run() { return m_run; }

 private:
  const Font& m_font;
  const Tabs& m_tabs;
  std::vector<Placed> m_run;
  std::int64_t m_pen = 0;
};

// Paints a laid-out run with its cell top-left at (x, y).
void PaintRun(Dc& dc, const Font& font, int x, int y, const std::vector<Placed>& run, int width) {
  const Frame fr(font);
  const TextMetric& tm = font.Metrics();
  const LogFont& lf = font.Description();
  const TRect clip = dc.GetClipBox();
  if (dc.GetBkMode() == OPAQUE)
    dc.FillSpansColor(BarSpans(x, y, fr, width, tm.Height, clip), dc.GetBkColor());

  const double bx = x + tm.Ascent * fr.sinA, by = y + tm.Ascent * fr.cosA;  // baseline start
  const ColorRef color = dc.GetTextColor();
  SpanList spans;
  spans.reserve(run.size() * 16);
  const bool upright = fr.Upright();
  for (const Placed& p : run) {
    const GlyphBitmap& g = font.Glyph(p.c);
    if (g.bits.empty()) continue;
    int px, py;
    if (upright) {
      px = x + static_cast<int>((p.off + 32) >> 6) + g.left;
      py = y + tm.Ascent - g.top;
    } else {
      const double d = p.off / 64.0;
      px = static_cast<int>(std::lround(bx + d * fr.cosA)) + g.left;
      py = static_cast<int>(std::lround(by - d * fr.sinA)) - g.top;
    }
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
      continue;
    }
    for (const GlyphBitmap::Run& gr : g.runs) spans.push_back({py + gr.y, px + gr.x0, px + gr.x1});
  }
  // Bars: (position below the baseline, thickness, from, to) in pixels.
  auto bar = [&](int below, int thick, double from, double to) {
    const double ox = bx + from * fr.cosA + below * fr.sinA;
    const double oy = by - from * fr.sinA + below * fr.cosA;
    const SpanList b = BarSpans(ox, oy, fr, to - from, thick, clip);
    spans.insert(spans.end(), b.begin(), b.end());
  };
  if (lf.Underline) bar(font.UnderlinePosition(), font.UnderlineThickness(), 0, width);
  if (lf.StrikeOut) bar(font.StrikeOutPosition(), font.StrikeOutThickness(), 0, width);
  for (const Placed& p : run) {
    if (!p.underline) continue;
    const double from = std::round(p.off / 64.0);
    bar(font.UnderlinePosition(), font.UnderlineThickness(), from,
        std::round((p.off + font.Glyph(p.c).advance) / 64.0));
  }
  dc.FillSpansColor(spans, color);
}

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) out.push_back(DecodeUtf8(text, pos));
  return out;
}

}  // namespace

// --- 3. single lines --------------------------------------------------------

void ExtTextOut(Dc& dc, const Font& font, int x, int y, unsigned options, const TRect* rect,
                std::string_view text) {
  const int saved = (rect && (options & ETO_CLIPPED)) ? dc.SaveDC() : 0;
  if (saved) dc.IntersectClipRect(rect->Left, rect->Top, rect->Right, rect->Bottom);
  if (rect && (options & ETO_OPAQUE)) {
    SpanList fill;
    for (int yy = rect->Top; yy < rect->Bottom; ++yy) fill.push_back({yy, rect->Left, rect->Right});
    dc.FillSpansColor(fill, dc.GetBkColor());
  }
  const Tabs tabs;
  RunBuilder b(font, tabs);
  for (char32_t c : Decode(text)) b.Add(c, false);
  PaintRun(dc, font, x, y, b.Run(), b.Width());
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
  RunBuilder b(font, tabs);
  for (char32_t c : Decode(text)) b.Add(c, false);
  return {b.Width(), font.Metrics().Height};
}

TSize TabbedTextOut(Dc& dc, const Font& font, int x, int y, std::string_view text,
                    std::span<const int> tabStops, int tabOrigin) {
  const Tabs tabs = MakeTabs(font, tabStops, x - tabOrigin);
  RunBuilder b(font, tabs);
  for (char32_t c : Decode(text)) b.Add(c, false);
  PaintRun(dc, font, x, y, b.Run(), b.Width());
  return {b.Width(), font.Metrics().Height};
}

// --- 4. DrawText ------------------------------------------------------------

namespace {

struct Ch {
  char32_t c;
  bool underline;
};

std::vector<Ch> StripPrefixes(const std::vector<char32_t>& in, bool prefixes) {
  std::vector<Ch> out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (prefixes && in[i] == U'&') {
      if (i + 1 == in.size()) break;  // a trailing '&' shows nothing
      ++i;
      out.push_back({in[i], in[i] != U'&'});
      continue;
    }
    out.push_back({in[i], false});
  }
  return out;
}

}  // namespace

int DrawText(Dc& dc, const Font& font, std::string_view text, TRect& rect, unsigned format) {
  Tabs tabs;
  tabs.expand = (format & DT_EXPANDTABS) != 0;
  int tabChars = 8;
  if (format & DT_TABSTOP) {
    tabChars = std::max(1, static_cast<int>((format >> 8) & 0xFF));
    format &= ~0xFF00u;
  }
  tabs.defaultStep = std::max(1, tabChars * font.Metrics().AveCharWidth);

  const std::vector<Ch> chars = StripPrefixes(Decode(text), !(format & DT_NOPREFIX));
  const bool single = format & DT_SINGLELINE;
  const bool wrap = (format & DT_WORDBREAK) && !single;
  const std::int64_t limit = std::int64_t{std::max(0, rect.Width())} << 6;

  const TextMetric& tm = font.Metrics();
  const int lineH = tm.Height + ((format & DT_EXTERNALLEADING) ? tm.ExternalLeading : 0);
  int top = rect.Top;
  if (single && (format & DT_VCENTER)) {
    top = rect.Top + (rect.Height() - lineH) / 2;
  } else if (single && (format & DT_BOTTOM)) {
    top = rect.Bottom - lineH;
  }
  const bool measureOnly = format & DT_CALCRECT;
  const int saved = (measureOnly || (format & DT_NOCLIP)) ? 0 : dc.SaveDC();
  if (saved) dc.IntersectClipRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
  const TRect clip = measureOnly ? TRect{} : dc.GetClipBox();

  // Lines are painted (or measured) as they are laid out, so that no line
  // list grows with the text; only single lines are placed vertically,
  // and they are laid out before anything is painted anyway.
  std::int64_t lineCount = 0;
  int widest = 0;
  auto emit = [&](std::size_t from, std::size_t to) {
    const std::int64_t y = top + lineCount * lineH;
    ++lineCount;
    RunBuilder b(font, tabs);
    const bool visible = !measureOnly && y < clip.Bottom && y + lineH > clip.Top;
    if (!measureOnly && !visible) return;
    for (std::size_t k = from; k < to; ++k) {
      if (chars[k].c != U'\n' && chars[k].c != U'\r') b.Add(chars[k].c, chars[k].underline);
    }
    const int width = b.Width();
    widest = std::max(widest, width);
    if (measureOnly) return;
    int x = rect.Left;
    if (format & DT_CENTER) {
      x = rect.Left + (rect.Width() - width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect.Right - width;
    }
    PaintRun(dc, font, x, static_cast<int>(y), b.Run(), width);
  };

  // Paragraphs split at line breaks; with DT_WORDBREAK each is filled
  // greedily: a word that would pass the right edge starts a new line,
  // and the spaces at the break belong to neither line.
  const RunBuilder measure(font, tabs);
  std::size_t i = 0;
  while (true) {
    std::size_t end = i;
    while (end < chars.size() && (single || (chars[end].c != U'\n' && chars[end].c != U'\r')))
      ++end;
    if (!wrap) {
      emit(i, end);
    } else {
      std::size_t lineStart = i, k = i;
      std::int64_t pen = 0;
      while (true) {
        // k is at a word (or the paragraph end); the spaces before it were
        // already added to pen if the line is not empty.
        std::size_t w = k;
        std::int64_t p = pen;
        while (w < end && chars[w].c != U' ') p = measure.Step(p, chars[w++].c);
        if (p > limit && k > lineStart) {
          // Break before this word; trailing spaces of the line are dropped.
          std::size_t lineEnd = k;
          while (lineEnd > lineStart && chars[lineEnd - 1].c == U' ') --lineEnd;
          emit(lineStart, lineEnd);
          lineStart = k;
          pen = 0;
          continue;
        }
        pen = p;
        if (w >= end) {
          emit(lineStart, end);
          break;
        }
        k = w;
        while (k < end && chars[k].c == U' ') pen = measure.Step(pen, chars[k++].c);
        if (k >= end) {
          emit(lineStart, end);
          break;
        }
      }
    }
    if (end >= chars.size()) break;
    // CR LF counts as one break.
    i = end +
        ((chars[end].c == U'\r' && end + 1 < chars.size() && chars[end + 1].c == U'\n') ? 2 : 1);
  }
  if (saved) dc.RestoreDC(saved);

  // Heights are kept within the int range whatever the text's length.
  constexpr std::int64_t kMaxHeight = std::int64_t{1} << 30;
  const int total = static_cast<int>(std::min(kMaxHeight, lineCount * lineH));
  const int result =
      (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top + lineH - rect.Top : total;
  if (measureOnly) {
    rect.Right = rect.Left + widest;
    rect.Bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t{rect.Top} + total, INT_MAX));
  }
  return result;
}

}  // namespace qk::gdi
