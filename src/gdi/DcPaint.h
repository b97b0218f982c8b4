// Internal painting helpers of the device context: what a pen or brush puts
// on a pixel (an Ink) and the clipped span and pixel painters.
#pragma once

#include <cstring>
#include <span>
#include <vector>

#include "PixelFill.h"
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

// Paints [x0, x1) of one device row of `s` with the ink.
void PaintRow(Surface& s, int y, int x0, int x1, const Dc::Ink& ink);

}  // namespace qk::gdi
