// Device-context shapes: polylines, rectangles, ellipses, arcs, pies,
// chords, rounded rectangles and polygons. The scan conversion comes from
// the shape geometry; this file picks the pen and brush passes and paints
// them, the interior first and then the outline.
#include <algorithm>
#include <initializer_list>

#include "DcPaint.h"
#include "LinePath.h"
#include "PolygonScan.h"
#include "Shapes.h"
#include "quorvelkit/gdi/Dc.h"

namespace qk::gdi {

namespace {

bool Styled(PenStyle s) {
  return s == PenStyle::Dash || s == PenStyle::Dot || s == PenStyle::DashDot ||
         s == PenStyle::DashDotDot;
}

shapes::FillMode ToShapes(PolyFillMode m) {
  return m == WINDING ? shapes::FillMode::Winding : shapes::FillMode::Alternate;
}

// The geometry refuses coordinates beyond its range; like the classic
// device, a drawing call with such coordinates draws nothing.
bool InRange(std::initializer_list<int> values) {
  for (int v : values) {
    if (v < -shapes::kMaxShapeCoord || v > shapes::kMaxShapeCoord) return false;
  }
  return true;
}

TRect Normalised(int l, int t, int r, int b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return {l, t, r, b};
}

}  // namespace

void Dc::OutlineAndFill(const std::vector<Span>& interior, const PixelPath& outline,
                        const std::vector<Span>& wide) {
  const int ox = m_s.ViewportOrg.X, oy = m_s.ViewportOrg.Y;
  if (m_s.Pen.Style == PenStyle::Clear) {
    PaintSpansWith(interior, ox, oy, BrushInk(m_s.Brush, m_s.Rop2));
    return;
  }
  if (m_s.Pen.Width > 1) {
    // A wide pen's pixels are painted once, by the pen alone: the brush
    // covers only what the pen does not.
    PaintSpansWith(shapes::SubtractSpans(interior, wide), ox, oy, BrushInk(m_s.Brush, m_s.Rop2));
    PaintSpansWith(wide, ox, oy, PenInk());
  } else {
    PaintSpansWith(interior, ox, oy, BrushInk(m_s.Brush, m_s.Rop2));
    PaintPath(outline, ox, oy, Styled(m_s.Pen.Style));
  }
}

void Dc::StrokeWide(const std::vector<Span>& spans) {
  PaintSpansWith(spans, m_s.ViewportOrg.X, m_s.ViewportOrg.Y, PenInk());
}

void Dc::Polyline(std::span<const TPoint> points) {
  if (points.size() < 2 || m_s.Pen.Style == PenStyle::Clear) return;
  if (m_s.Pen.Width > 1) {
    for (const TPoint& p : points) {
      if (!InRange({p.X, p.Y})) return;
    }
    StrokeWide(shapes::WidePolyline(points, false, m_s.Pen.Width));
    return;
  }
  PaintLines(points, Styled(m_s.Pen.Style));
}

void Dc::Rectangle(int left, int top, int right, int bottom) {
  if (!InRange({left, top, right, bottom})) return;
  TRect box = Normalised(left, top, right, bottom);
  // Rows of the brush are generated only where the clip box can show them.
  const TRect visible = Clip().Box().Offset(-m_s.ViewportOrg.X, -m_s.ViewportOrg.Y);
  auto rows = [&](const TRect& in) {
    SpanList spans;
    if (in.Right <= in.Left) return spans;
    for (int y = std::max(in.Top, visible.Top); y < std::min(in.Bottom, visible.Bottom); ++y) {
      spans.push_back({y, in.Left, in.Right});
    }
    return spans;
  };
  if (m_s.Pen.Style == PenStyle::Clear) {
    // Without a pen the brush covers the box less its right column and
    // bottom row, where the pen would have been.
    OutlineAndFill(rows({box.Left, box.Top, box.Right - 1, box.Bottom - 1}), {}, {});
    return;
  }
  if (m_s.Pen.Width > 1) {
    if (m_s.Pen.Style == PenStyle::InsideFrame) box = shapes::InsideFrame(box, m_s.Pen.Width);
    const TPoint corners[4] = {{box.Left, box.Top},
                               {box.Right - 1, box.Top},
                               {box.Right - 1, box.Bottom - 1},
                               {box.Left, box.Bottom - 1}};
    OutlineAndFill(shapes::RectangleInterior(box), {},
                   shapes::WidePolyline(corners, true, m_s.Pen.Width));
    return;
  }
  PaintSpansWith(rows({box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1}),
                 m_s.ViewportOrg.X, m_s.ViewportOrg.Y, BrushInk(m_s.Brush, m_s.Rop2));
  if (box.IsEmpty()) return;
  // The outline anticlockwise from the top right corner, where dash
  // patterns start, walked only where it crosses the clip.
  const TPoint c[5] = {{box.Right - 1, box.Top},
                       {box.Left, box.Top},
                       {box.Left, box.Bottom - 1},
                       {box.Right - 1, box.Bottom - 1},
                       {box.Right - 1, box.Top}};
  PaintLines(c, Styled(m_s.Pen.Style));
}

void Dc::Ellipse(int left, int top, int right, int bottom) {
  if (!InRange({left, top, right, bottom})) return;
  TRect box{left, top, right, bottom};
  const bool wide = m_s.Pen.Width > 1 && m_s.Pen.Style != PenStyle::Clear;
  if (wide && m_s.Pen.Style == PenStyle::InsideFrame) box = shapes::InsideFrame(box, m_s.Pen.Width);
  // Under a one-pixel pen the brush covers what the pen-less ellipse fills,
  // outline pixels included, and the pen is painted over it (both passes
  // show under xor-like mix modes); a wider pen alone paints where it lies.
  OutlineAndFill(shapes::EllipseInterior(box, Penless() || !wide),
                 wide ? PixelPath{} : shapes::EllipseOutline(box),
                 wide ? shapes::WideEllipse(box, m_s.Pen.Width) : SpanList{});
}

void Dc::RoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  if (!InRange({left, top, right, bottom, ellipseW, ellipseH})) return;
  TRect box{left, top, right, bottom};
  const bool wide = m_s.Pen.Width > 1 && m_s.Pen.Style != PenStyle::Clear;
  if (wide && m_s.Pen.Style == PenStyle::InsideFrame) box = shapes::InsideFrame(box, m_s.Pen.Width);
  OutlineAndFill(shapes::RoundRectInterior(box, ellipseW, ellipseH, Penless()),
                 wide ? PixelPath{} : shapes::RoundRectOutline(box, ellipseW, ellipseH),
                 wide ? shapes::WideRoundRect(box, ellipseW, ellipseH, m_s.Pen.Width) : SpanList{});
}

