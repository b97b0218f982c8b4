// Device-context primitives that need no curved geometry: inks, span and
// path painting, lines, rectangles, pixels, regions and pattern blits.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "DcPaint.h"
#include "LinePath.h"
#include "quorvelkit/gdi/Dc.h"

namespace qk::gdi {

namespace {

// Hatch lines within the 8 x 8 cell, in brush coordinates (u, v).
bool HatchBit(BrushStyle style, int u, int v) {
  switch (style) {
    case BrushStyle::Horizontal:
      return v == 3;
    case BrushStyle::Vertical:
      return u == 4;
    case BrushStyle::FDiagonal:
      return u == v;
    case BrushStyle::BDiagonal:
      return u + v == 7;
    case BrushStyle::Cross:
      return v == 3 || u == 4;
    case BrushStyle::DiagCross:
      return u == v || u + v == 7;
    default:
      return false;
  }
}

// Run lengths of the cosmetic dash styles, on first, in pixels.
std::span<const int> DashPattern(PenStyle s) {
  static constexpr std::array<int, 2> kDash{18, 6};
  static constexpr std::array<int, 2> kDot{3, 3};
  static constexpr std::array<int, 4> kDashDot{9, 6, 3, 6};
  static constexpr std::array<int, 6> kDashDotDot{9, 3, 3, 3, 3, 3};
  switch (s) {
    case PenStyle::Dash:
      return kDash;
    case PenStyle::Dot:
      return kDot;
    case PenStyle::DashDot:
      return kDashDot;
    case PenStyle::DashDotDot:
      return kDashDotDot;
    default:
      return {};
  }
}

// Coordinates are worked out in 64 bits and saturated here, far beyond any
// surface, so extreme arguments clip away instead of overflowing.
constexpr std::int64_t kSaturate = std::int64_t{1} << 29;  // widths stay within int
int Sat(std::int64_t v) {
  return static_cast<int>(std::clamp(v, -kSaturate, kSaturate));
}

// Normalises a rectangle given by two corners the way FillRect and PatBlt
// take swapped corners: columns R + 1 to L when R < L, likewise rows.
TRect NormaliseSwapped(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
  if (r < l) {
    const std::int64_t k = l;
    l = r + 1;
    r = k + 1;
  }
  if (b < t) {
    const std::int64_t k = t;
    t = b + 1;
    b = k + 1;
  }
  return {Sat(l), Sat(t), Sat(r), Sat(b)};
}

TRect NormaliseSwapped(const TRect& r) {
  return NormaliseSwapped(r.Left, r.Top, r.Right, r.Bottom);
}

TRect ToDevice(const TRect& r, TPoint o) {
  return {Sat(std::int64_t{r.Left} + o.X), Sat(std::int64_t{r.Top} + o.Y),
          Sat(std::int64_t{r.Right} + o.X), Sat(std::int64_t{r.Bottom} + o.Y)};
}

}  // namespace

Dc::Ink Dc::BrushInk(const LogBrush& brush, int rop2) const {
  Ink ink;
  ink.rop2 = rop2;
  ink.orgX = m_s.BrushOrg.X;
  ink.orgY = m_s.BrushOrg.Y;
  switch (brush.Style) {
    case BrushStyle::Clear:
      ink.none = true;
      return ink;
    case BrushStyle::Solid:
      ink.color = DevicePixel(brush.Color);
      return ink;
    case BrushStyle::Pattern: {
      if (!brush.Pattern || brush.Pattern->Empty()) {
        ink.none = true;
        return ink;
      }
      const Surface& p = *brush.Pattern;
      ink.solid = false;
      ink.tw = p.Width();
      ink.th = p.Height();
      ink.tile.resize(static_cast<std::size_t>(ink.tw) * ink.th);
      const Pixel fg = DevicePixel(m_s.TextColor), bg = DevicePixel(m_s.BkColor);
      const bool mono = m_target && m_target->Mono();
      for (int y = 0; y < ink.th; ++y) {
        for (int x = 0; x < ink.tw; ++x) {
          Pixel c = p.At(x, y);
          if (p.Mono())
            c = c ? bg : fg;
          else if (mono)
            c = Surface::ToMono(c);
          ink.tile[static_cast<std::size_t>(y) * ink.tw + x] = c;
        }
      }
      return ink;
    }
    default: {
      ink.solid = false;
      ink.tw = ink.th = 8;
      ink.tile.resize(64);
      const Pixel fg = DevicePixel(brush.Color), bg = DevicePixel(m_s.BkColor);
      const bool opaque = m_s.BkMode_ == OPAQUE;
      if (!opaque) ink.mask.resize(64);
      for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
          const bool on = HatchBit(brush.Style, u, v);
          ink.tile[v * 8 + u] = on ? fg : bg;
          if (!opaque) ink.mask[v * 8 + u] = on ? 1 : 0;
        }
      }
      return ink;
    }
  }
}

