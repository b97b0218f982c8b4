// TCustomForm's showing, hiding, closing, release and modal loop.
#include "quorvelkit/controls/Forms.h"

#include "quorvelkit/controls/Application.h"

namespace qk {

// --- showing, closing, modality

void TCustomForm::Show() {
  SetVisible(true);
  // Done whether or not the visibility changed, so calling Show on a form already showing still
  // raises its window.
  if (m_window) Platform().BringWindowToFront(m_window);
}

void TCustomForm::ApplyVisible(bool v) {
  if (v) {
    // Centred only until the first showing is done; later ones keep the current position. On a
    // 1024 by 768 screen a form of 400 by 300 lands at 312, 234.
    if (!m_shown && m_position == poScreenCenter) {
      TSize s = Platform().ScreenSize();
      m_left = (s.cx - Width()) / 2;
      m_top = (s.cy - Height()) / 2;
    }
    CreateWindowHandle();
    TPoint o = ClientOrigin();
    TRect c = ClientRect();
    Platform().SetWindowBounds(m_window, Bounds(o.X, o.Y, c.Width(), c.Height()));
    ResizeSurface(true);
    m_damage.clear();
    InvalidateClientRect(c, true);
    DoShow();
    m_shown = true;
    // OnShow runs before the window appears and may hide the form again, so the flag is read
    // afresh here.
    if (m_visible) Platform().ShowWindow(m_window, true);
  } else {
    if (m_window) Platform().ShowWindow(m_window, false);
    m_damage.clear();
    m_active = false;
    FireEvent(this, OnHide, this);
  }
}

void TCustomForm::DoShow() {
  FireEvent(this, OnShow, this);
}

bool TCustomForm::CloseQuery() {
  bool can = true;
  FireEvent(this, OnCloseQuery, this, can);
  return can;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  FireEvent(this, OnClose, this, Action);
}

void TCustomForm::Close() {
  // Only records the result. The loop in ShowModal picks it up and runs CloseQuery and DoClose
  // itself, so they are not run here as well.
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
  // For the main form any action but caNone ends the application, even caMinimize.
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
    // Only forms enabled at this moment are remembered, so one that an outer modal form disabled
    // stays disabled when this one ends.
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
        // A refused close resets the result and the loop goes on, unless the application is
        // terminating. Any other action leaves the loop, and caFree also posts the release.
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
    // Handlers run by the loop may have freed a form, so the token held at the same index decides
    // whether the pointer is used.
    if (!disabledAlive[i].expired()) disabled[i]->SetEnabled(true);
  }
  if (!alive.expired()) {
    m_modal = false;
    Hide();
  }
  return result;
}

}  // namespace qk
