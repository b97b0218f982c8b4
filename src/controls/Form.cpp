// TCustomForm: construction and destruction, the platform window, message
// dispatch, and TScreen. The form's geometry, input routing, modality and
// paint cycle live in FormGeometry.cpp, FormInput.cpp, FormModal.cpp and
// FormPaint.cpp.
#include "quorvelkit/controls/Forms.h"

#include "ControlsInternal.h"
#include "quorvelkit/controls/Application.h"

namespace qk {

namespace {

// The code covers a form's life from construction to destruction, its platform window and its
// message handling. Platform events enter through PlatformMessage, pass the hooks in
// CallWindowProc and reach Dispatch, which answers window messages itself, sends mouse and key
// input to the routing methods and leaves the rest to the base class. The m_fromPlatform flag
// tells size and move reports of the window from messages sent by the program. The form enters
// itself in Screen's list when created and takes itself out when destroyed. The range test for
// mouse messages relies on their numbers being contiguous.
bool IsMouseMessage(std::uint32_t m) {
  return m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL;
}

}  // namespace

// --- construction

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  m_visible = false;
  m_parentColor = false;
  m_color = clBtnFace;
  // m_color was set directly rather than through a setter, so the brush has to be given the colour
  // by hand.
  Brush()->SetColor(m_color);
  m_style = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  m_left = 100, m_top = 100, m_width = 320, m_height = 240;
  m_canvas = std::make_unique<TControlCanvas>(this);
  if (Screen) Screen->m_forms.push_back(this);
}

TCustomForm::~TCustomForm() {
  // Owned components and child controls go while the form is still whole.
  Destroying();
  DestroyComponents();
  // Takes the children that DestroyComponents left, last one first. Each is removed before it is
  // deleted, so the count falls and the loop ends.
  while (ControlCount() > 0) {
    TControl* c = Controls(ControlCount() - 1);
    RemoveControl(c);
    delete c;
  }
  if (m_window) Platform().DestroyWindow(m_window);
  // Clears the global references to this form, so that Screen and Application do not keep a
  // dangling pointer.
  if (Screen) {
    std::erase(Screen->m_forms, this);
    if (Screen->m_activeForm == this) Screen->m_activeForm = nullptr;
  }
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

// OnDestroy runs before the inherited step, while the handler can still use the form and its
// controls.
void TCustomForm::BeforeDestruction() {
  FireEvent(this, OnDestroy, this);
  TWinControl::BeforeDestruction();
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  Realign();
  // An ActiveControl read from the form file takes the focus now.
  if (TWinControl* c = m_activeControl) {
    // Cleared first, so that FocusControl starts with no active control. If the control cannot
    // take the focus, none stays recorded.
    m_activeControl = nullptr;
    if (c->CanFocus()) FocusControl(c);
  }
  FireEvent(this, OnCreate, this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    if (auto* c = dynamic_cast<TControl*>(AComponent)) ControlDestroyed(c);
  }
}

// Tests ancestry rather than equality because a control takes its children with it: removing a
// panel must also drop the focus held by an edit inside it.
void TCustomForm::ControlDestroyed(TControl* c) {
  if (detail::IsAncestor(c, m_capture)) SetCaptureControl(nullptr);
  if (detail::IsAncestor(c, m_mouseControl)) m_mouseControl = nullptr;
  if (detail::IsAncestor(c, m_lastDownControl)) m_lastDownControl = nullptr;
  if (detail::IsAncestor(c, m_activeControl)) m_activeControl = nullptr;
}

// --- the platform window

TPlatformWindowParams TCustomForm::WindowParams() const {
  TPlatformWindowParams p;
  p.caption = Caption();
  TPoint o = ClientOrigin();
  TRect c = ClientRect();
  p.bounds = Bounds(o.X, o.Y, c.Width(), c.Height());
  p.border = detail::PlatformBorder(m_borderStyle);
  p.captionVisible = m_captionVisible;
  p.popup = m_popup;
  return p;
}

void TCustomForm::CreateWindowHandle() {
  if (m_window) return;
  m_window = Platform().CreateWindow(this, WindowParams());
  UpdateSizeLimits();
  // SetClientHitTest may have been called before there was a window; the stored value is applied
  // now.
  if (m_clientHitTest) Platform().SetWindowHitTest(m_window, true);
}

void TCustomForm::SetClientHitTest(bool v) {
  m_clientHitTest = v;
  if (m_window) Platform().SetWindowHitTest(m_window, v);
}

// Offers the screen size as the maximum and zero as the minimum, lets hooks and handlers change
// them through WM_GETMINMAXINFO, then takes off the frame. A minimum of 200 x 150 with insets of
// 4, 23, 4 and 4 becomes a client minimum of 192 x 123.
void TCustomForm::UpdateSizeLimits() {
  if (!m_window) return;
  MINMAXINFO info{};
  TSize screen = Platform().ScreenSize();
  info.ptMaxSize = {screen.cx, screen.cy};
  info.ptMaxTrackSize = {screen.cx, screen.cy};
  TMessage m{WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), 0};
  CallWindowProc(m);
  TRect in = FrameInsets();
  int fx = in.Left + in.Right, fy = in.Top + in.Bottom;
  Platform().SetWindowSizeLimits(
      m_window, {std::max(0, info.ptMinTrackSize.X - fx), std::max(0, info.ptMinTrackSize.Y - fy)},
      {std::max(0, info.ptMaxTrackSize.X - fx), std::max(0, info.ptMaxTrackSize.Y - fy)});
}

