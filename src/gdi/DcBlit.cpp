// Ternary raster operations: PatBlt, BitBlt and StretchBlt, with colour to
// monochrome and monochrome to colour conversion of the source.
#include <algorithm>
#include <cstring>
#include <utility>

#include "DcPaint.h"
#include "quorvelkit/gdi/Dc.h"

namespace qk::gdi {

// The source of a blit as RopRect reads it: destination pixel (x, y) takes
// source pixel (x + offX, y + offY) of `surf`, converted between colour and
// monochrome on the way. Callers clip the destination to where the source
// exists, so every read is inside `surf`.
struct Dc::SourceBlock {
  const Surface* surf = nullptr;
  int offX = 0;
  int offY = 0;
  enum Conversion { None, ToMono, ToColor } conv = None;
  Pixel srcBk = 0;  // ToMono: source pixels of this colour become 1
  Pixel fg = 0;     // ToColor: 0 bits
  Pixel bg = 0;     // ToColor: 1 bits
};

namespace {

inline int Mod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}

// Pixel of the ink at device (x, y), ignoring transparency masks: blits
// always see the whole pattern.
inline Pixel InkAt(const Dc::Ink& ink, int x, int y) {
  if (ink.solid) return ink.color;
  return ink.tile[static_cast<std::size_t>(Mod(y - ink.orgY, ink.th)) * ink.tw +
                  Mod(x - ink.orgX, ink.tw)];
}

template <class Op>
void RowOp(Pixel* d, const Pixel* s, int n, const Dc::Ink& ink, int x0, int y, Op op) {
  for (int i = 0; i < n; ++i) {
    const Pixel p = ink.none ? 0 : InkAt(ink, x0 + i, y);
    d[i] = op(p, s ? s[i] : 0, d[i]) & kPixelMask;
  }
}

}  // namespace

// `block`, when given, is the converted source whose (0, 0) maps to the
// top left of deviceRect.
void Dc::RopRect(const TRect& deviceRect, std::uint32_t rop, const SourceBlock* block) {
  if (!m_target) return;
  const unsigned table = RopTable(rop);
  const bool usesPattern = RopUsesPattern(rop);
  Ink ink;
  if (usesPattern) {
    // A hatched brush in a blit shows its background whatever the mode.
    const BkMode keep = m_s.BkMode_;
    m_s.BkMode_ = OPAQUE;
    ink = BrushInk(m_s.Brush, R2_COPYPEN);
    m_s.BkMode_ = keep;
    if (ink.none) return;  // a clear brush leaves the pattern operations undone
  }
  const ClipList& clip = Clip();
  const int y0 = std::max(deviceRect.Top, clip.Box().Top);
  const int y1 = std::min(deviceRect.Bottom, clip.Box().Bottom);
  std::vector<Pixel> converted;
  for (int y = y0; y < y1; ++y) {
    clip.ForRow(y, deviceRect.Left, deviceRect.Right, [&](int a, int b) {
      Pixel* d = m_target->Row(y) + a;
      const Pixel* s = nullptr;
      const int n = b - a;
      if (block) {
        s = block->surf->Row(y + block->offY) + a + block->offX;
        if (block->conv != SourceBlock::None) {
          converted.resize(static_cast<std::size_t>(n));
          for (int i = 0; i < n; ++i) {
            converted[static_cast<std::size_t>(i)] = block->conv == SourceBlock::ToMono
                                                         ? (s[i] == block->srcBk ? kPixelMask : 0u)
                                                         : (s[i] ? block->bg : block->fg);
          }
          s = converted.data();
        }
      }
      switch (table) {
        case 0x00:
          RowOp(d, s, n, ink, a, y, [](Pixel, Pixel, Pixel) { return 0u; });
          break;
        case 0xFF:
          RowOp(d, s, n, ink, a, y, [](Pixel, Pixel, Pixel) { return kPixelMask; });
          break;
        case 0x55:
          RowOp(d, s, n, ink, a, y, [](Pixel, Pixel, Pixel dd) { return ~dd; });
          break;
        case 0xCC:
          std::memcpy(d, s,
                      sizeof(Pixel) * static_cast<std::size_t>(n));  // overlap was copied away
          break;
        case 0xF0:
          if (ink.solid) {
            PaintRow(*m_target, y, a, b, ink);
          } else {
            RowOp(d, s, n, ink, a, y, [](Pixel p, Pixel, Pixel) { return p; });
          }
          break;
        case 0x5A:
          RowOp(d, s, n, ink, a, y, [](Pixel p, Pixel, Pixel dd) { return p ^ dd; });
          break;
        case 0x66:
          RowOp(d, s, n, ink, a, y, [](Pixel, Pixel ss, Pixel dd) { return ss ^ dd; });
          break;
        case 0x88:
          RowOp(d, s, n, ink, a, y, [](Pixel, Pixel ss, Pixel dd) { return ss & dd; });
          break;
        case 0xEE:
          RowOp(d, s, n, ink, a, y, [](Pixel, Pixel ss, Pixel dd) { return ss | dd; });
          break;
        case 0x33:
          RowOp(d, s, n, ink, a, y, [](Pixel, Pixel ss, Pixel) { return ~ss; });
          break;
        default:
          RowOp(d, s, n, ink, a, y,
                [table](Pixel p, Pixel ss, Pixel dd) { return ApplyRop3(table, p, ss, dd); });
          break;
      }
    });
  }
}

