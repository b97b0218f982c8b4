// Scan conversion of the curved and polygonal shapes with the classic pixel
// rules: which pixels a one-pixel pen visits along an outline, which pixels
// the brush fills inside it, what a region of that shape covers, and what a
// wide round pen covers along a path. Pure geometry: no device state.
//
// Boxes are given as the drawing calls take them (corners in any order, right
// and bottom excluded). Curved outlines come from one list of the ellipse's
// outline pixels, anticlockwise, in which a pixel on an axis of the box is
// listed once for each quarter it belongs to; outlines are drawn as polylines
// through list entries, so a path may visit a pixel twice and painters with
// mix modes such as xor paint it twice. Span lists follow the contract of
// Spans.h. A box or point farther than kMaxShapeCoord from the origin raises
// EInvalidOperation.
#pragma once

#include <span>

#include "Spans.h"
#include "quorvelkit/rtl/Types.h"

namespace qk::gdi::shapes {

constexpr int kMaxShapeCoord = 1 << 20;

enum class FillMode { Alternate, Winding };

// The box a psInsideFrame pen of `width` strokes, so that its whole width
// lies inside `box` (normalised; widths of 1 or less leave it as it is).
TRect InsideFrame(const TRect& box, int width);

// The vertices curved outlines are drawn through: the ellipse's outline
// list; an arc's run of it between the radials (1 to all of its entries);
// the same followed by the box centre for a pie. A chord's are the arc's.
PixelPath EllipseVertices(const TRect& box);
PixelPath ArcVertices(const TRect& box, TPoint radial1, TPoint radial2);
PixelPath PieVertices(const TRect& box, TPoint radial1, TPoint radial2);

// Cosmetic outlines: the pixels a one-pixel pen paints, in drawing order.
PixelPath EllipseOutline(const TRect& box);
PixelPath ArcOutline(const TRect& box, TPoint radial1, TPoint radial2);
PixelPath PieOutline(const TRect& box, TPoint radial1, TPoint radial2);
PixelPath ChordOutline(const TRect& box, TPoint radial1, TPoint radial2);
PixelPath RoundRectOutline(const TRect& box, int ellipseW, int ellipseH);

// What the brush fills. With `penless` true, the whole filled shape as a
// clear pen leaves it. With `penless` false, for ellipses the pixels inside
// the outline only; for rounded rectangles the whole shape when both corner
// sides are 3 or more (the pen is painted over it), else inside only. Pies and chords fill the
// polygon through their vertices (left and top edges in, right and bottom edges out), with or
// without a pen.
SpanList EllipseInterior(const TRect& box, bool penless = false);
SpanList PieInterior(const TRect& box, TPoint radial1, TPoint radial2);
SpanList ChordInterior(const TRect& box, TPoint radial1, TPoint radial2);
SpanList RoundRectInterior(const TRect& box, int ellipseW, int ellipseH, bool penless = false);
SpanList RectangleInterior(const TRect& box);  // inside a one-pixel frame
SpanList PolygonInterior(std::span<const TPoint> pts, FillMode mode);
SpanList PolyPolygonInterior(std::span<const TPoint> pts, std::span<const int> counts,
                             FillMode mode);

// Area a geometric pen of `width` (round caps and joins) covers.
SpanList WidePolyline(std::span<const TPoint> pts, bool closed, int width);
SpanList WideEllipse(const TRect& box, int width);
SpanList WideArc(const TRect& box, TPoint radial1, TPoint radial2, int width);
SpanList WidePie(const TRect& box, TPoint radial1, TPoint radial2, int width);
SpanList WideChord(const TRect& box, TPoint radial1, TPoint radial2, int width);
SpanList WideRoundRect(const TRect& box, int ellipseW, int ellipseH, int width);

// Region shapes (CreateEllipticRgn and its kin).
SpanList EllipseRegion(const TRect& box);
SpanList RoundRectRegion(const TRect& box, int ellipseW, int ellipseH);
SpanList PolygonRegion(std::span<const TPoint> pts, FillMode mode);
SpanList PolyPolygonRegion(std::span<const TPoint> pts, std::span<const int> counts, FillMode mode);

// The pixels of `from` that are not in `cut`; both follow the span-list
// contract, and so does the result.
SpanList SubtractSpans(const SpanList& from, const SpanList& cut);

// Sorts spans by row and column and merges overlapping or touching ones, so
// that the result satisfies the span-list contract.
void NormaliseSpans(SpanList& spans);

}  // namespace qk::gdi::shapes
