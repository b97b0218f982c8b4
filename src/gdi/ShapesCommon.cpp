// Helpers shared by every shape: span normalisation, the inside-frame box and
// the interior of a framed rectangle.
#include <algorithm>

#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

void NormaliseSpans(SpanList& spans) {
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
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

SpanList SubtractSpans(const SpanList& from, const SpanList& cut) {
  SpanList out;
  out.reserve(from.size());
  // Both lists are sorted by row and column, so one pass over each.
  std::size_t j = 0;
  for (const Span& f : from) {
    while (j < cut.size() && (cut[j].y < f.y || (cut[j].y == f.y && cut[j].x1 <= f.x0))) ++j;
    int x = f.x0;
    for (std::size_t k = j; k < cut.size() && cut[k].y == f.y && cut[k].x0 < f.x1; ++k) {
      if (cut[k].x0 > x) out.push_back({f.y, x, cut[k].x0});
      x = std::max(x, cut[k].x1);
    }
    if (x < f.x1) out.push_back({f.y, x, f.x1});
  }
  return out;
}

TRect InsideFrame(const TRect& box, int width) {
  TRect b = Normalised(box);
  if (width <= 1) return b;
  // The pen's centre line runs half a width inside the box on each side:
  // the first and last pixel columns move in by w / 2 and (w - 1) / 2.
  // Where the pen is wider than the box they cross over and swap back.
  auto shrink = [width](int& lo, int& hi) {
    int first = lo + width / 2, last = hi - 1 - (width - 1) / 2;
    if (last < first) std::swap(first, last);
    lo = first;
    hi = last + 1;
  };
  shrink(b.Left, b.Right);
  shrink(b.Top, b.Bottom);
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
