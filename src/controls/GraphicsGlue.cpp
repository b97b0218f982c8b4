// TControlCanvas: a control's canvas outside the paint cycle.
#include "quorvelkit/controls/GraphicsBridge.h"

#include "ControlsInternal.h"

namespace qk {

void TControlCanvas::CreateHandle() {
  if (!m_control) return;
  if (gdi::Dc* dc = m_control->PaintDc()) {
    SetHandle(dc);
    return;
  }
  TCustomForm* form = m_control->GetParentForm();
  if (!form) return;
  detail::BindOutsidePaint(*form, *m_control, m_ownDc);
  SetHandle(&m_ownDc);
}

}  // namespace qk
