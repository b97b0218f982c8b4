// TCustomForm: the platform window, frame geometry, the update region and
// paint cycle, mouse and key routing, focus, showing, closing and modality.
#include <algorithm>
#include <cstdio>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/Menus.h"

namespace qk {

namespace {

constexpr std::size_t kMaxDamageRects = 32;

bool IsMouseMessage(std::uint32_t m) {
  return m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL;
}

bool IsAncestor(const TControl* ancestor, const TControl* c) {
  for (; c; c = c->Parent()) {
    if (c == ancestor) return true;
  }
  return false;
}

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

}  // namespace

// --- internal helpers shared with TControl

namespace detail {

TPoint FormOffset(const TControl& c) {
  TPoint p;
  for (const TControl* x = &c; x->Parent(); x = x->Parent()) {
    p.X += x->Left();
    p.Y += x->Top();
  }
  return p;
}

TRect VisibleFormRect(const TControl& c) {
  if (!c.Parent()) return c.ClientRect();
  TPoint o = FormOffset(c);
  TRect r = Bounds(o.X, o.Y, c.Width(), c.Height());
  for (const TControl* p = c.Parent(); p; p = p->Parent()) {
    TPoint po = FormOffset(*p);
    r = IntersectRect(r, p->ClientRect().Offset(po.X, po.Y));
    if (r.IsEmpty()) return {};
  }
  return r;
}

void InvalidateControlArea(const TControl& c, bool erase) {
  TCustomForm* form = c.GetParentForm();
  if (!form || !form->Visible()) return;
  for (const TControl* p = c.Parent(); p; p = p->Parent()) {
    if (!p->Visible()) return;
  }
  form->InvalidateClientRect(VisibleFormRect(c), erase);
}

}  // namespace detail

// --- construction

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  m_visible = false;
  m_parentColor = false;
  m_color = clBtnFace;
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
  while (ControlCount() > 0) {
    TControl* c = Controls(ControlCount() - 1);
    RemoveControl(c);
    delete c;
  }
  if (m_window) Platform().DestroyWindow(m_window);
  if (Screen) {
    std::erase(Screen->m_forms, this);
    if (Screen->m_activeForm == this) Screen->m_activeForm = nullptr;
  }
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

void TCustomForm::BeforeDestruction() {
  TNotifyEvent h = OnDestroy;
  if (h) h(this);
  TWinControl::BeforeDestruction();
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  Realign();
  // An ActiveControl read from the form file takes the focus now.
  if (TWinControl* c = m_activeControl) {
    m_activeControl = nullptr;
    if (c->CanFocus()) FocusControl(c);
  }
  TNotifyEvent h = OnCreate;
  if (h) h(this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    if (auto* c = dynamic_cast<TControl*>(AComponent)) ControlDestroyed(c);
  }
}

void TCustomForm::ControlDestroyed(TControl* c) {
  if (IsAncestor(c, m_capture)) SetCaptureControl(nullptr);
  if (IsAncestor(c, m_mouseControl)) m_mouseControl = nullptr;
  if (IsAncestor(c, m_lastDownControl)) m_lastDownControl = nullptr;
  if (IsAncestor(c, m_activeControl)) m_activeControl = nullptr;
}

// --- geometry

TRect TCustomForm::FrameInsets() const {
  if (m_popup || m_borderStyle == bsNone) return {};
  TPlatform& p = Platform();
  int f = (m_borderStyle == bsSizeable || m_borderStyle == bsSizeToolWin)
              ? p.GetSystemMetrics(SM_CXFRAME)
              : p.GetSystemMetrics(SM_CXDLGFRAME);
  int caption = m_captionVisible ? p.GetSystemMetrics(SM_CYCAPTION) : 0;
  return {f, f + caption, f, f};
}

TRect TCustomForm::ClientRect() const {
  TRect in = FrameInsets();
  return {0, 0, std::max(0, Width() - in.Left - in.Right),
          std::max(0, Height() - in.Top - in.Bottom)};
}

void TCustomForm::SetClientSize(int w, int h) {
  TRect in = FrameInsets();
  SetBounds(Left(), Top(), w + in.Left + in.Right, h + in.Top + in.Bottom);
}

TPoint TCustomForm::ClientOrigin() const {
  TRect in = FrameInsets();
  return {Left() + in.Left, Top() + in.Top};
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  bool sized = AWidth != Width() || AHeight != Height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  TRect c = ClientRect();
  if (m_surface.Width() != c.Width() || m_surface.Height() != c.Height()) {
    m_surface.Resize(c.Width(), c.Height(), 0xC0C0C0);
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
  TNotifyEvent h = OnResize;
  if (h) h(this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (v == m_borderStyle) return;
  TRect c = ClientRect();
  m_borderStyle = v;
  SetClientSize(c.Width(), c.Height());
  if (m_window) Platform().SetWindowBorder(m_window, PlatformBorder(v), m_captionVisible);
}

void TCustomForm::SetCaptionVisible(bool v) {
  if (v == m_captionVisible) return;
  m_captionVisible = v;
  // The outer height keeps the caption's share, so the client area grows
  // or shrinks by it, as a window whose style loses its caption does.
  TRect c = ClientRect();
  if (m_surface.Width() != c.Width() || m_surface.Height() != c.Height()) {
    m_surface.Resize(c.Width(), c.Height(), 0xC0C0C0);
    InvalidateClientRect(c, true);
    Realign();
  }
  if (m_window) {
    Platform().SetWindowBorder(m_window, PlatformBorder(m_borderStyle), v);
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

// --- the platform window

TPlatformWindowParams TCustomForm::WindowParams() const {
  TPlatformWindowParams p;
  p.caption = Caption();
  TPoint o = ClientOrigin();
  TRect c = ClientRect();
  p.bounds = Bounds(o.X, o.Y, c.Width(), c.Height());
  p.border = PlatformBorder(m_borderStyle);
  p.captionVisible = m_captionVisible;
  p.popup = m_popup;
  return p;
}

void TCustomForm::CreateWindowHandle() {
  if (m_window) return;
  m_window = Platform().CreateWindow(this, WindowParams());
  UpdateSizeLimits();
  if (m_clientHitTest) Platform().SetWindowHitTest(m_window, true);
}

void TCustomForm::SetClientHitTest(bool v) {
  m_clientHitTest = v;
  if (m_window) Platform().SetWindowHitTest(m_window, v);
}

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
  if (!alive.expired()) m_fromPlatform = false;
}

void TCustomForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE: Close(); return;
    case WM_NCHITTEST:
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
    if (m.WParam == SIZE_MINIMIZED) return;
    // The user resized the window: the client size is the platform's.
    TPoint s = PointFromLParam(m.LParam);
    TRect in = FrameInsets();
    TWinControl::SetBounds(Left(), Top(), s.X + in.Left + in.Right, s.Y + in.Top + in.Bottom);
    TRect c = ClientRect();
    m_surface.Resize(c.Width(), c.Height(), 0xC0C0C0);
    m_damage.clear();
    InvalidateClientRect(c, true);
    return;
  }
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

// --- mouse routing

void TCustomForm::Routed(TMessage& m, void (TCustomForm::*route)(TMessage&)) {
  // The routing depth tells platform input from messages routed to the
  // form itself; the form may be freed by a handler on the way.
  std::weak_ptr<void> alive = AliveToken();
  ++m_routing;
  try {
    (this->*route)(m);
  } catch (...) {
    if (!alive.expired()) --m_routing;
    throw;
  }
  if (!alive.expired()) --m_routing;
}

void TCustomForm::UpdateHover(TControl* target) {
  if (target == m_mouseControl) return;
  TControl* old = m_mouseControl;
  m_mouseControl = target;
  std::weak_ptr<void> alive = target ? target->AliveToken() : std::weak_ptr<void>();
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  if (target && !alive.expired() && m_mouseControl == target)
    target->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(target));
}

void TCustomForm::SetCaptureControl(TControl* c) {
  if (c == m_capture) return;
  m_capture = c;
  if (!m_window) return;
  if (c) {
    Platform().SetCapture(m_window);
  } else {
    Platform().ReleaseCapture();
  }
}

void TCustomForm::RouteMouse(TMessage& m) {
  TPoint pt = PointFromLParam(m.LParam);
  // The deepest control under the point; disabled controls pass the mouse
  // to their parent.
  TControl* hit = this;
  TPoint local = pt;
  for (TWinControl* w = this; w;) {
    TControl* c = w->ControlAtPos(local, false);
    if (!c) break;
    hit = c;
    local = {local.X - c->Left(), local.Y - c->Top()};
    w = (c)->AsWinControl();
  }
  if (!Enabled()) return;  // a modal form above disables this one
  UpdateHover(hit);
  std::uint32_t msg = m.Msg;
  if (msg == WM_MOUSEMOVE) {
    if (Application) Application->HintMouseMessage(hit);
    TCursor cursor = Screen ? Screen->Cursor() : crDefault;
    for (TControl* c = hit; c && cursor == crDefault; c = c->Parent()) cursor = c->Cursor();
    Platform().SetCursorShape(cursor);
    if (detail::DragSource()) detail::DragMove(*this, pt);
  } else if (Application) {
    Application->CancelHint();
  }
  if (detail::DragSource() && msg == WM_LBUTTONUP) {
    detail::DragDrop(*this, pt);
  }
  if (!m_popup && ActivePopupMenu() &&
      (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN))
    ActivePopupMenu()->CloseMenu();
  TControl* target = m_capture ? m_capture : hit;
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
    std::int64_t now = Platform().TickCount();
    int dx = Platform().GetSystemMetrics(SM_CXDOUBLECLK);
    if (target == m_lastDownControl && msg == m_lastDownMsg &&
        now - m_lastDownTime <= Platform().DoubleClickTime() &&
        std::abs(pt.X - m_lastDownPos.X) <= dx && std::abs(pt.Y - m_lastDownPos.Y) <= dx &&
        target->ControlStyle().Contains(csDoubleClicks)) {
      msg += 2;  // the DBLCLK message follows UP
      m_lastDownControl = nullptr;
    } else {
      m_lastDownControl = target;
      m_lastDownMsg = msg;
      m_lastDownTime = now;
      m_lastDownPos = pt;
    }
  }
  TPoint o = detail::FormOffset(*target);
  target->Perform(msg, m.WParam, MakeLParam(pt.X - o.X, pt.Y - o.Y));
}

// --- keys and focus

void TCustomForm::RouteKey(TMessage& m) {
  bool down = m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN;
  detail::SetKeyDown(static_cast<int>(m.WParam), down);
  if (Application) Application->CancelHint();
  if (down && m.WParam == VK_ESCAPE && ActivePopupMenu()) {
    ActivePopupMenu()->CloseMenu();
    return;
  }
  TWinControl* target = m_activeControl ? m_activeControl : this;
  std::weak_ptr<void> alive = target->AliveToken();
  if (down) m_swallowChar = false;
  if (target->Perform(down ? CN_KEYDOWN : CN_KEYUP, m.WParam, m.LParam) != 0) {
    // A key used as a dialog key never becomes a character.
    if (down) m_swallowChar = true;
    return;
  }
  if (alive.expired()) return;
  target->Perform(down ? WM_KEYDOWN : WM_KEYUP, m.WParam, m.LParam);
}

void TCustomForm::RouteChar(TMessage& m) {
  if (m_swallowChar) {
    m_swallowChar = false;
    return;
  }
  if (m.Msg == WM_SYSCHAR) {
    Perform(CM_DIALOGCHAR, m.WParam, m.LParam);
    return;
  }
  TWinControl* target = m_activeControl ? m_activeControl : this;
  std::weak_ptr<void> alive = target->AliveToken();
  if (target->Perform(CN_CHAR, m.WParam, m.LParam) != 0) return;
  if (alive.expired()) return;
  target->Perform(WM_CHAR, m.WParam, m.LParam);
}

void TCustomForm::CMDialogKey(TMessage& m) {
  if (GetKeyState(VK_MENU) >= 0) {
    switch (m.WParam) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(m_activeControl, GetKeyState(VK_SHIFT) >= 0, true);
          m.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (m_activeControl && m_activeControl->Parent()) {
          m_activeControl->Parent()->SelectNext(m_activeControl,
                                                m.WParam == VK_RIGHT || m.WParam == VK_DOWN, false);
          m.Result = 1;
        }
        return;
      default: break;
    }
  }
  TWinControl::CMDialogKey(m);
}

