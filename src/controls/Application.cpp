// TApplication: the message loop, posted messages, timers, the hint
// window and main-window hooks; the PostMessage/SendMessage entries.
#include "quorvelkit/controls/Application.h"

#include <cstdio>

#include "ControlsInternal.h"
#include "quorvelkit/classes/Thread.h"

namespace qk {

namespace {
// Creates the global application and screen and runs the message loop. A turn pumps platform
// events, runs synchronised calls, delivers at most one posted message, then runs deferred calls
// and at most one due timer. A turn with nothing to do paints, fires the idle event and may sleep
// until the next event or timer. A mutex guards the posted queue; hooks, timers and deferred calls
// have no lock and belong to the loop's thread. Hints use the same timers, one to show and one to
// hide.
struct GlobalsInit {
  GlobalsInit() {
    Application = new TApplication(nullptr);
    Screen = new TScreen(nullptr);
  }
};
}  // namespace

TApplication* Application = nullptr;
TScreen* Screen = nullptr;
// The two pointers above are constant-initialised, so they are null before this constructor runs
// and cannot be reset after it.
static GlobalsInit g_globals;

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), m_icon(std::make_unique<TIcon>()), m_handle(++detail::g_nextHandle) {}

void TApplication::SetIcon(const TIcon* v) { m_icon->Assign(v); }

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  RegisterStandardControls();
  // Threads that queue synchronised calls wake the loop.
  WakeMainThread = [] { WakePlatform(); };
}

void TApplication::Run() {
  if (m_mainForm && m_showMainForm) m_mainForm->Show();
  while (!m_terminated) HandleMessage();
}

// --- posted messages

bool PostMessage(HWND Handle, std::uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  // Refuses zero and numbers not yet issued. A handle whose control has since gone is still
  // accepted; ProcessMessage then finds no target and drops the message.
  if (Handle == 0 || Handle > detail::g_nextHandle.load()) return false;
  Application->Post(Handle, Msg, WParam, LParam);
  return true;
}

// Skips the queue and OnMessage: the handler runs before this returns, and its answer comes back
// in Result. An unknown handle gives 0.
LRESULT SendMessage(HWND Handle, std::uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  if (Handle == Application->Handle()) return Application->DeliverToApplication(m);
  TControl* c = FindControl(Handle);
  if (!c) return 0;
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    w->CallWindowProc(m);
  } else {
    c->WindowProc(m);
  }
  return m.Result;
}

void TApplication::Post(HWND target, std::uint32_t msg, WPARAM w, LPARAM l) {
  {
    std::lock_guard lock(m_queueMutex);
    m_queue.push_back({target, {msg, w, l, 0}});
  }
  // Without this a loop asleep in WaitEvents would leave the message lying until some other event
  // or timer.
  WakePlatform();
}

int TApplication::HookMainWindow(TWindowHook Hook) {
  int id = ++m_nextHook;
  m_hooks[id] = std::move(Hook);
  return id;
}

void TApplication::UnhookMainWindow(int Id) { m_hooks.erase(Id); }

LRESULT TApplication::DeliverToApplication(TMessage& m) {
  // Hooks run in hooking order; the first that handles the message ends it.
  std::vector<TWindowHook> hooks;
  // Copied so that a hook may add or remove hooks during delivery; one removed meanwhile still
  // sees this message.
  for (auto& [id, h] : m_hooks) hooks.push_back(h);
  for (auto& h : hooks) {
    if (h(m)) return m.Result;
  }
  // m_active filters repeats, so OnActivate and OnDeactivate fire only on a real change.
  if (m.Msg == CM_ACTIVATE && !m_active) {
    m_active = true;
    FireEvent(this, OnActivate, this);
  } else if (m.Msg == CM_DEACTIVATE && m_active) {
    // Sent after a form lost activation; the application stays active when
    // another of its forms took it meanwhile.
    bool any = false;
    // Screen is created after Application, so it can still be null here.
    if (Screen) {
      for (TCustomForm* f : Screen->m_forms) any = any || f->Active();
    }
    if (!any) {
      m_active = false;
      FireEvent(this, OnDeactivate, this);
    }
  }
  if (m.Msg == WM_CLOSE && m_mainForm) m_mainForm->Close();
  return m.Result;
}

// --- the loop

bool TApplication::ProcessMessage() {
  std::int64_t before = m_platformMessages;
  Platform().PumpEvents();
  bool did = m_platformMessages != before;
  if (CheckSynchronize()) did = true;
  Posted p{};
  bool have = false;
  {
    std::lock_guard lock(m_queueMutex);
    if (!m_queue.empty()) {
      // Taken out under the lock but delivered after it, because a handler may post again and Post
      // needs the same mutex.
      p = m_queue.front();
      m_queue.pop_front();
      have = true;
    }
  }
  if (have) {
    did = true;
    bool handled = false;
    // On false the turn ends at once, without touching any member again.
    if (!FireEvent(this, OnMessage, p.msg, handled)) return true;
    if (!handled) {
      if (p.target == m_handle) {
        DeliverToApplication(p.msg);
      } else if (TControl* c = FindControl(p.target)) {
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
          w->CallWindowProc(p.msg);
        } else {
          c->WindowProc(p.msg);
        }
      }
    }
  }
  if (RunDeferredCalls()) did = true;
  if (FireDueTimer()) did = true;
  return did;
}

