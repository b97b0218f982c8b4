// Polygon scan conversion that hands its spans on as it finds them, cut to
// a window (the part of the plane that can show: a device's clip box, in
// logical coordinates). A painter takes the spans straight away instead of
// keeping a list, and a polygon much larger than the window costs only its
// edges and the window's rows.
#pragma once

#include <span>

#include "Shapes.h"

namespace qk::gdi::shapes {

// Receives a fill's spans a batch at a time, in the order of the span-list
// contract (by row, then column; within a row none overlap or touch, also
// across batches).
class SpanSink {
 public:
  virtual void Take(std::span<const Span> spans) = 0;

 protected:
  ~SpanSink() = default;
};

// The spans PolyPolygonInterior gives, cut to `window`: rows
// window.Top <= y < window.Bottom, columns window.Left <= x < window.Right.
// Raises EInvalidOperation as PolyPolygonInterior does.
void ScanPolyPolygon(std::span<const TPoint> pts, std::span<const int> counts, FillMode mode,
                     const TRect& window, SpanSink& sink);

}  // namespace qk::gdi::shapes
