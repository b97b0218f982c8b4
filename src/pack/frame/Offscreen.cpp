#include "quorvelkit/pack/frame/Offscreen.h"

#include <algorithm>

namespace qk {

TqOffscreenPaint::TqOffscreenPaint(TControl& control)
    : m_control(control), m_width(control.Width()), m_height(control.Height()) {
  m_bitmap.SetSize(std::max(m_width, 1), std::max(m_height, 1));
}

void TqOffscreenPaint::Flush() {
  if (m_width <= 0 || m_height <= 0) return;
  if (TCanvas* target = m_control.Canvas()) target->Draw(0, 0, &m_bitmap);
}

}  // namespace qk