// A call without a target stores an empty token, which also reads as expired. The separate flag
// keeps RunDeferredCalls from dropping it as if its target had died.
void TApplication::QueueDeferredCall(const TObject* target, std::function<void()> Call) {
  m_deferred.push_back(
      {target ? target->AliveToken() : std::weak_ptr<void>(), target != nullptr, std::move(Call)});
}

bool TApplication::RunDeferredCalls() {
  if (m_deferred.empty()) return false;
  // The calls queued so far; those they queue wait for the next round.
  std::deque<Deferred> batch;
  batch.swap(m_deferred);
  while (!batch.empty()) {
    Deferred d = std::move(batch.front());
    // Removed before it runs, so a call that throws is not put back with the rest of the batch.
    batch.pop_front();
    if (d.hasTarget && d.target.expired()) continue;
    try {
      d.call();
    } catch (...) {
      // The rest run later; the exception goes to the loop's handler.
      m_deferred.insert(m_deferred.begin(), std::make_move_iterator(batch.begin()),
                        std::make_move_iterator(batch.end()));
      throw;
    }
  }
  return true;
}

// Fires only the timer that has been due longest. A timer of 100 ms due at 500 but reached at 730
// fires once and is next due at 830.
bool TApplication::FireDueTimer() {
  std::int64_t now = Platform().TickCount();
  auto due = m_timers.end();
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
    if (it->second.due <= now && (due == m_timers.end() || it->second.due < due->second.due))
      due = it;
  }
  if (due == m_timers.end()) return false;
  // Missed intervals are not made up: the next tick is one interval away.
  due->second.due = now + due->second.interval;
  std::function<void()> callback = due->second.callback;  // the timer may go inside
  callback();
  return true;
}

// Returns -1 without timers and 0 when one is overdue. At tick 1000, timers due at 1050 and 1200
// give 50.
std::int64_t TApplication::NextTimerWait() const {
  if (m_timers.empty()) return -1;
  std::int64_t now = Platform().TickCount();
  std::int64_t wait = -1;
  for (auto& [id, t] : m_timers) {
    std::int64_t w = std::max<std::int64_t>(0, t.due - now);
    if (wait < 0 || w < wait) wait = w;
  }
  return wait;
}

bool TApplication::PaintForms() {
  bool painted = false;
  if (!Screen) return false;
  std::vector<TCustomForm*> forms = Screen->m_forms;
  for (TCustomForm* f : forms) {
    // A paint handler may free forms; check each is still listed.
    if (std::find(Screen->m_forms.begin(), Screen->m_forms.end(), f) == Screen->m_forms.end())
      continue;
    if (f->Visible() && f->PaintPending()) painted = true;
    if (f->Visible()) f->FlushPresent();
  }
  return painted;
}

void TApplication::ProcessMessages() {
  // Each paint pass or caught exception uses up one round, so a form that asks for repainting
  // every time cannot hold the caller forever.
  for (int guard = 0; guard < 100000; ++guard) {
    try {
      while (ProcessMessage()) {
      }
      // Painting may cause new messages, so only a pass that painted nothing ends the loop.
      if (!PaintForms()) return;
    } catch (const std::exception& e) {
      HandleException(e);
    }
  }
}

void TApplication::Idle() {
  PaintForms();
  bool done = true;
  // A handler that clears done asks for another turn at once instead of sleep.
  if (!FireEvent(this, OnIdle, this, done) || !done) return;
  {
    std::lock_guard lock(m_queueMutex);
    // Painting or the idle handler may have posted a message, which must be handled before the
    // loop sleeps.
    if (!m_queue.empty()) return;
  }
  // The idle handler may have ended the application; waiting now would delay the exit.
  if (m_terminated) return;
  Platform().WaitEvents(NextTimerWait());
}

void TApplication::HandleMessage() {
  try {
    if (!ProcessMessage()) Idle();
  } catch (const EInvalidOperation& e) {
    // A headless loop that can never wake is a programming error: end the
    // loop instead of reporting and waiting again.
    if (std::string(e.Message()).rfind("headless host:", 0) == 0) {
      m_terminated = true;
      throw;
    }
    HandleException(e);
  } catch (const std::exception& e) {
    HandleException(e);
  }
}

void TApplication::HandleException(const std::exception& E) {
  if (OnException) {
    FireEvent(this, OnException, this, E);
  } else {
    std::fprintf(stderr, "%s\n", E.what());
  }
}

