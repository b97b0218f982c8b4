// TqkTimer and its worker TqkTimerThread: the worker loop, re-arming, and
// the destruction that never lets a late tick reach a destroyed timer.
#include "quorvelkit/pack/services/ThreadTimer.h"

#include <chrono>
#include <exception>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "quorvelkit/controls/Application.h"

namespace qk {

const TTypeInfo* ThreadPriorityType() {
  static const TTypeInfo* type = EnumType(
      "TThreadPriority",
      {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"});
  return type;
}

// ---- TqkTimerThread ----

TqkTimerThread::TqkTimerThread(TqkTimer* ATimer) : TThread(false), m_timer(ATimer) {
  // The timer reference is in place before the thread runs.
  Resume();
}

void TqkTimerThread::Execute() {
  using Clock = std::chrono::steady_clock;
#if defined(__linux__)
  // The kernel may otherwise let a timed wait overrun by its default slack
  // (50 us); a timer wants its wake-ups on time. Failure only costs precision.
  (void)prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
  std::unique_lock lock(m_mutex);
  auto start = Clock::now();
  while (!m_stop) {
    // The interval is read afresh each turn; a sleep in progress keeps its
    // length whatever the timer does meanwhile. Only stopping cuts it short.
    const auto deadline = start + std::chrono::milliseconds(m_interval);
    m_cv.wait_until(lock, deadline, [this] { return m_stop; });
    // A paused worker waits here; resumed after its deadline it ticks at once.
    m_cv.wait(lock, [this] { return m_armed || m_stop; });
    if (m_stop) break;
    // Checking the stop flag and entering the hand-over happen under one
    // lock, so the destructor knows whether a tick can still be under way.
    m_inHandOver = true;
    lock.unlock();
    Synchronize([this] { DeliverTick(); });
    lock.lock();
    m_inHandOver = false;
    // The next sleep runs from the moment the handler returned, not from
    // when this thread got to run again after the hand-over.
    start = m_handlerReturned;
  }
}

void TqkTimerThread::DeliverTick() {
  // Main thread. The stop flag is only written on this thread, so reading
  // it here needs no lock.
  if (!m_stop && m_timer) {
    try {
      m_timer->Timer();
    } catch (const std::exception& e) {
      // A raising handler must not end the worker: report it as the message
      // loop reports any handler's exception, and keep ticking.
      if (Application) Application->HandleException(e);
    } catch (...) {
    }
  }
  // Read by the worker once Synchronize has returned to it.
  m_handlerReturned = std::chrono::steady_clock::now();
}

void TqkTimerThread::Arm(bool armed, std::uint32_t interval) {
  std::lock_guard lock(m_mutex);
  m_armed = armed;
  m_interval = interval;
  m_cv.notify_all();
}

bool TqkTimerThread::Stop() {
  std::lock_guard lock(m_mutex);
  const bool inHandOver = m_inHandOver;
  // Set before the stop flag: the worker reads it only after it has seen
  // the flag under this lock.
  if (inHandOver) FreeOnTerminate = true;
  m_stop = true;
  m_timer = nullptr;
  m_cv.notify_all();
  return inHandOver;
}

// ---- TqkTimer ----

TqkTimer::TqkTimer(TComponent* AOwner) : TComponent(AOwner) {
  m_enabled = true;
  m_interval = 1000;
  m_priority = tpNormal;
  m_thread = new TqkTimerThread(this);
}

TqkTimer::~TqkTimer() {
  m_enabled = false;
  UpdateTimer();
  TqkTimerThread* worker = m_thread;
  m_thread = nullptr;
  if (worker->Stop()) {
    // The worker waits in a hand-over that may be the very call running
    // this destructor (a handler freeing its own timer), or one queued
    // behind it; waiting for it could deadlock. It frees itself once the
    // hand-over returns, having delivered nothing.
    return;
  }
  // Stopped between hand-overs: it will not hand over again and ends at
  // once. Wait before deleting, since Execute uses the worker's members.
  worker->Terminate();
  worker->WaitFor();
  delete worker;
}

void TqkTimer::Publish(TPublisher<TqkTimer>& p) {
  p.Enum("Priority", &TqkTimer::Priority, &TqkTimer::SetPriority, tpNormal, ThreadPriorityType());
  p.Bool("Enabled", &TqkTimer::Enabled, &TqkTimer::SetEnabled, true);
  p.Integer("Interval", &TqkTimer::Interval, &TqkTimer::SetInterval, 1000, CardinalType());
  p.Event("OnTimer", &TqkTimer::OnTimer, &TqkTimer::SetOnTimer);
}

void TqkTimer::SetPriority(TThreadPriority value) {
  if (value == m_priority) return;
  m_priority = value;
  UpdateTimer();
}

void TqkTimer::SetEnabled(bool value) {
  if (value == m_enabled) return;
  m_enabled = value;
  UpdateTimer();
}

void TqkTimer::SetInterval(std::uint32_t value) {
  if (value == m_interval) return;
  m_interval = value;
  UpdateTimer();
}

void TqkTimer::SetOnTimer(TNotifyEvent value) {
  m_onTimer = std::move(value);
  UpdateTimer();
}

TThreadPriority TqkTimer::WorkerPriority() const {
  return m_thread ? m_thread->Priority() : m_priority;
}

void TqkTimer::UpdateTimer() {
  // Pause, then go on from where the worker was paused if still armed.
  const bool armed = m_interval != 0 && m_enabled && static_cast<bool>(m_onTimer);
  if (armed) m_thread->SetPriority(m_priority);
  m_thread->Arm(armed, m_interval);
}

void TqkTimer::Timer() {
  FireEvent(this, m_onTimer, this);
}

}  // namespace qk