namespace {

// Blit rectangles are worked out in 64 bits and saturated far beyond any
// surface, so extreme arguments clip away instead of overflowing.
constexpr std::int64_t kSaturate = std::int64_t{1} << 29;  // widths stay within int
int Sat(std::int64_t v) {
  return static_cast<int>(std::clamp(v, -kSaturate, kSaturate));
}
TRect SatRect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
  return {Sat(l), Sat(t), Sat(r), Sat(b)};
}
TRect SatOffset(const TRect& r, TPoint o) {
  return SatRect(std::int64_t{r.Left} + o.X, std::int64_t{r.Top} + o.Y, std::int64_t{r.Right} + o.X,
                 std::int64_t{r.Bottom} + o.Y);
}

// For destination columns (or rows) i in [from, to) of n, the source index
// each maps to (nearest pixel, deleting or repeating scans), mirrored when
// asked. Entry k of the result is for index from + k.
std::vector<int> ScanMap(int n, int from, int to, int srcStart, int srcLen, bool mirror) {
  std::vector<int> map(static_cast<std::size_t>(to - from));
  for (int i = from; i < to; ++i) {
    const int k = mirror ? n - 1 - i : i;
    map[static_cast<std::size_t>(i - from)] =
        srcStart + static_cast<int>((static_cast<std::int64_t>(k) * srcLen) / n);
  }
  return map;
}

// Copies the rectangle `to` of `dst` from `src`, destination (x, y) taking
// source (x + offX, y + offY), where `to` lies inside both. Each row is one
// move, the whole block one move where rows are contiguous; on one surface
// the rows go in the order that reads each source row before it is written
// over, and moves keep overlapping rows right.
void CopyBlock(Surface& dst, const Surface& src, const TRect& to, int offX, int offY) {
  const std::size_t n = static_cast<std::size_t>(to.Width());
  const int h = to.Height();
  const std::ptrdiff_t dstStride = dst.Width(), srcStride = src.Width();
  Pixel* d = dst.Row(to.Top) + to.Left;
  const Pixel* s = src.Row(to.Top + offY) + to.Left + offX;
  if (std::cmp_equal(n, dstStride) && std::cmp_equal(n, srcStride)) {
    std::memmove(d, s, n * static_cast<std::size_t>(h) * sizeof(Pixel));
    return;
  }
  if (&dst == &src && offY < 0) {
    d += (h - 1) * dstStride;
    s += (h - 1) * srcStride;
    for (int r = 0; r < h; ++r, d -= dstStride, s -= srcStride) {
      std::memmove(d, s, n * sizeof(Pixel));
    }
    return;
  }
  if (&dst != &src && n >= 4 && n <= 64) {
    // Short rows, such as those of an LED's bitmap, cost less in registers
    // than a library call each: four pixels at a time, the last four overlapping.
    for (int r = 0; r < h; ++r, d += dstStride, s += srcStride) {
      for (std::size_t i = 0; i + 4 < n; i += 4) std::memcpy(d + i, s + i, 4 * sizeof(Pixel));
      std::memcpy(d + n - 4, s + n - 4, 4 * sizeof(Pixel));
    }
    return;
  }
  for (int r = 0; r < h; ++r, d += dstStride, s += srcStride) std::memmove(d, s, n * sizeof(Pixel));
}