void Dc::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  if (!InRange({left, top, right, bottom, x3, y3, x4, y4})) return;
  TRect box{left, top, right, bottom};
  const bool wide = m_s.Pen.Width > 1 && m_s.Pen.Style != PenStyle::Clear;
  if (wide && m_s.Pen.Style == PenStyle::InsideFrame) box = shapes::InsideFrame(box, m_s.Pen.Width);
  OutlineAndFill({}, wide ? PixelPath{} : shapes::ArcOutline(box, {x3, y3}, {x4, y4}),
                 wide ? shapes::WideArc(box, {x3, y3}, {x4, y4}, m_s.Pen.Width) : SpanList{});
}

void Dc::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  if (!InRange({left, top, right, bottom, x3, y3, x4, y4})) return;
  TRect box{left, top, right, bottom};
  const bool wide = m_s.Pen.Width > 1 && m_s.Pen.Style != PenStyle::Clear;
  if (wide && m_s.Pen.Style == PenStyle::InsideFrame) box = shapes::InsideFrame(box, m_s.Pen.Width);
  OutlineAndFill(shapes::PieInterior(box, {x3, y3}, {x4, y4}),
                 wide ? PixelPath{} : shapes::PieOutline(box, {x3, y3}, {x4, y4}),
                 wide ? shapes::WidePie(box, {x3, y3}, {x4, y4}, m_s.Pen.Width) : SpanList{});
}

