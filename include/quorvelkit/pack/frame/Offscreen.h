// TqOffscreenPaint: the off-screen paint of most painted controls. Drawing
// goes to a bitmap of the control's size, copied to the control's Canvas at
// (0, 0) in one Draw, so the screen never shows a half-drawn control.
#pragma once

#include <memory>

#include "quorvelkit/controls/WinControl.h"
#include "quorvelkit/graphics/Bitmap.h"

namespace qk {

// A temporary bitmap of the control's Width x Height for one Paint. Draw on
// Canvas(), then call Flush(); a paint that ends early (an exception) copies
// nothing, and the bitmap is freed with this object either way.
class TqOffscreenPaint {
 public:
  // A control with no size gets a 1 x 1 bitmap that is never copied.
  explicit TqOffscreenPaint(TControl& control);
  TqOffscreenPaint(const TqOffscreenPaint&) = delete;
  TqOffscreenPaint& operator=(const TqOffscreenPaint&) = delete;

  TCanvas* Canvas() { return m_bitmap.Canvas(); }
  TBitmap& Bitmap() { return m_bitmap; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Copies the bitmap to the control's Canvas at (0, 0).
  void Flush();

 private:
  TControl& m_control;
  TBitmap m_bitmap;
  int m_width;
  int m_height;
};

}  // namespace qk
