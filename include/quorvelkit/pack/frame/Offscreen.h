// TqOffscreenPaint: the off-screen paint of most painted controls. Drawing
// goes to a bitmap, copied to the control's Canvas in one Draw, so the screen
// never shows a half-drawn control. The bitmap covers only the part of the
// control that its canvas can show (the clip box), so a control far larger
// than its form costs no more than the part in view.
#pragma once

#include <memory>

#include "quorvelkit/controls/WinControl.h"
#include "quorvelkit/graphics/Bitmap.h"

namespace qk {

// A temporary bitmap for one Paint. Draw on Canvas() in control coordinates
// (0, 0 to Width x Height) as if the bitmap held the whole control: its
// viewport and brush origins are set so, and drawing outside the visible
// part is clipped away. Then call Flush(); a paint that ends early (an
// exception) copies nothing, and the bitmap is freed with this object
// either way.
class TqOffscreenPaint {
 public:
  // A control with nothing in view gets a 1 x 1 bitmap that is never copied.
  explicit TqOffscreenPaint(TControl& control);
  TqOffscreenPaint(const TqOffscreenPaint&) = delete;
  TqOffscreenPaint& operator=(const TqOffscreenPaint&) = delete;

  TCanvas* Canvas() { return m_bitmap.Canvas(); }
  // The bitmap holds Visible(), not the whole control.
  TBitmap& Bitmap() { return m_bitmap; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The part of the control the bitmap holds, in control coordinates.
  const TRect& Visible() const { return m_visible; }
  // Copies the bitmap to the control's Canvas at Visible().Left, Top.
  void Flush();

 private:
  TControl& m_control;
  TBitmap m_bitmap;
  int m_width;
  int m_height;
  TRect m_visible;
};

}  // namespace qk