void TCustomForm::CMTextChanged(TMessage& m) {
  TWinControl::CMTextChanged(m);
  if (m_window) Platform().SetWindowCaption(m_window, Caption());
}

void TCustomForm::SetActiveControl(TWinControl* v) {
  if (v == m_activeControl) return;
  if (v && (v->GetParentForm() != this || !v->CanFocus()))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FocusControl(v);
}

void TCustomForm::FocusControl(TWinControl* c) {
  if (c == m_activeControl || c == this) return;
  TWinControl* old = m_activeControl;
  m_activeControl = c;
  if (old) old->Perform(WM_KILLFOCUS);
  // CM_EXIT from the old control up to the common parent, CM_ENTER from
  // there down to the new one.
  for (TWinControl* x = old; x && x != this && !IsAncestor(x, c); x = x->Parent()) {
    x->Perform(CM_EXIT);
    if (m_activeControl != c) return;  // a handler moved the focus again
  }
  std::vector<TWinControl*> enter;
  for (TWinControl* x = c; x && x != this && !IsAncestor(x, old); x = x->Parent()) enter.push_back(x);
  if (c) c->Perform(WM_SETFOCUS);
  for (auto it = enter.rbegin(); it != enter.rend(); ++it) {
    (*it)->Perform(CM_ENTER);
    if (m_activeControl != c) return;
  }
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(c));
}