Dc::Ink Dc::PenInk() const {
  Ink ink;
  ink.rop2 = m_s.Rop2;
  ink.none = m_s.Pen.Style == PenStyle::Clear;
  ink.color = DevicePixel(m_s.Pen.Color);
  return ink;
}

void Dc::PaintSpansWith(std::span<const Span> spans, int dx, int dy, const Ink& ink) {
  if (!m_target || ink.none || spans.empty()) return;
  const ClipList& clip = Clip();
  if (clip.Single() && ink.solid && ink.rop2 == R2_COPYPEN) {
    // The common case, kept free of calls per span: one clip rectangle and
    // one colour copied. The surface's start and width are held in locals,
    // since the stores could otherwise alias them and force reloads.
    const TRect b = clip.Box();
    Pixel* const base = m_target->Data();
    const std::ptrdiff_t stride = m_target->Width();
    const Pixel color = ink.color;
    for (const Span& s : spans) {
      const int y = s.y + dy;
      if (y < b.Top || y >= b.Bottom) continue;
      const int x0 = std::max(s.x0 + dx, b.Left), x1 = std::min(s.x1 + dx, b.Right);
      if (x0 < x1) FillPixels(base + y * stride + x0, static_cast<std::size_t>(x1 - x0), color);
    }
    return;
  }
  for (const Span& s : spans) {
    clip.ForRow(s.y + dy, s.x0 + dx, s.x1 + dx,
                [&](int a, int b) { PaintRow(*m_target, s.y + dy, a, b, ink); });
  }
}

void Dc::PaintRects(std::span<const TRect> rects, const Ink& ink) {
  if (!m_target || ink.none) return;
  const ClipList& clip = Clip();
  for (const TRect& r : rects) {
    const int y0 = std::max(r.Top, clip.Box().Top), y1 = std::min(r.Bottom, clip.Box().Bottom);
    if (clip.Single() && ink.solid) {
      // The common case: one clip rectangle, one colour.
      const int x0 = std::max(r.Left, clip.Box().Left), x1 = std::min(r.Right, clip.Box().Right);
      if (x0 >= x1) continue;
      if (ink.rop2 == R2_COPYPEN) {
        for (int y = y0; y < y1; ++y) {
          FillPixels(m_target->Row(y) + x0, static_cast<std::size_t>(x1 - x0), ink.color);
        }
      } else {
        for (int y = y0; y < y1; ++y) PaintRow(*m_target, y, x0, x1, ink);
      }
      continue;
    }
    for (int y = y0; y < y1; ++y) {
      clip.ForRow(y, r.Left, r.Right, [&](int a, int b) { PaintRow(*m_target, y, a, b, ink); });
    }
  }
}

namespace {

// Plots cosmetic pen pixels: the pen colour on the dashes, the background
// colour in the gaps when the background mode is opaque, both through the
// mix mode and the clip.
class PenPlotter {
 public:
  PenPlotter(Surface& s, const ClipList& clip, Pixel pen, Pixel bk, int rop2, PenStyle style,
             bool opaque)
      : m_s(s), m_clip(clip), m_pen(pen), m_bk(bk), m_rop2(rop2), m_opaque(opaque) {
    const std::span<const int> dashes = DashPattern(style);
    for (std::size_t k = 0; k < dashes.size(); ++k) {
      for (int n = 0; n < dashes[k]; ++n) m_onOff.push_back(k % 2 == 0);
    }
  }
  void Plot(int x, int y, std::int64_t index) {
    const bool on =
        m_onOff.empty() ||
        m_onOff[static_cast<std::size_t>(index % static_cast<std::int64_t>(m_onOff.size()))];
    if (!on && !m_opaque) return;
    if (!m_clip.Contains(x, y)) return;
    Pixel& d = m_s.Row(y)[x];
    const Pixel c = on ? m_pen : m_bk;
    d = m_rop2 == R2_COPYPEN ? c : ApplyRop2(m_rop2, c, d);
  }

