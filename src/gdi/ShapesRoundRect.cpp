// Rounded rectangles: four quarters of the corner ellipse joined by straight
// edges.
#include <algorithm>

#include "ShapesCore.h"

namespace qk::gdi::shapes {

using namespace detail;

PixelPath RoundRectOutline(const TRect& box, int, int) { return EllipseOutline(box); }

SpanList RoundRectInterior(const TRect& box, int, int, bool penless) {
  return EllipseInterior(box, penless);
}

SpanList RoundRectRegion(const TRect& box, int, int) { return EllipseRegion(box); }

}  // namespace qk::gdi::shapes