void TCustomForm::Activate() {
  m_active = true;
  if (Application && !m_popup) SendMessage(Application->Handle(), CM_ACTIVATE);
  if (Screen) Screen->m_activeForm = this;
  if (!m_activeControl) {
    if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FocusControl(first);
  }
  TNotifyEvent h = OnActivate;
  if (h) h(this);
}

void TCustomForm::Deactivate() {
  m_active = false;
  if (Application && !m_popup) PostMessage(Application->Handle(), CM_DEACTIVATE);
  TNotifyEvent h = OnDeactivate;
  if (h) h(this);
}

// --- showing, closing, modality

void TCustomForm::Show() {
  SetVisible(true);
  if (m_window) Platform().BringWindowToFront(m_window);
}

void TCustomForm::ApplyVisible(bool v) {
  if (v) {
    if (!m_shown && m_position == poScreenCenter) {
      TSize s = Platform().ScreenSize();
      m_left = (s.cx - Width()) / 2;
      m_top = (s.cy - Height()) / 2;
    }
    CreateWindowHandle();
    TPoint o = ClientOrigin();
    TRect c = ClientRect();
    Platform().SetWindowBounds(m_window, Bounds(o.X, o.Y, c.Width(), c.Height()));
    if (m_surface.Width() != c.Width() || m_surface.Height() != c.Height())
      m_surface.Resize(c.Width(), c.Height(), 0xC0C0C0);
    m_damage.clear();
    InvalidateClientRect(c, true);
    DoShow();
    m_shown = true;
    if (m_visible) Platform().ShowWindow(m_window, true);
  } else {
    if (m_window) Platform().ShowWindow(m_window, false);
    m_damage.clear();
    m_active = false;
    TNotifyEvent h = OnHide;
    if (h) h(this);
  }
}

