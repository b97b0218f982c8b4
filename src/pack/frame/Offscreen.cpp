#include "quorvelkit/pack/frame/Offscreen.h"

#include <algorithm>

#include "quorvelkit/gdi/Dc.h"

namespace qk {

namespace {

// The part of the control that its canvas can show, in control coordinates.
TRect VisiblePart(TControl& control) {
  const TRect whole{0, 0, control.Width(), control.Height()};
  TCanvas* target = control.Canvas();
  return target ? IntersectRect(whole, target->ClipRect()) : TRect{};
}

}  // namespace

TqOffscreenPaint::TqOffscreenPaint(TControl& control)
    : m_control(control), m_width(control.Width()), m_height(control.Height()),
      m_visible(VisiblePart(control)) {
  m_bitmap.SetSize(std::max(m_visible.Width(), 1), std::max(m_visible.Height(), 1));
  // Control coordinates map onto the bitmap, and patterns stay aligned to
  // the control's origin, as they are in a bitmap of the whole control.
  gdi::Dc* dc = m_bitmap.Canvas()->Handle();
  dc->SetViewportOrg(-m_visible.Left, -m_visible.Top);
  dc->SetBrushOrg(-m_visible.Left, -m_visible.Top);
}

void TqOffscreenPaint::Flush() {
  if (m_visible.IsEmpty()) return;
  TCanvas* target = m_control.Canvas();
  if (!target) return;
  // The bitmap is the source now: its pixels from (0, 0), not from the
  // origin drawing used.
  m_bitmap.Canvas()->Handle()->SetViewportOrg(0, 0);
  target->Draw(m_visible.Left, m_visible.Top, &m_bitmap);
}

}  // namespace qk
