// TCustomForm's input: mouse routing (hit testing, hover, capture, double
// clicks), keys and characters, dialog keys, focus and activation.
#include "quorvelkit/controls/Forms.h"

#include <cstdlib>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/Menus.h"

namespace qk {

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
  const std::weak_ptr<void> hitAlive = hit->AliveToken();
  UpdateHover(hit);
  if (hitAlive.expired()) return;  // OnMouseEnter freed the control (or the form)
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
  if (!m_popup && (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN))
    detail::CloseDropDownOutside(hit);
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
  target->Perform(msg, m.WParam, MakeLParam(SatSub(pt.X, o.X), SatSub(pt.Y, o.Y)));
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
  // An OnExit handler may free its control, its parents or the form.
  const std::weak_ptr<void> alive = AliveToken();
  for (TWinControl* x = old; x && x != this && !detail::IsAncestor(x, c);) {
    TWinControl* parent = x->Parent();
    const std::weak_ptr<void> parentAlive = parent ? parent->AliveToken() : alive;
    x->Perform(CM_EXIT);
    if (alive.expired() || m_activeControl != c) return;  // a handler moved the focus again
    if (parentAlive.expired()) break;
    x = parent;
  }
  // Any of the handlers below may free the new control or its parents, so
  // each is reached only while its token lives.
  std::vector<std::pair<TWinControl*, std::weak_ptr<void>>> enter;
  for (TWinControl* x = c; x && x != this && !detail::IsAncestor(x, old); x = x->Parent())
    enter.emplace_back(x, x->AliveToken());
  if (c) c->Perform(WM_SETFOCUS);
  for (auto it = enter.rbegin(); it != enter.rend(); ++it) {
    if (alive.expired()) return;
    if (it->second.expired()) continue;
    it->first->Perform(CM_ENTER);
    if (alive.expired() || m_activeControl != c) return;
  }
  if (alive.expired()) return;
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(c));
}

void TCustomForm::Activate() {
  m_active = true;
  if (Application && !m_popup) SendMessage(Application->Handle(), CM_ACTIVATE);
  if (Screen) Screen->m_activeForm = this;
  if (!m_activeControl) {
    if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FocusControl(first);
  }
  FireEvent(this, OnActivate, this);
}

void TCustomForm::Deactivate() {
  m_active = false;
  if (Application && !m_popup) PostMessage(Application->Handle(), CM_DEACTIVATE);
  FireEvent(this, OnDeactivate, this);
}

}  // namespace qk