void TCustomForm::DoShow() {
  TNotifyEvent h = OnShow;
  if (h) h(this);
}

bool TCustomForm::CloseQuery() {
  bool can = true;
  TCloseQueryEvent h = OnCloseQuery;
  if (h) h(this, can);
  return can;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  TCloseEvent h = OnClose;
  if (h) h(this, Action);
}

void TCustomForm::Close() {
  if (m_modal) {
    m_modalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  bool isMain = Application && Application->MainForm() == this;
  TCloseAction action = isMain ? caFree : caHide;
  std::weak_ptr<void> alive = AliveToken();
  DoClose(action);
  if (alive.expired() || action == caNone) return;
  if (isMain) {
    Application->Terminate();
    Hide();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE); }

TModalResult TCustomForm::ShowModal() {
  if (Visible() || m_modal) throw EInvalidOperation("Cannot make a visible window modal");
  std::vector<TCustomForm*> disabled;
  if (Screen) {
    for (TCustomForm* f : Screen->m_forms) {
      if (f != this && f->Enabled()) {
        f->SetEnabled(false);
        disabled.push_back(f);
      }
    }
  }
  std::weak_ptr<void> alive = AliveToken();
  std::vector<std::weak_ptr<void>> disabledAlive;
  for (TCustomForm* f : disabled) disabledAlive.push_back(f->AliveToken());
  m_modal = true;
  m_modalResult = mrNone;
  TModalResult result = mrNone;
  ++Application->m_modalLevel;
  try {
    Show();
    while (true) {
      Application->HandleMessage();
      if (alive.expired()) break;
      if (Application->Terminated() && m_modalResult == mrNone) m_modalResult = mrCancel;
      if (m_modalResult != mrNone) {
        TCloseAction action = caHide;
        if (CloseQuery()) {
          DoClose(action);
        } else {
          action = caNone;
        }
        if (alive.expired()) break;
        if (action == caNone && !Application->Terminated()) {
          m_modalResult = mrNone;
          continue;
        }
        result = m_modalResult;
        if (action == caFree) Release();
        break;
      }
    }
  } catch (...) {
    --Application->m_modalLevel;
    if (!alive.expired()) m_modal = false;
    throw;
  }
  --Application->m_modalLevel;
  for (std::size_t i = 0; i < disabled.size(); ++i) {
    if (!disabledAlive[i].expired()) disabled[i]->SetEnabled(true);
  }
  if (!alive.expired()) {
    m_modal = false;
    Hide();
  }
  return result;
}

// --- the update region and the paint cycle

void TCustomForm::InvalidateClientRect(const TRect& rect, bool erase) {
  TRect r = IntersectRect(rect, ClientRect());
  if (r.IsEmpty()) return;
  if (m_painting) {
#ifndef NDEBUG
    std::fprintf(stderr, "quorvelkit: Invalidate called while painting (ignored)\n");
#endif
    return;
  }
  if (erase) m_eraseDamage = true;
  for (const TRect& d : m_damage) {
    if (IntersectRect(d, r) == r) return;  // already covered
  }
  std::erase_if(m_damage, [&](const TRect& d) { return IntersectRect(d, r) == d; });
  m_damage.push_back(r);
  if (m_damage.size() > kMaxDamageRects) {
    m_damage.assign(1, ClientRect());
    m_eraseDamage = true;
  }
}

bool TCustomForm::PaintPending() {
  if (m_damage.empty() || m_painting) return false;
  TRect c = ClientRect();
  if (m_surface.Width() != c.Width() || m_surface.Height() != c.Height()) {
    m_surface.Resize(c.Width(), c.Height(), 0xC0C0C0);
    m_damage.assign(1, c);
  }
  std::vector<TRect> damage;
  damage.swap(m_damage);
  bool erase = m_eraseDamage;
  m_eraseDamage = false;
  gdi::Region region = gdi::Region::FromRects(damage);
  m_painting = true;
  try {
    detail::PaintTree(*this, region, erase, m_surface);
  } catch (...) {
    m_painting = false;
    throw;
  }
  m_painting = false;
  ++m_paintCount;
  if (m_window) Platform().Present(m_window, m_surface, UnionRect(region.GetRgnBox(), m_presentRect));
  m_presentRect = {};
  return true;
}

bool TCustomForm::FlushPresent() {
  if (m_presentRect.IsEmpty()) return false;
  if (m_window) Platform().Present(m_window, m_surface, m_presentRect);
  m_presentRect = {};
  return true;
}

void TCustomForm::PaintTo(gdi::Surface& target) {
  TRect c = ClientRect();
  target.Resize(c.Width(), c.Height(), 0xC0C0C0);
  bool wasPainting = m_painting;
  m_painting = true;
  try {
    detail::PaintTree(*this, gdi::Region::CreateRectRgn(c), true, target);
  } catch (...) {
    m_painting = wasPainting;
    throw;
  }
  m_painting = wasPainting;
}

void TCustomForm::Paint() {
  TNotifyEvent h = OnPaint;
  if (h) h(this);
}

void TCustomForm::PaintWindow(TCanvas*) { Paint(); }

// --- the hint window class and the screen

const TClassInfo* HintWindowClass = THintWindow::ClassInfo();

void TScreen::SetCursor(TCursor v) {
  m_cursor = v;
  Platform().SetCursorShape(v);
}

TWinControl* TScreen::ActiveControl() const {
  return m_activeForm ? m_activeForm->ActiveControl() : nullptr;
}

}  // namespace qk