 private:
  Surface& m_s;
  const ClipList& m_clip;
  Pixel m_pen, m_bk;
  int m_rop2;
  bool m_opaque;
  std::vector<bool> m_onOff;  // one entry per pixel of the dash period
};

// Whether p moved by o stays within the line range (added in 64 bits, so
// the test itself cannot overflow).
bool WithinLineRange(TPoint p, TPoint o) {
  const std::int64_t x = std::int64_t{p.X} + o.X, y = std::int64_t{p.Y} + o.Y;
  return x >= -kMaxLineCoord && x <= kMaxLineCoord && y >= -kMaxLineCoord && y <= kMaxLineCoord;
}

// Puts each pixel of the line from a to b (end excluded) that lies in
// `box`, a rectangle of `s`: the same pixels as ForEachLinePixel, by the
// same arithmetic, in a loop made for speed. The walk covers only the
// steps whose major coordinate lies in the box; the minor coordinate is
// tested per pixel. The minor steps are taken without a branch, since on a
// slanted line whether a step comes is as good as random, and the pixel is
// addressed by one pointer that moves with the steps.
template <class Put>
void WalkSolidLine(Surface& s, const TRect& box, TPoint a, TPoint b, Put put) {
  const std::int64_t dx = std::int64_t{b.X} - a.X, dy = std::int64_t{b.Y} - a.Y;
  const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  if (major == 0) return;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int sm = xMajor ? sx : sy, sn = xMajor ? sy : sx;  // major and minor directions
  const std::int64_t m0 = xMajor ? a.X : a.Y, n0 = xMajor ? a.Y : a.X;
  const int lo = xMajor ? box.Left : box.Top, hi = xMajor ? box.Right : box.Bottom;
  const int nLo = xMajor ? box.Top : box.Left, nHi = xMajor ? box.Bottom : box.Right;
  std::int64_t i0 = sm > 0 ? lo - m0 : m0 - hi + 1;
  std::int64_t i1 = sm > 0 ? hi - m0 : m0 - lo + 1;
  i0 = std::max<std::int64_t>(i0, 0);
  i1 = std::min(i1, major);
  if (i0 >= i1) return;
  // The minor offset after i steps is floor((2 i minor + major - c) / (2 major)),
  // c = 1 when a tie must round towards the start (the line runs towards
  // larger minor coordinates); `rem` is that numerator modulo 2 major.
  const std::int64_t twoMajor = 2 * major, twoMinor = 2 * minor;
  const std::int64_t num = i0 * twoMinor + major - (sn > 0 ? 1 : 0);
  std::int64_t rem = num % twoMajor;
  std::int64_t n = n0 + sn * (num / twoMajor);
  const std::int64_t m = m0 + sm * i0;
  const std::ptrdiff_t stride = s.Width();
  const std::ptrdiff_t majorStep = xMajor ? sm : sm * stride, minorStep = xMajor ? sn * stride : sn;
  // The pointer is formed only at pixels inside the box; elsewhere it is an
  // offset from the surface's start.
  std::ptrdiff_t at = xMajor ? static_cast<std::ptrdiff_t>(n) * stride + m
                             : static_cast<std::ptrdiff_t>(m) * stride + n;
  Pixel* const base = s.Data();
  const std::uint64_t nSpan = static_cast<std::uint64_t>(nHi - nLo);
  for (std::int64_t i = i0; i < i1; ++i) {
    if (static_cast<std::uint64_t>(n - nLo) < nSpan) put(base[at]);
    rem += twoMinor;
    const std::int64_t carry = rem >= twoMajor;
    rem -= twoMajor & -carry;
    n += sn & -carry;
    at += majorStep + (minorStep & -static_cast<std::ptrdiff_t>(carry));
  }
}

}  // namespace

void Dc::PaintPath(const PixelPath& path, int dx, int dy, bool styled) {
  if (!m_target || path.empty() || m_s.Pen.Style == PenStyle::Clear) return;
  PenPlotter plot(*m_target, Clip(), DevicePixel(m_s.Pen.Color), DevicePixel(m_s.BkColor), m_s.Rop2,
                  styled ? m_s.Pen.Style : PenStyle::Solid, m_s.BkMode_ == OPAQUE);
  std::int64_t i = 0;
  for (const TPoint& p : path) plot.Plot(p.X + dx, p.Y + dy, i++);
}