void Dc::Chord(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  if (!InRange({left, top, right, bottom, x3, y3, x4, y4})) return;
  TRect box{left, top, right, bottom};
  const bool wide = m_s.Pen.Width > 1 && m_s.Pen.Style != PenStyle::Clear;
  if (wide && m_s.Pen.Style == PenStyle::InsideFrame) box = shapes::InsideFrame(box, m_s.Pen.Width);
  OutlineAndFill(shapes::ChordInterior(box, {x3, y3}, {x4, y4}),
                 wide ? PixelPath{} : shapes::ChordOutline(box, {x3, y3}, {x4, y4}),
                 wide ? shapes::WideChord(box, {x3, y3}, {x4, y4}, m_s.Pen.Width) : SpanList{});
}

void Dc::Polygon(std::span<const TPoint> points) {
  if (points.size() < 2) return;
  const int counts[1] = {static_cast<int>(points.size())};
  PolyPolygon(points, counts);
}

void Dc::PolyPolygon(std::span<const TPoint> points, std::span<const int> counts) {
  for (const TPoint& p : points) {
    if (!InRange({p.X, p.Y})) return;
  }
  const bool wide = m_s.Pen.Width > 1 && m_s.Pen.Style != PenStyle::Clear;
  if (!wide) {
    // The brush, painted as the scan finds its spans and only where the
    // clip box can show them, then a one-pixel outline.
    if (!m_target) return;
    struct Painter final : shapes::SpanSink {
      Dc& dc;
      const Ink ink;
      Painter(Dc& d, Ink i) : dc(d), ink(std::move(i)) {}
      void Take(std::span<const Span> spans) override {
        dc.PaintSpansWith(spans, dc.m_s.ViewportOrg.X, dc.m_s.ViewportOrg.Y, ink);
      }
    } painter(*this, BrushInk(m_s.Brush, m_s.Rop2));
    const ClipList& clip = Clip();
    if (!painter.ink.none && clip.Single() && painter.ink.solid && painter.ink.rop2 == R2_COPYPEN) {
      // One clip rectangle and one colour copied, the common fill: the scan
      // paints each row itself, its spans already cut to the clip box.
      const shapes::SolidRows rows{m_target->Data(), m_target->Width(), m_s.ViewportOrg.X,
                                   m_s.ViewportOrg.Y, painter.ink.color};
      shapes::ScanPolyPolygon(points, counts, ToShapes(m_s.FillMode), GetClipBox(), rows);
    } else if (!painter.ink.none) {
      shapes::ScanPolyPolygon(points, counts, ToShapes(m_s.FillMode), GetClipBox(), painter);
    }
    if (Penless()) return;
    if (!Styled(m_s.Pen.Style)) {
      // A solid outline is each polygon's closed polyline, walked only
      // where it crosses the clip: the pixels of the outline path, without
      // holding a path as long as the outline.
      std::vector<TPoint> ring;
      std::size_t at = 0;
      for (int c : counts) {
        if (c < 0 || at + static_cast<std::size_t>(c) > points.size()) break;
        const std::span<const TPoint> poly = points.subspan(at, static_cast<std::size_t>(c));
        at += static_cast<std::size_t>(c);
        if (poly.size() < 2) continue;
        ring.assign(poly.begin(), poly.end());
        ring.push_back(poly.front());
        PaintLines(ring, false);
      }
      return;
    }
  }
  SpanList interior;
  if (wide) interior = shapes::PolyPolygonInterior(points, counts, ToShapes(m_s.FillMode));
  PixelPath outline;
  SpanList stroke;
  std::size_t at = 0;
  for (int c : counts) {
    if (c < 0 || at + static_cast<std::size_t>(c) > points.size()) break;
    const std::span<const TPoint> poly = points.subspan(at, static_cast<std::size_t>(c));
    at += static_cast<std::size_t>(c);
    if (poly.size() < 2) continue;
    if (wide) {
      SpanList w = shapes::WidePolyline(poly, true, m_s.Pen.Width);
      stroke.insert(stroke.end(), w.begin(), w.end());
    } else if (!Penless()) {
      for (std::size_t i = 0; i < poly.size(); ++i) {
        AppendLinePath(outline, poly[i], poly[(i + 1) % poly.size()]);
      }
    }
  }
  if (counts.size() > 1) shapes::NormaliseSpans(stroke);
  OutlineAndFill(interior, outline, stroke);
}

}  // namespace qk::gdi
