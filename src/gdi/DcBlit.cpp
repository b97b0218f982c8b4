// Ternary raster operations: PatBlt, BitBlt and StretchBlt, with colour to
// monochrome and monochrome to colour conversion of the source.
#include <algorithm>
#include <cstring>

#include "DcPaint.h"
#include "quorvelkit/gdi/Dc.h"

namespace qk::gdi {

namespace {

// A source block already converted to the destination's kind, one pixel
// per destination pixel; `valid` is 0 where the source lay outside its
// bitmap (those destination pixels are left alone).
}  // namespace

struct Dc::SourceBlock {
  int w = 0;
  int h = 0;
  std::vector<Pixel> px;
  std::vector<std::uint8_t> valid;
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
void RowOp(Pixel* d, const Pixel* s, const std::uint8_t* valid, int n, const Dc::Ink& ink, int x0,
           int y, Op op) {
  for (int i = 0; i < n; ++i) {
    if (valid && !valid[i]) continue;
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
  const ClipList clip(ClipRects());
  const int y0 = std::max(deviceRect.Top, clip.Box().Top);
  const int y1 = std::min(deviceRect.Bottom, clip.Box().Bottom);
  for (int y = y0; y < y1; ++y) {
    clip.ForRow(y, deviceRect.Left, deviceRect.Right, [&](int a, int b) {
      Pixel* d = m_target->Row(y) + a;
      const Pixel* s = nullptr;
      const std::uint8_t* valid = nullptr;
      if (block) {
        const std::size_t off =
            static_cast<std::size_t>(y - deviceRect.Top) * block->w + (a - deviceRect.Left);
        s = block->px.data() + off;
        valid = block->valid.empty() ? nullptr : block->valid.data() + off;
      }
      const int n = b - a;
      switch (table) {
        case 0x00: RowOp(d, s, valid, n, ink, a, y, [](Pixel, Pixel, Pixel) { return 0u; }); break;
        case 0xFF: RowOp(d, s, valid, n, ink, a, y, [](Pixel, Pixel, Pixel) { return kPixelMask; }); break;
        case 0x55: RowOp(d, s, valid, n, ink, a, y, [](Pixel, Pixel, Pixel dd) { return ~dd; }); break;
        case 0xCC:
          if (!valid) {
            std::memcpy(d, s, sizeof(Pixel) * static_cast<std::size_t>(n));
          } else {
            RowOp(d, s, valid, n, ink, a, y, [](Pixel, Pixel ss, Pixel) { return ss; });
          }
          break;
        case 0xF0:
          if (ink.solid && !valid) {
            std::fill(d, d + n, ink.color);
          } else {
            RowOp(d, s, valid, n, ink, a, y, [](Pixel p, Pixel, Pixel) { return p; });
          }
          break;
        case 0x5A: RowOp(d, s, valid, n, ink, a, y, [](Pixel p, Pixel, Pixel dd) { return p ^ dd; }); break;
        case 0x66: RowOp(d, s, valid, n, ink, a, y, [](Pixel, Pixel ss, Pixel dd) { return ss ^ dd; }); break;
        case 0x88: RowOp(d, s, valid, n, ink, a, y, [](Pixel, Pixel ss, Pixel dd) { return ss & dd; }); break;
        case 0xEE: RowOp(d, s, valid, n, ink, a, y, [](Pixel, Pixel ss, Pixel dd) { return ss | dd; }); break;
        case 0x33: RowOp(d, s, valid, n, ink, a, y, [](Pixel, Pixel ss, Pixel) { return ~ss; }); break;
        default:
          RowOp(d, s, valid, n, ink, a, y,
                [table](Pixel p, Pixel ss, Pixel dd) { return ApplyRop3(table, p, ss, dd); });
          break;
      }
    });
  }
}

void Dc::BitBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, std::uint32_t rop) {
  StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

void Dc::StretchBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, int sw, int sh,
                    std::uint32_t rop) {
  if (!m_target || w == 0 || h == 0) return;
  // A negative destination extent mirrors; the block is built left to
  // right and top to bottom over the normalised destination.
  const bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
  TRect dr{x, y, x + w, y + h};
  if (dr.Right < dr.Left) std::swap(dr.Left, dr.Right);
  if (dr.Bottom < dr.Top) std::swap(dr.Top, dr.Bottom);
  const TRect dev = dr.Offset(m_s.ViewportOrg.X, m_s.ViewportOrg.Y);
  if (!RopUsesSource(rop)) {
    RopRect(dev, rop, nullptr);
    return;
  }
  if (!src || !src->m_target || sw == 0 || sh == 0) return;
  // Only the part of the destination that is inside the clip needs source.
  const TRect visible = IntersectRect(dev, [&] {
    TRect box;
    for (const TRect& r : ClipRects()) box = UnionRect(box, r);
    return box;
  }());
  if (visible.IsEmpty()) return;

  const Surface& ss = *src->m_target;
  TRect sr{sx, sy, sx + sw, sy + sh};
  if (sr.Right < sr.Left) std::swap(sr.Left, sr.Right);
  if (sr.Bottom < sr.Top) std::swap(sr.Top, sr.Bottom);
  sr = sr.Offset(src->m_s.ViewportOrg.X, src->m_s.ViewportOrg.Y);
  const int dw = dev.Width(), dh = dev.Height();
  const int srw = sr.Width(), srh = sr.Height();

  SourceBlock block;
  block.w = dw;
  block.h = dh;
  block.px.assign(static_cast<std::size_t>(dw) * dh, 0);
  bool anyInvalid = false;
  std::vector<std::uint8_t> valid(static_cast<std::size_t>(dw) * dh, 1);

  const bool toMono = m_target->Mono() && !ss.Mono();
  const bool toColor = !m_target->Mono() && ss.Mono();
  const Pixel srcBk = PixelFromColorRef(src->m_s.BkColor);
  const Pixel fg = DevicePixel(m_s.TextColor), bg = DevicePixel(m_s.BkColor);

  std::vector<int> colMap(static_cast<std::size_t>(dw));
  for (int i = 0; i < dw; ++i) {
    const int k = mirrorX ? dw - 1 - i : i;
    colMap[static_cast<std::size_t>(i)] =
        sr.Left + static_cast<int>((static_cast<std::int64_t>(k) * srw) / dw);
  }
  for (int j = 0; j < dh; ++j) {
    const int dyAbs = dev.Top + j;
    Pixel* out = block.px.data() + static_cast<std::size_t>(j) * dw;
    std::uint8_t* ok = valid.data() + static_cast<std::size_t>(j) * dw;
    if (dyAbs < visible.Top || dyAbs >= visible.Bottom) continue;
    const int k = mirrorY ? dh - 1 - j : j;
    const int syy = sr.Top + static_cast<int>((static_cast<std::int64_t>(k) * srh) / dh);
    if (syy < 0 || syy >= ss.Height()) {
      std::fill(ok, ok + dw, 0);
      anyInvalid = true;
      continue;
    }
    const Pixel* srow = ss.Row(syy);
    for (int i = 0; i < dw; ++i) {
      const int sxx = colMap[static_cast<std::size_t>(i)];
      if (sxx < 0 || sxx >= ss.Width()) {
        ok[i] = 0;
        anyInvalid = true;
        continue;
      }
      Pixel p = srow[sxx];
      if (toMono) p = p == srcBk ? kPixelMask : 0u;
      else if (toColor) p = p ? bg : fg;
      out[i] = p;
    }
  }
  if (anyInvalid) block.valid = std::move(valid);
  RopRect(dev, rop, &block);
}

}  // namespace qk::gdi
