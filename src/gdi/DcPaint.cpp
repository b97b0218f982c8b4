/*
 * Answers clip queries for the banded rectangle list and writes one row of pixels in an ink.
 * PaintRow does no clipping itself, so callers pass it a span already cut to the clip. Solid inks
 * pick their mix mode once per span, while tiled inks look up the tile pixel by pixel.
 */
#include "DcPaint.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace qk::gdi {

// With bands 0-10 and 20-30, y = 10 yields the second, which starts below y, so callers must test
// Top too.
std::vector<TRect>::const_iterator ClipList::FirstBelow(int y) const {
  // Banded rectangles: bottoms never decrease from one band to the next.
  return std::lower_bound(m_rects.begin(), m_rects.end(), y,
                          [](const TRect& t, int yy) { return t.Bottom <= yy; });
}

bool ClipList::Contains(int x, int y) const {
  if (!m_box.Contains({x, y})) return false;
  // The box is the union of the list, so for one rectangle the test above has settled it.
  if (m_rects.size() == 1) return true;
  for (auto it = FirstBelow(y); it != m_rects.end() && it->Top <= y; ++it) {
    if (it->Contains({x, y})) return true;
  }
  return false;
}

namespace {

// Wraps a into 0..m-1 for positive m; % keeps the dividend's sign, so -3 with m = 8 gives -3, then
// 5.
inline int Mod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}

void SolidRow(Pixel* row, int x0, int x1, Pixel c, int rop2) {
  Pixel* b = row + x0;
  Pixel* e = row + x1;
  switch (rop2) {
    case R2_COPYPEN:
      FillPixels(b, static_cast<std::size_t>(e - b), c);
      return;
    case R2_BLACK:
      FillPixels(b, static_cast<std::size_t>(e - b), 0u);
      return;
    case R2_WHITE:
      FillPixels(b, static_cast<std::size_t>(e - b), kPixelMask);
      return;
    case R2_NOTCOPYPEN:
      // The mask clears the bits outside kPixelMask that ~ would set.
      FillPixels(b, static_cast<std::size_t>(e - b), ~c & kPixelMask);
      return;
    case R2_NOP:
      return;
    case R2_NOT:
      for (; b != e; ++b) *b = ~*b & kPixelMask;
      return;
    case R2_XORPEN:
      for (; b != e; ++b) *b ^= c;
      return;
    case R2_MASKPEN:
      for (; b != e; ++b) *b &= c;
      return;
    case R2_MERGEPEN:
      for (; b != e; ++b) *b |= c;
      return;
    default:
      for (; b != e; ++b) *b = ApplyRop2(rop2, c, *b);
      return;
  }
}

}  // namespace

void PaintRow(Surface& s, int y, int x0, int x1, const Dc::Ink& ink) {
  if (ink.none || x0 >= x1) return;
  Pixel* row = s.Row(y);
  if (ink.solid) {
    SolidRow(row, x0, x1, ink.color, ink.rop2);
    return;
  }
  const int v = Mod(y - ink.orgY, ink.th);
  const Pixel* trow = ink.tile.data() + static_cast<std::size_t>(v) * ink.tw;
  const std::uint8_t* mrow =
      ink.mask.empty() ? nullptr : ink.mask.data() + static_cast<std::size_t>(v) * ink.tw;
  int u = Mod(x0 - ink.orgX, ink.tw);
  for (int x = x0; x < x1; ++x) {
    if (!mrow || mrow[u]) {
      row[x] = ink.rop2 == R2_COPYPEN ? trow[u] : ApplyRop2(ink.rop2, trow[u], row[x]);
    }
    // Wrapping by comparison spares a division per pixel.
    if (++u == ink.tw) u = 0;
  }
}

}  // namespace qk::gdi
