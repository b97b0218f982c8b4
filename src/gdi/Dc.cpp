// Device-context state: selection of pens and brushes, modes, origins, the
// saved-state stack and the clip region.
#include "quorvelkit/gdi/Dc.h"

#include <algorithm>
#include <utility>

#include "DcPaint.h"

namespace qk::gdi {

// Keeps the drawing state in one value, m_s, so that SaveDC and RestoreDC can copy it whole. Most
// setters swap a value in and return the old one, which lets callers put it back; colours are cut
// to kPixelMask on the way in. The clip region is held in device coordinates: the rectangle
// methods add the viewport origin and GetClipBox takes it off again. Clip() caches the region cut
// to the surface, so code that changes m_s.Clip must also call ClipChanged.
LogPen Dc::SelectPen(const LogPen& pen) {
  LogPen old = m_s.Pen;
  m_s.Pen = pen;
  m_s.Pen.Color &= kPixelMask;
  if (m_s.Pen.Width < 0) m_s.Pen.Width = 1;
  return old;
}

LogBrush Dc::SelectBrush(const LogBrush& brush) {
  LogBrush old = m_s.Brush;
  m_s.Brush = brush;
  m_s.Brush.Color &= kPixelMask;
  return old;
}

ColorRef Dc::SetBkColor(ColorRef c) {
  return std::exchange(m_s.BkColor, c & kPixelMask);
}
BkMode Dc::SetBkMode(BkMode m) {
  if (m != TRANSPARENT && m != OPAQUE) return m_s.BkMode_;
  return std::exchange(m_s.BkMode_, m);
}
ColorRef Dc::SetTextColor(ColorRef c) {
  return std::exchange(m_s.TextColor, c & kPixelMask);
}

int Dc::SetROP2(int mode) {
  // Zero is not a valid mode, so it tells the caller that nothing changed.
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(m_s.Rop2, mode);
}

PolyFillMode Dc::SetPolyFillMode(PolyFillMode m) {
  if (m != ALTERNATE && m != WINDING) return m_s.FillMode;
  return std::exchange(m_s.FillMode, m);
}

StretchMode Dc::SetStretchBltMode(StretchMode m) {
  return std::exchange(m_s.Stretch, m);
}

TPoint Dc::SetBrushOrg(int x, int y) {
  return std::exchange(m_s.BrushOrg, TPoint{x, y});
}

TPoint Dc::SetViewportOrg(int x, int y) {
  return std::exchange(m_s.ViewportOrg, TPoint{x, y});
}

TPoint Dc::OffsetViewportOrg(int dx, int dy) {
  const TPoint old = m_s.ViewportOrg;
  m_s.ViewportOrg = {old.X + dx, old.Y + dy};
  return old;
}

int Dc::SaveDC() {
  m_saved.push_back(m_s);
  return static_cast<int>(m_saved.size());
}

bool Dc::RestoreDC(int saved) {
  const int depth = static_cast<int>(m_saved.size());
  // With three states saved, -1 means 3 and -2 means 2. Restoring 2 takes back the second state
  // and leaves one on the stack, discarding the third.
  const int target = saved < 0 ? depth + saved + 1 : saved;  // the depth to return to
  if (saved == 0 || target < 1 || target > depth) return false;
  m_s = std::move(m_saved[static_cast<std::size_t>(target - 1)]);
  m_saved.resize(static_cast<std::size_t>(target - 1));
  ClipChanged();
  return true;
}

TRect Dc::SurfaceRect() const {
  if (!m_target) return {};
  return {0, 0, m_target->Width(), m_target->Height()};
}

std::vector<TRect> Dc::ClipRects() const {
  const TRect bounds = SurfaceRect();
  std::vector<TRect> out;
  if (bounds.IsEmpty()) return out;
  if (!m_s.Clip) {
    out.push_back(bounds);
    return out;
  }
  for (const TRect& r : m_s.Clip->Rects()) {
    const TRect c = IntersectRect(r, bounds);
    if (!c.IsEmpty()) out.push_back(c);
  }
  return out;
}

const ClipList& Dc::Clip() const {
  const TSize size = m_target ? TSize{m_target->Width(), m_target->Height()} : TSize{};
  // The size is compared as well as the pointer, since a surface may change size while staying the
  // same object.
  if (!m_clipCache || m_cacheFor != m_target || !(m_cacheSize == size)) {
    m_clipCache = std::make_shared<const ClipList>(ClipRects());
    m_cacheFor = m_target;
    m_cacheSize = size;
  }
  return *m_clipCache;
}

// Null removes clipping, whereas an empty region clips everything away. Unlike the rectangle
// methods, this takes device coordinates.
RegionKind Dc::SelectClipRgn(const Region* rgn) {
  ClipChanged();
  if (!rgn) {
    m_s.Clip.reset();
    return SIMPLEREGION;
  }
  m_s.Clip = *rgn;
  return m_s.Clip->Kind();
}

RegionKind Dc::IntersectClipRect(int left, int top, int right, int bottom) {
  ClipChanged();
  const TPoint o = m_s.ViewportOrg;
  const Region r = Region::CreateRectRgn(left + o.X, top + o.Y, right + o.X, bottom + o.Y);
  if (!m_s.Clip) {
    // No region means the whole surface, which has to be made explicit before it can be combined.
    m_s.Clip = Region::CreateRectRgn(SurfaceRect());
  }
  return m_s.Clip->Combine(*m_s.Clip, r, RGN_AND);
}

RegionKind Dc::ExcludeClipRect(int left, int top, int right, int bottom) {
  ClipChanged();
  const TPoint o = m_s.ViewportOrg;
  const Region r = Region::CreateRectRgn(left + o.X, top + o.Y, right + o.X, bottom + o.Y);
  if (!m_s.Clip) {
    m_s.Clip = Region::CreateRectRgn(SurfaceRect());
  }
  return m_s.Clip->Combine(*m_s.Clip, r, RGN_DIFF);
}

TRect Dc::GetClipBox() const {
  return Clip().Box().Offset(-m_s.ViewportOrg.X, -m_s.ViewportOrg.Y);
}

Pixel Dc::DevicePixel(ColorRef c) const {
  const Pixel p = PixelFromColorRef(c & kPixelMask);
  return m_target && m_target->Mono() ? Surface::ToMono(p) : p;
}

}  // namespace qk::gdi
