// Geometric pens wider than one pixel: the area a round pen covers along a
// path, with round caps and round joins.
#include <algorithm>

#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

SpanList WidePolyline(std::span<const TPoint>, bool, int) { return {}; }
SpanList WideEllipse(const TRect&, int) { return {}; }
SpanList WideArc(const TRect&, TPoint, TPoint, int) { return {}; }
SpanList WidePie(const TRect&, TPoint, TPoint, int) { return {}; }
SpanList WideChord(const TRect&, TPoint, TPoint, int) { return {}; }
SpanList WideRoundRect(const TRect&, int, int, int) { return {}; }

}  // namespace qk::gdi::shapes