void Dc::PaintLines(std::span<const TPoint> points, bool styled) {
  if (!m_target || points.size() < 2) return;
  const ClipList& clip = Clip();
  if (clip.Box().IsEmpty()) return;
  const TPoint o = m_s.ViewportOrg;
  for (const TPoint& p : points) {
    // Beyond this range the line arithmetic could overflow; such lines are
    // far off any surface, and nothing is drawn.
    if (!WithinLineRange(p, o)) return;
  }
  const TRect box = clip.Box();
  if (!styled && clip.Single()) {
    // A solid line inside one clip rectangle, the common case.
    const Pixel c = DevicePixel(m_s.Pen.Color);
    const int rop2 = m_s.Rop2;
    for (std::size_t k = 1; k < points.size(); ++k) {
      const TPoint a{points[k - 1].X + o.X, points[k - 1].Y + o.Y};
      const TPoint b{points[k].X + o.X, points[k].Y + o.Y};
      if (rop2 == R2_COPYPEN) {
        WalkSolidLine(*m_target, box, a, b, [c](Pixel& d) { d = c; });
      } else {
        WalkSolidLine(*m_target, box, a, b, [c, rop2](Pixel& d) { d = ApplyRop2(rop2, c, d); });
      }
    }
    return;
  }
  PenPlotter plot(*m_target, clip, DevicePixel(m_s.Pen.Color), DevicePixel(m_s.BkColor), m_s.Rop2,
                  styled ? m_s.Pen.Style : PenStyle::Solid, m_s.BkMode_ == OPAQUE);
  std::int64_t at = 0;  // dash pattern position at the start of the segment
  for (std::size_t k = 1; k < points.size(); ++k) {
    const TPoint a{points[k - 1].X + o.X, points[k - 1].Y + o.Y};
    const TPoint b{points[k].X + o.X, points[k].Y + o.Y};
    const std::int64_t adx = std::llabs(std::int64_t{b.X} - a.X),
                       ady = std::llabs(std::int64_t{b.Y} - a.Y);
    const bool xMajor = adx >= ady;
    ForEachLinePixel(
        a, b, [&](int x, int y, std::int64_t i) { plot.Plot(x, y, at + i); },
        xMajor ? box.Left : box.Top, xMajor ? box.Right : box.Bottom);
    at += std::max(adx, ady);
  }
}

TPoint Dc::MoveTo(int x, int y) {
  return std::exchange(m_s.Position, TPoint{x, y});
}

void Dc::LineTo(int x, int y) {
  const TPoint pts[2] = {m_s.Position, {x, y}};
  Polyline(pts);
  m_s.Position = {x, y};
}

void Dc::FillRect(const TRect& r, const LogBrush& brush) {
  const TRect n = ToDevice(NormaliseSwapped(r), m_s.ViewportOrg);
  if (n.IsEmpty()) return;
  PaintRects({&n, 1}, BrushInk(brush, R2_COPYPEN));
}

void Dc::FrameRect(const TRect& r, const LogBrush& brush) {
  if (r.IsEmpty() || !m_target) return;
  // The frame as four device rectangles, painted through the clip; only
  // rows inside the clip box are visited, however large the frame.
  const TRect d = ToDevice(r, m_s.ViewportOrg);
  std::vector<TRect> parts{{d.Left, d.Top, d.Right, d.Top + 1}};
  if (d.Bottom - 1 > d.Top) parts.push_back({d.Left, d.Bottom - 1, d.Right, d.Bottom});
  if (d.Bottom - 1 > d.Top + 1) {
    parts.push_back({d.Left, d.Top + 1, d.Left + 1, d.Bottom - 1});
    if (d.Right - 1 > d.Left) parts.push_back({d.Right - 1, d.Top + 1, d.Right, d.Bottom - 1});
  }
  PaintRects(parts, BrushInk(brush, R2_COPYPEN));
}

void Dc::InvertRect(const TRect& r) {
  const TRect n = NormaliseSwapped(r);
  if (n.IsEmpty()) return;
  Ink ink;
  ink.rop2 = R2_NOT;
  const TRect d = ToDevice(n, m_s.ViewportOrg);
  PaintRects({&d, 1}, ink);
}

