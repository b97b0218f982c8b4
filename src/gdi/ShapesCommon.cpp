// Helpers shared by every shape: span normalisation, the inside-frame box and
// the interior of a framed rectangle.
#include <algorithm>

#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

void NormaliseSpans(SpanList& spans) {
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  std::size_t n = 0;
  for (const Span& s : spans) {
    if (s.x1 <= s.x0) continue;
    if (n > 0 && spans[n - 1].y == s.y && spans[n - 1].x1 >= s.x0) {
      spans[n - 1].x1 = std::max(spans[n - 1].x1, s.x1);
    } else {
      spans[n++] = s;
    }
  }
  spans.resize(n);
}

TRect InsideFrame(const TRect& box, int width) {
  TRect b = Normalised(box);
  if (width <= 1) return b;
  // The pen's centre line runs half a width inside the box on each side.
  const int in = width / 2;
  const int out = width - 1 - in;
  b.Left += in;
  b.Top += in;
  b.Right -= out;
  b.Bottom -= out;
  if (b.Right < b.Left) b.Right = b.Left;
  if (b.Bottom < b.Top) b.Bottom = b.Top;
  return b;
}

SpanList RectangleInterior(const TRect& box) {
  const TRect b = Normalised(box);
  SpanList out;
  for (int y = b.Top + 1; y < b.Bottom - 1; ++y) {
    if (b.Right - 1 > b.Left + 1) out.push_back({y, b.Left + 1, b.Right - 1});
  }
  return out;
}

}  // namespace qk::gdi::shapes
