// TCustomForm's geometry: the frame insets, the client area and bounds,
// border and caption styles, the window state, and the border mapping.
#include "quorvelkit/controls/Forms.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Platform.h"

namespace qk {

namespace detail {

// Converts between a form's outer bounds and its client area, and keeps the surface, the damage
// list and the platform window in step with them. FrameInsets is the common source: ClientRect
// takes the insets off, SetClientSize adds them back, and ClientOrigin shifts by them. The setters
// change the stored state first, then derive the client area again. The platform window is placed
// by its client rectangle, and is told nothing until it exists.
TPlatformBorder PlatformBorder(TFormBorderStyle b) {
  switch (b) {
    case bsNone: return TPlatformBorder::None;
    case bsSingle: return TPlatformBorder::Single;
    case bsSizeable: return TPlatformBorder::Sizeable;
    case bsDialog: return TPlatformBorder::Dialog;
    case bsToolWindow: return TPlatformBorder::ToolWindow;
    case bsSizeToolWin: return TPlatformBorder::SizeToolWin;
  }
  return TPlatformBorder::Sizeable;
}

}  // namespace detail

// --- geometry

TRect TCustomForm::FrameInsets() const {
  if (m_popup || m_borderStyle == bsNone) return {};
  TPlatform& p = Platform();
  // One horizontal metric serves all four sides. With a frame of 4 and a caption of 19 the insets
  // are 4, 23, 4, 4, so an outer size of 200 by 100 leaves a client area of 192 by 73.
  int f = (m_borderStyle == bsSizeable || m_borderStyle == bsSizeToolWin)
              ? p.GetSystemMetrics(SM_CXFRAME)
              : p.GetSystemMetrics(SM_CXDLGFRAME);
  int caption = m_captionVisible ? p.GetSystemMetrics(SM_CYCAPTION) : 0;
  return {f, f + caption, f, f};
}

TRect TCustomForm::ClientRect() const {
  TRect in = FrameInsets();
  return {0, 0, std::max(0, SatSub(Width(), in.Left + in.Right)),
          std::max(0, SatSub(Height(), in.Top + in.Bottom))};
}

void TCustomForm::SetClientSize(int w, int h) {
  TRect in = FrameInsets();
  SetBounds(Left(), Top(), SatAdd(w, in.Left + in.Right), SatAdd(h, in.Top + in.Bottom));
}

TPoint TCustomForm::ClientOrigin() const {
  TRect in = FrameInsets();
  return {SatAdd(Left(), in.Left), SatAdd(Top(), in.Top)};
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  bool sized = AWidth != Width() || AHeight != Height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Read after the base call, so the insets come off the bounds it has left. When the surface
  // already has the right size, as after a pure move, its pixels and damage are kept.
  TRect c = ClientRect();
  if (m_surface.Width() != c.Width() || m_surface.Height() != c.Height()) {
    ResizeSurface(false);
    m_damage.clear();
    InvalidateClientRect(c, true);
  }
  if (m_window) {
    TPoint o = ClientOrigin();
    Platform().SetWindowBounds(m_window, Bounds(o.X, o.Y, c.Width(), c.Height()));
  }
  (void)sized;
}

void TCustomForm::Resize() {
  FireEvent(this, OnResize, this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (v == m_borderStyle) return;
  // Measured under the old style and reapplied under the new one: the client size stays, and the
  // outer size takes up the difference in insets.
  TRect c = ClientRect();
  m_borderStyle = v;
  SetClientSize(c.Width(), c.Height());
  if (m_window) Platform().SetWindowBorder(m_window, detail::PlatformBorder(v), m_captionVisible);
}

void TCustomForm::SetCaptionVisible(bool v) {
  if (v == m_captionVisible) return;
  m_captionVisible = v;
  // The outer height keeps the caption's share, so the client area grows
  // or shrinks by it, as a window whose style loses its caption does.
  TRect c = ClientRect();
  if (m_surface.Width() != c.Width() || m_surface.Height() != c.Height()) {
    ResizeSurface(false);
    InvalidateClientRect(c, true);
    // SetBounds is not involved here, so the children have to be laid out against the new client
    // area explicitly.
    Realign();
  }
  if (m_window) {
    Platform().SetWindowBorder(m_window, detail::PlatformBorder(m_borderStyle), v);
    TPoint o = ClientOrigin();
    Platform().SetWindowBounds(m_window, Bounds(o.X, o.Y, c.Width(), c.Height()));
  }
}

void TCustomForm::SetWindowState(TWindowState v) {
  if (v == m_windowState) return;
  m_windowState = v;
  if (m_window) {
    Platform().SetWindowState(m_window, v == wsMinimized   ? TPlatformWindowState::Minimized
                                        : v == wsMaximized ? TPlatformWindowState::Maximized
                                                           : TPlatformWindowState::Normal);
  }
}

}  // namespace qk