// The contiguous run of map entries inside [0, limit) (maps are monotonic);
// an empty run when no entry is.
std::pair<int, int> ValidRun(const std::vector<int>& map, int limit) {
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(map.size()); ++i) {
    if (map[static_cast<std::size_t>(i)] >= 0 && map[static_cast<std::size_t>(i)] < limit) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return {0, 0};
  return {first, last + 1};
}

}  // namespace

void Dc::BitBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, std::uint32_t rop) {
  if (w > 0 && h > 0 && m_target && src && src->m_target && RopTable(rop) == 0xCC &&
      m_target->Mono() == src->m_target->Mono() && Clip().Single()) {
    // A plain copy without conversion inside one clip rectangle, the most
    // common blit by far: the destination cut to the clip box and to where
    // the source exists, then straight from row to row. In 64 bits, so any
    // arguments clip away instead of overflowing; a non-empty result lies on
    // both surfaces, which bounds the offsets.
    const Surface& ss = *src->m_target;
    const TRect& box = Clip().Box();
    const std::int64_t dl = std::int64_t{x} + m_s.ViewportOrg.X;
    const std::int64_t dt = std::int64_t{y} + m_s.ViewportOrg.Y;
    const std::int64_t offX = std::int64_t{sx} + src->m_s.ViewportOrg.X - dl;
    const std::int64_t offY = std::int64_t{sy} + src->m_s.ViewportOrg.Y - dt;
    const std::int64_t l = std::max({dl, std::int64_t{box.Left}, -offX});
    const std::int64_t t = std::max({dt, std::int64_t{box.Top}, -offY});
    const std::int64_t r = std::min({dl + w, std::int64_t{box.Right}, ss.Width() - offX});
    const std::int64_t b = std::min({dt + h, std::int64_t{box.Bottom}, ss.Height() - offY});
    if (l < r && t < b) {
      CopyBlock(
          *m_target, ss,
          {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)},
          static_cast<int>(offX), static_cast<int>(offY));
    }
    return;
  }
  StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