void TCustomForm::PlatformMessage(TMessage& m) {
  if (Application) Application->m_platformMessages++;
  // Platform input goes through the hooks first, then to the routing in
  // Dispatch. Size and move reports describe the window as the user left it.
  m_fromPlatform = m.Msg == WM_SIZE || m.Msg == WM_MOVE;
  std::weak_ptr<void> alive = AliveToken();  // a handler may free the form
  CallWindowProc(m);
  // Dispatch clears the flag when it uses it; this covers a message that a hook kept from getting
  // there.
  if (!alive.expired()) m_fromPlatform = false;
}

// A case that returns has finished the message; one that breaks goes on to the routing tests and
// then the base class.
void TCustomForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE: Close(); return;
    case WM_NCHITTEST:
      // A result already set by a hook is kept.
      if (m.Result == 0) m.Result = HTCLIENT;
      return;
    case WM_GETMINMAXINFO: return;
    case WM_ACTIVATE:
      if (m.WParam) {
        Activate();
      } else {
        Deactivate();
      }
      return;
    case WM_MOVE: {
      if (!m_fromPlatform) break;
      m_fromPlatform = false;
      TRect in = FrameInsets();
      TPoint p = PointFromLParam(m.LParam);
      // The report gives the client origin, so the frame insets are taken off to get the form's
      // outer corner.
      m_left = p.X - in.Left;
      m_top = p.Y - in.Top;
      return;
    }
    case CM_RELEASE: Free(); return;
    case WM_SYSCOLORCHANGE: {
      // The system colours changed: every control hears CM_SYSCOLORCHANGE.
      TMessage notify{CM_SYSCOLORCHANGE, 0, 0, 0};
      Broadcast(notify);
      Invalidate();
      return;
    }
    case CM_MOUSELEAVE:
      if (m.LParam == 0) {
        UpdateHover(nullptr);
        return;
      }
      break;
    case CM_VISIBLECHANGED: ApplyVisible(m.WParam != 0); return;
    case WM_PAINT: PaintWindow(Canvas()); return;
    default: break;
  }
  if (m.Msg == WM_SIZE && m_fromPlatform) {
    m_fromPlatform = false;
    // A minimised window reports no useful size, so the form keeps the one it had.
    if (m.WParam == SIZE_MINIMIZED) return;
    // The user resized the window: the client size is the platform's.
    TPoint s = PointFromLParam(m.LParam);
    TRect in = FrameInsets();
    // Adds the frame back: a client of 320 x 240 with insets of 4, 23, 4 and 4 makes the form 328
    // x 267.
    TWinControl::SetBounds(Left(), Top(), SatAdd(s.X, in.Left + in.Right),
                           SatAdd(s.Y, in.Top + in.Bottom));
    TRect c = ClientRect();
    ResizeSurface(true);
    // Old damage refers to the former size, so it is dropped and the whole client area is marked
    // instead.
    m_damage.clear();
    InvalidateClientRect(c, true);
    return;
  }
  // Input is routed only from the outermost level. Messages that arrive during routing go to the
  // base class, which keeps the form from routing them again without end.
  if (IsMouseMessage(m.Msg) && m.Result != -1 && m_routing == 0) {
    Routed(m, &TCustomForm::RouteMouse);
    return;
  }
  if ((m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN || m.Msg == WM_KEYUP || m.Msg == WM_SYSKEYUP) &&
      m_routing == 0) {
    Routed(m, &TCustomForm::RouteKey);
    return;
  }
  if ((m.Msg == WM_CHAR || m.Msg == WM_SYSCHAR) && m_routing == 0) {
    Routed(m, &TCustomForm::RouteChar);
    return;
  }
  TWinControl::Dispatch(m);
}

// --- the hint window class and the screen

const TClassInfo* HintWindowClass = THintWindow::ClassInfo();

void TScreen::SetCursor(TCursor v) {
  m_cursor = v;
  Platform().SetCursorShape(v);
}

// Returns null both when no form is active and when the active form has no focused control.
TWinControl* TScreen::ActiveControl() const {
  return m_activeForm ? m_activeForm->ActiveControl() : nullptr;
}

}  // namespace qk
