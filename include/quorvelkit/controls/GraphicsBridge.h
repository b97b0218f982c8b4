// What the control layer takes from the drawing classes: colours, fonts,
// brushes and the canvas, in one place.
#pragma once

#include "quorvelkit/gdi/TextLayout.h"
#include "quorvelkit/graphics/Canvas.h"
#include "quorvelkit/graphics/Color.h"
#include "quorvelkit/graphics/Font.h"
#include "quorvelkit/graphics/GraphicsObject.h"

namespace qk {

class TControl;

// A canvas bound to a control. While the control paints, it draws on the
// paint cycle's device; outside painting, Handle() makes a device on the
// control's form surface (clipped to the control), and what is drawn there
// is presented when the message loop next runs.
class TControlCanvas : public TCanvas {
  QK_CLASS(TControlCanvas, TCanvas)
  TControlCanvas() = default;
  explicit TControlCanvas(TControl* control) : m_control(control) {}
  TControl* Control() const { return m_control; }
  void SetControl(TControl* c) { m_control = c; }

 protected:
  void CreateHandle() override;

 private:
  TControl* m_control = nullptr;
  gdi::Dc m_ownDc;
};

}  // namespace qk