void Dc::StretchBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, int sw, int sh,
                    std::uint32_t rop) {
  if (!m_target || w == 0 || h == 0) return;
  // A negative extent on one side only mirrors; the destination is
  // normalised and the mirroring moves into the scan maps.
  const bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
  TRect dr = SatRect(x, y, std::int64_t{x} + w, std::int64_t{y} + h);
  if (dr.Right < dr.Left) std::swap(dr.Left, dr.Right);
  if (dr.Bottom < dr.Top) std::swap(dr.Top, dr.Bottom);
  const TRect dev = SatOffset(dr, m_s.ViewportOrg);
  if (!RopUsesSource(rop)) {
    RopRect(dev, rop, nullptr);
    return;
  }
  if (!src || !src->m_target || sw == 0 || sh == 0) return;
  const TRect visible = IntersectRect(dev, Clip().Box());
  if (visible.IsEmpty()) return;

  const Surface& ss = *src->m_target;
  TRect sr = SatRect(sx, sy, std::int64_t{sx} + sw, std::int64_t{sy} + sh);
  if (sr.Right < sr.Left) std::swap(sr.Left, sr.Right);
  if (sr.Bottom < sr.Top) std::swap(sr.Top, sr.Bottom);
  sr = SatOffset(sr, src->m_s.ViewportOrg);

  SourceBlock block;
  if (m_target->Mono() && !ss.Mono()) {
    block.conv = SourceBlock::ToMono;
    block.srcBk = PixelFromColorRef(src->m_s.BkColor);
  } else if (!m_target->Mono() && ss.Mono()) {
    block.conv = SourceBlock::ToColor;
    block.fg = DevicePixel(m_s.TextColor);
    block.bg = DevicePixel(m_s.BkColor);
  }

  Surface scratch;
  TRect target;
  if (!mirrorX && !mirrorY && dev.Width() == sr.Width() && dev.Height() == sr.Height()) {
    // One to one: read the source in place, where it exists.
    block.offX = sr.Left - dev.Left;
    block.offY = sr.Top - dev.Top;
    target = IntersectRect(visible,
                           TRect{0, 0, ss.Width(), ss.Height()}.Offset(-block.offX, -block.offY));
    if (target.IsEmpty()) return;
    block.surf = &ss;
    if (&ss == m_target) {
      // Overlapping source and destination on one surface: read a copy.
      const TRect from = target.Offset(block.offX, block.offY);
      scratch = Surface(from.Width(), from.Height());
      for (int r = 0; r < from.Height(); ++r) {
        std::memcpy(scratch.Row(r), ss.Row(from.Top + r) + from.Left,
                    sizeof(Pixel) * static_cast<std::size_t>(from.Width()));
      }
      block.surf = &scratch;
      block.offX = -target.Left;
      block.offY = -target.Top;
    }
  } else {
    // Stretched or mirrored: sample the source into a scratch block the
    // size of the visible destination, nearest pixel.
    // Maps only for the visible part of the destination, whose size the
    // clip bounds, however large the requested destination is.
    const int vc0 = visible.Left - dev.Left, vr0 = visible.Top - dev.Top;
    const std::vector<int> cols =
        ScanMap(dev.Width(), vc0, visible.Right - dev.Left, sr.Left, sr.Width(), mirrorX);
    const std::vector<int> rows =
        ScanMap(dev.Height(), vr0, visible.Bottom - dev.Top, sr.Top, sr.Height(), mirrorY);
    const auto [c0, c1] = ValidRun(cols, ss.Width());
    const auto [r0, r1] = ValidRun(rows, ss.Height());
    if (c0 >= c1 || r0 >= r1) return;
    target = {visible.Left + c0, visible.Top + r0, visible.Left + c1, visible.Top + r1};
    scratch = Surface(target.Width(), target.Height(), ss.Kind());
    // Shrinking in the BLACKONWHITE and WHITEONBLACK modes keeps what the
    // deleted scans held by and-ing or or-ing them into the kept one; the
    // other modes simply delete them.
    const bool andScans = m_s.Stretch == BLACKONWHITE, orScans = m_s.Stretch == WHITEONBLACK;
    const bool combine =
        (andScans || orScans) && (sr.Width() > dev.Width() || sr.Height() > dev.Height());
    // Source scans [first, last) that fold into destination index i of n
    // (the same division as ScanMap, one step further for the end).
    auto scans = [](int i, int n, int start, int len, bool mirror, int limit) {
      const int k = mirror ? n - 1 - i : i;
      const int lo = start + static_cast<int>((static_cast<std::int64_t>(k) * len) / n);
      const int hi =
          std::max(lo + 1, start + static_cast<int>((static_cast<std::int64_t>(k + 1) * len) / n));
      return std::pair<int, int>{std::max(lo, 0), std::min(hi, limit)};
    };
    for (int r = 0; r < target.Height(); ++r) {
      const int j = target.Top - dev.Top + r;
      Pixel* out = scratch.Row(r);
      for (int c = 0; c < target.Width(); ++c) {
        const int i = target.Left - dev.Left + c;
        if (!combine) {
          out[c] = ss.Row(
              rows[static_cast<std::size_t>(j - vr0)])[cols[static_cast<std::size_t>(i - vc0)]];
          continue;
        }
        const auto [x0, x1] = scans(i, dev.Width(), sr.Left, sr.Width(), mirrorX, ss.Width());
        const auto [y0, y1] = scans(j, dev.Height(), sr.Top, sr.Height(), mirrorY, ss.Height());
        Pixel acc = andScans ? kPixelMask : 0u;
        for (int yy = y0; yy < y1; ++yy) {
          const Pixel* srow = ss.Row(yy);
          for (int xx = x0; xx < x1; ++xx) acc = andScans ? (acc & srow[xx]) : (acc | srow[xx]);
        }
        out[c] = acc;
      }
    }
    block.surf = &scratch;
    block.offX = -target.Left;
    block.offY = -target.Top;
  }
  RopRect(target, rop, &block);
}

}  // namespace qk::gdi
