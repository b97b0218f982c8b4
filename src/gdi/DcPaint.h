// Internal painting helpers of the device context: what a pen or brush puts
// on a pixel (an Ink) and the clipped span and pixel painters.
#pragma once

#include <cstring>
#include <cwchar>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <span>
#include <vector>

#include "Spans.h"
#include "quorvelkit/gdi/Dc.h"

namespace qk::gdi {

// What one painting pass writes: a solid colour or a tiled pattern, each
// pixel combined with the destination by a mix mode. A tile pixel whose
// mask entry is 0 is skipped (hatch gaps in transparent mode).
struct Dc::Ink {
  bool none = false;  // a clear brush or pen paints nothing
  int rop2 = R2_COPYPEN;
  bool solid = true;
  Pixel color = 0;
  std::vector<Pixel> tile;         // tw x th, rows top to bottom
  std::vector<std::uint8_t> mask;  // empty = every tile pixel painted
  int tw = 0;
  int th = 0;
  int orgX = 0;  // device pixel where tile (0, 0) falls
  int orgY = 0;
};

// Band-aware list of device clip rectangles, ready for span clipping.
class ClipList {
 public:
  explicit ClipList(std::vector<TRect> rects) : m_rects(std::move(rects)) {
    for (const TRect& r : m_rects) m_box = UnionRect(m_box, r);
  }
  const TRect& Box() const { return m_box; }
  bool Single() const { return m_rects.size() == 1; }
  bool Contains(int x, int y) const;
  // Calls f(x0, x1) for each part of row y, [x0, x1), inside the clip.
  template <class F>
  void ForRow(int y, int x0, int x1, F&& f) const {
    if (y < m_box.Top || y >= m_box.Bottom) return;
    if (m_rects.size() == 1) {
      const int a = std::max(x0, m_box.Left), b = std::min(x1, m_box.Right);
      if (a < b) f(a, b);
      return;
    }
    for (auto it = FirstBelow(y); it != m_rects.end() && it->Top <= y; ++it) {
      if (it->Bottom <= y) continue;
      const int a = std::max(x0, it->Left), b = std::min(x1, it->Right);
      if (a < b) f(a, b);
    }
  }

 private:
  std::vector<TRect>::const_iterator FirstBelow(int y) const;
  std::vector<TRect> m_rects;
  TRect m_box;
};

// Fills n pixels with c. With SSE2 (every x86-64) runs are written four
// pixels per store, by size class: up to 32 pixels a fixed set of stores
// from both ends that may overlap, longer runs sixteen pixels per step and
// the last sixteen from the end. Which class a run falls in rarely changes
// from one row of a shape to the next, while an exact loop count would, and
// a mispredicted loop exit costs as much as a dozen stores. Elsewhere, where
// wchar_t is a 32-bit word, the C library's wmemset; else a plain loop.
inline void FillPixels(Pixel* b, std::size_t n, Pixel c) {
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(c));
  auto put = [v](Pixel* p) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
  Pixel* const e = b + n;
  if (n >= 8) {
    if (n > 32) {
      for (; b + 16 < e; b += 16) {
        put(b);
        put(b + 4);
        put(b + 8);
        put(b + 12);
      }
      b = e - 16;
    } else if (n > 16) {
      put(b + 8);
      put(b + 12);
      put(e - 16);
      put(e - 12);
    }
    put(b);
    put(b + 4);
    put(e - 8);
    put(e - 4);
    return;
  }
  if (n >= 4) {
    put(b);
    put(e - 4);
    return;
  }
  if (n > 0) {
    // One to three pixels: the first, the middle and the last cover them.
    b[0] = c;
    b[n / 2] = c;
    b[n - 1] = c;
  }
#else
  if constexpr (sizeof(wchar_t) == sizeof(Pixel)) {
    if (n >= 16) {
      std::wmemset(reinterpret_cast<wchar_t*>(b), static_cast<wchar_t>(c), n);
      return;
    }
  }
  for (std::size_t i = 0; i < n; ++i) b[i] = c;
#endif
}

// Paints [x0, x1) of one device row of `s` with the ink.
void PaintRow(Surface& s, int y, int x0, int x1, const Dc::Ink& ink);

}  // namespace qk::gdi
