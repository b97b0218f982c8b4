// Polygon scan conversion that hands its spans on as it finds them, cut to
// a window (the part of the plane that can show: a device's clip box, in
// logical coordinates). A painter takes the spans straight away instead of
// keeping a list, and a polygon much larger than the window costs only its
// edges and the window's rows.
#pragma once

#include <cstddef>
#include <cstdint>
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

// A solid colour copied onto 32-bit pixel rows: the span (y, x0, x1) covers
// base[(y + dy) stride + x + dx] for x0 <= x < x1. The window passed with it
// must lie inside the rows, since spans go onto them unchecked.
struct SolidRows {
  std::uint32_t* base = nullptr;
  std::ptrdiff_t stride = 0;
  int dx = 0, dy = 0;
  std::uint32_t color = 0;
};

// The same spans painted as each row is found, without handing them on:
// a small fill is then no more than its crossings and its pixel runs.
void ScanPolyPolygon(std::span<const TPoint> pts, std::span<const int> counts, FillMode mode,
                     const TRect& window, const SolidRows& rows);

}  // namespace qk::gdi::shapes