void Dc::DrawFocusRect(const TRect& r) {
  // A dotted frame inverted in four strips (top, bottom, left, right). The
  // dots sit on the pixels whose distance from the top right corner is even,
  // and where strips coincide (one pixel wide or high) they invert twice.
  // Worked in device pixels, each strip cut to the clip box first.
  if (!m_target) return;
  TRect n = ToDevice(r, m_s.ViewportOrg);
  if (n.Right < n.Left) std::swap(n.Left, n.Right);
  if (n.Bottom < n.Top) std::swap(n.Top, n.Bottom);
  if (n.IsEmpty()) return;
  const int ax = n.Right - 1, ay = n.Top;
  const int sideTop = std::min(n.Top + 1, n.Bottom - 1),
            sideBottom = std::max(n.Top + 1, n.Bottom - 1);
  const TRect strips[4] = {{n.Left, n.Top, n.Right, n.Top + 1},
                           {n.Left, n.Bottom - 1, n.Right, n.Bottom},
                           {n.Left, sideTop, n.Left + 1, sideBottom},
                           {n.Right - 1, sideTop, n.Right, sideBottom}};
  const ClipList& clip = Clip();
  for (const TRect& strip : strips) {
    const TRect s = IntersectRect(strip, clip.Box());
    for (int y = s.Top; y < s.Bottom; ++y) {
      // The first dot of the row, then every other pixel.
      int x = s.Left + (((s.Left - ax) + (y - ay)) & 1);
      for (; x < s.Right; x += 2) {
        if (!clip.Contains(x, y)) continue;
        Pixel& d = m_target->Row(y)[x];
        d = ~d & kPixelMask;
      }
    }
  }
}

bool Dc::PatBlt(int x, int y, int w, int h, std::uint32_t rop) {
  // A pattern blit has no source; an operation that reads one is refused
  // whole, as the classic device refuses it, rather than half performed.
  if (RopUsesSource(rop)) return false;
  const TRect r = NormaliseSwapped(x, y, std::int64_t{x} + w, std::int64_t{y} + h);
  if (r.IsEmpty()) return true;
  RopRect(ToDevice(r, m_s.ViewportOrg), rop, nullptr);
  return true;
}

ColorRef Dc::SetPixel(int x, int y, ColorRef c) {
  if (!m_target) return CLR_INVALID;
  const int dx = Sat(std::int64_t{x} + m_s.ViewportOrg.X),
            dy = Sat(std::int64_t{y} + m_s.ViewportOrg.Y);
  if (!m_target->InBounds(dx, dy)) return CLR_INVALID;
  if (m_s.Clip && !m_s.Clip->PtInRegion(dx, dy)) return CLR_INVALID;
  const Pixel p = DevicePixel(c);
  m_target->Set(dx, dy, p);
  return ColorRefFromPixel(p);
}

ColorRef Dc::GetPixel(int x, int y) const {
  if (!m_target) return CLR_INVALID;
  const int dx = Sat(std::int64_t{x} + m_s.ViewportOrg.X),
            dy = Sat(std::int64_t{y} + m_s.ViewportOrg.Y);
  if (!m_target->InBounds(dx, dy)) return CLR_INVALID;
  if (m_s.Clip && !m_s.Clip->PtInRegion(dx, dy)) return CLR_INVALID;
  return ColorRefFromPixel(m_target->At(dx, dy));
}

void Dc::FillSpansColor(const std::vector<Span>& spans, ColorRef color) {
  Ink ink;
  ink.color = DevicePixel(color);
  PaintSpansWith(spans, m_s.ViewportOrg.X, m_s.ViewportOrg.Y, ink);
}

// --- regions ---------------------------------------------------------------

namespace {

std::vector<TRect> OffsetRects(const Region& rgn, TPoint o) {
  std::vector<TRect> rects = rgn.Rects();
  if (o.X || o.Y) {
    for (TRect& r : rects) r = r.Offset(o.X, o.Y);
  }
  return rects;
}

}  // namespace

// FillRgn and FrameRgn honour the mix mode, as the classic device does
// (unlike FillRect).
void Dc::FillRgn(const Region& rgn, const LogBrush& brush) {
  PaintRects(OffsetRects(rgn, m_s.ViewportOrg), BrushInk(brush, m_s.Rop2));
}

void Dc::PaintRgn(const Region& rgn) {
  PaintRects(OffsetRects(rgn, m_s.ViewportOrg), BrushInk(m_s.Brush, m_s.Rop2));
}

void Dc::InvertRgn(const Region& rgn) {
  Ink ink;
  ink.rop2 = R2_NOT;
  PaintRects(OffsetRects(rgn, m_s.ViewportOrg), ink);
}

void Dc::FrameRgn(const Region& rgn, const LogBrush& brush, int w, int h) {
  // The frame is what the region loses when it is eroded by w columns on
  // each side and h rows above and below.
  if (w < 0 || h < 0) return;
  Region inner = rgn;
  Region moved = rgn;
  const int shifts[4][2] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
  for (const auto& s : shifts) {
    moved = rgn;
    moved.Offset(s[0], s[1]);
    inner.Combine(inner, moved, RGN_AND);
  }
  Region frame;
  frame.Combine(rgn, inner, RGN_DIFF);
  FillRgn(frame, brush);
}

}  // namespace qk::gdi
