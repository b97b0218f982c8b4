// TApplication: the message loop (posted messages, timers, synchronised
// calls from threads, deferred paints), the main form, the hint window and
// the main-window hooks. TTimer, the message-loop timer, is in Timer.h.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "quorvelkit/controls/Forms.h"
#include "quorvelkit/graphics/Icon.h"

namespace qk {

// The application object. Everything runs on the thread that created it;
// PostMessage and WakeMainThread are the only entries for other threads.
class TApplication : public TComponent {
  QK_CLASS(TApplication, TComponent)
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  // Creates a form owned by the application; the first becomes MainForm.
  template <class F>
  void CreateForm(F*& Reference) {
    Reference = new F(this);
    if (!m_mainForm) m_mainForm = Reference;
  }
  // Shows the main form (when ShowMainForm) and loops until Terminate.
  void Run();
  // Handles everything pending (messages, timers, synchronised calls,
  // paints) without waiting.
  void ProcessMessages();
  // Handles one message, or waits for the next one when none is pending.
  void HandleMessage();
  void Terminate() { m_terminated = true; WakePlatform(); }
  bool Terminated() const { return m_terminated; }
  // Starts a new run after Terminate (used by tests that run several loops).
  void ResetTerminated() { m_terminated = false; }
  TCustomForm* MainForm() const { return m_mainForm; }
  void SetMainForm(TCustomForm* f) { m_mainForm = f; }
  const std::string& Title() const { return m_title; }
  void SetTitle(const std::string& v) { m_title = v; }
  // The application's icon (owned); SetIcon copies.
  TIcon* Icon() const { return m_icon.get(); }
  void SetIcon(const TIcon* v);
  bool ShowMainForm() const { return m_showMainForm; }
  void SetShowMainForm(bool v) { m_showMainForm = v; }
  void Minimize();
  void Restore();
  bool Minimized() const { return m_minimized; }
  // Whether one of the application's forms is the active window.
  bool Active() const { return m_active; }
  // The application's own (hidden) window handle.
  HWND Handle() const { return m_handle; }

  // --- hints
  TColor HintColor() const { return m_hintColor; }
  void SetHintColor(TColor v) { m_hintColor = v; }
  int HintPause() const { return m_hintPause; }
  void SetHintPause(int v) { m_hintPause = v; }
  int HintHidePause() const { return m_hintHidePause; }
  void SetHintHidePause(int v) { m_hintHidePause = v; }
  bool ShowHint() const { return m_showHint; }
  // Turning hints on creates the hint window from HintWindowClass.
  void SetShowHint(bool v);
  THintWindow* HintWindow() const { return m_hintWindow; }
  void CancelHint();
  // Called by forms as the pointer moves over controls.
  void HintMouseMessage(TControl* Control);

  // --- main-window hooks, called before the default handling; the first
  // that returns true ends the message.
  int HookMainWindow(TWindowHook Hook);
  void UnhookMainWindow(int Id);

  // --- deferred calls: Call runs from the message loop after the message
  // being handled (or at the next ProcessMessages), in the order queued,
  // and is dropped if target is destroyed first. Main thread only; for
  // work a handler cannot do in place, such as freeing the child that is
  // delivering the current event. A null target never drops the call.
  void QueueDeferredCall(const TObject* target, std::function<void()> Call);

  // --- timers on the message loop (ids never reused)
  int SetTimer(int IntervalMs, std::function<void()> Callback);
  void KillTimer(int Id);

  // --- events
  TNotifyEvent OnActivate, OnDeactivate, OnMinimize, OnRestore, OnHint;
  TIdleEvent OnIdle;
  TExceptionEvent OnException;
  TMessageEvent OnMessage;
  TShowHintEvent OnShowHint;
  const std::string& HintText() const { return m_hint; }
  // Reports an exception that escaped an event handler: OnException, else
  // the message on standard error.
  void HandleException(const std::exception& E);

  // Internal: the posted-message queue.
  void Post(HWND target, std::uint32_t msg, WPARAM w, LPARAM l);
  LRESULT DeliverToApplication(TMessage& m);
  int ModalLevel() const { return m_modalLevel; }
  // Forgets a control that is being destroyed.
  void ControlDestroyed(TControl* c) {
    if (c == m_hintWindow) m_hintWindow = nullptr;
    if (c == m_mainForm) m_mainForm = nullptr;
  }

 private:
  friend class TCustomForm;
  bool ProcessMessage();
  bool FireDueTimer();
  bool RunDeferredCalls();
  void Idle();
  bool PaintForms();
  std::int64_t NextTimerWait() const;
  void ShowHintNow();

  struct Posted {
    HWND target;
    TMessage msg;
  };
  struct Timer {
    int interval;
    std::int64_t due;
    std::function<void()> callback;
  };
  std::mutex m_queueMutex;
  std::deque<Posted> m_queue;
  struct Deferred {
    std::weak_ptr<void> target;
    bool hasTarget;
    std::function<void()> call;
  };
  std::deque<Deferred> m_deferred;
  std::map<int, Timer> m_timers;
  int m_nextTimer = 0;
  std::map<int, TWindowHook> m_hooks;
  int m_nextHook = 0;
  std::atomic<bool> m_terminated{false};
  TCustomForm* m_mainForm = nullptr;
  std::string m_title;
  std::unique_ptr<TIcon> m_icon;
  bool m_showMainForm = true;
  bool m_minimized = false;
  bool m_active = false;
  HWND m_handle;
  TColor m_hintColor = clInfoBk;
  int m_hintPause = 500;
  int m_hintHidePause = 2500;
  bool m_showHint = true;
  THintWindow* m_hintWindow = nullptr;
  TControl* m_hintControl = nullptr;
  std::weak_ptr<void> m_hintControlAlive;
  std::string m_hint;
  int m_hintTimer = 0;
  int m_hintHideTimer = 0;
  int m_modalLevel = 0;
  std::int64_t m_platformMessages = 0;
};

extern TApplication* Application;
extern TScreen* Screen;

}  // namespace qk
