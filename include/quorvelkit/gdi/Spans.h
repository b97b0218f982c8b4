// Scan-line coverage shared by the rasteriser, the shape geometry and the
// region code: a shape is the set of pixels its spans cover, and a
// one-pixel outline is the ordered list of pixels a cosmetic pen visits.
#pragma once

#include <vector>

#include "quorvelkit/rtl/Types.h"

namespace qk::gdi {

// Row y, columns x0 <= x < x1.
struct Span {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// Spans sorted by y, then x0, with no two spans of a row overlapping or
// touching (producers merge them), so a span list paints each pixel once.
using SpanList = std::vector<Span>;

// Pixels of a one-pixel outline in drawing order; pen styles (dashes and
// dots) advance their pattern along this order. A pixel may repeat where
// the outline returns over itself; painters that must touch a pixel once
// (mix modes such as xor) rely on the producer to say whether it repeats.
using PixelPath = std::vector<TPoint>;

}  // namespace qk::gdi