void TApplication::Minimize() {
  if (m_minimized) return;
  m_minimized = true;
  if (Screen) {
    for (TCustomForm* f : Screen->m_forms) {
      // Forms without a platform window yet are passed over.
      if (f->WindowHandle()) Platform().SetWindowState(f->WindowHandle(), TPlatformWindowState::Minimized);
    }
  }
  FireEvent(this, OnMinimize, this);
}

void TApplication::Restore() {
  if (!m_minimized) return;
  m_minimized = false;
  if (Screen) {
    for (TCustomForm* f : Screen->m_forms) {
      if (f->WindowHandle()) Platform().SetWindowState(f->WindowHandle(), TPlatformWindowState::Normal);
    }
  }
  FireEvent(this, OnRestore, this);
}

// --- timers

int TApplication::SetTimer(int IntervalMs, std::function<void()> Callback) {
  int id = ++m_nextTimer;
  // Zero and negative intervals become 1, so the next due time always lies ahead.
  int interval = std::max(1, IntervalMs);
  m_timers[id] = {interval, Platform().TickCount() + interval, std::move(Callback)};
  // A loop already asleep worked out its wait without this timer and has to do so again.
  Platform().Wake();
  return id;
}

void TApplication::KillTimer(int Id) { m_timers.erase(Id); }

// --- hints

void TApplication::SetShowHint(bool v) {
  if (v == m_showHint) return;
  m_showHint = v;
  if (!v) {
    CancelHint();
    delete m_hintWindow;
    m_hintWindow = nullptr;
  }
}

// Leaves m_hintControl set, so a hint that has timed out does not return while the pointer stays
// on the same control.
void TApplication::CancelHint() {
  if (m_hintTimer) KillTimer(m_hintTimer);
  if (m_hintHideTimer) KillTimer(m_hintHideTimer);
  m_hintTimer = m_hintHideTimer = 0;
  if (m_hintWindow && m_hintWindow->Visible()) m_hintWindow->Hide();
}

void TApplication::HintMouseMessage(TControl* Control) {
  // The address alone is not enough: a new control may reuse that of a freed one, so the token
  // must be alive too.
  if (Control == m_hintControl && !m_hintControlAlive.expired()) return;
  // Read before CancelHint hides the window.
  bool wasShowing = m_hintWindow && m_hintWindow->Visible();
  CancelHint();
  m_hintControl = Control;
  m_hintControlAlive = Control ? Control->AliveToken() : std::weak_ptr<void>();
  if (!m_showHint || !Control || !Control->ShowHint() || Control->Hint().empty()) return;
  // Moving from one hinted control to the next shows the new hint at once,
  // so the hint follows the pointer.
  m_hintTimer = SetTimer(wasShowing ? 1 : m_hintPause, [this] { ShowHintNow(); });
}

void TApplication::ShowHintNow() {
  // Timers repeat until killed; this makes the pause fire once.
  if (m_hintTimer) KillTimer(m_hintTimer);
  m_hintTimer = 0;
  // The control may have been destroyed during the pause.
  if (!m_hintControl || m_hintControlAlive.expired()) return;
  std::string hint = m_hintControl->Hint();
  // The hint's first part (before '|') shows; the whole goes to OnHint.
  m_hint = hint;
  // Save|Saves the file shows Save; without a bar, find returns npos and the whole text is shown.
  std::string shown = hint.substr(0, hint.find('|'));
  bool canShow = true;
  if (!FireEvent(this, OnShowHint, shown, canShow, m_hintControl)) return;
  if (!FireEvent(this, OnHint, this)) return;
  if (!canShow || shown.empty()) return;
  if (!m_hintWindow) {
    TComponent* made = HintWindowClass ? HintWindowClass->Create(nullptr) : nullptr;
    // A registered class that makes something other than a THintWindow is discarded and the
    // standard window used instead.
    m_hintWindow = dynamic_cast<THintWindow*>(made);
    if (!m_hintWindow) {
      delete made;
      m_hintWindow = new THintWindow(nullptr);
    }
  }
  m_hintWindow->SetColor(m_hintColor);
  TPoint cursor = Platform().CursorPos();
  TRect r = m_hintWindow->CalcHintRect(300, shown);
  // Sits 20 below the pointer, so a cursor at (100, 50) shifts the rectangle by (100, 70).
  r = r.Offset(cursor.X, cursor.Y + 20);
  m_hintWindow->ActivateHint(r, shown);
  m_hintHideTimer = SetTimer(m_hintHidePause, [this] { CancelHint(); });
}

// --- references the application keeps to controls

namespace detail {

void ControlGone(TControl* c) {
  // A control can be destroyed while no application exists, hence the test.
  if (Application) Application->ControlDestroyed(c);
}

}  // namespace detail

}  // namespace qk
