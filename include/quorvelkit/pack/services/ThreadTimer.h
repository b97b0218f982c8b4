// TqkTimer: a non-visual timer whose clock is a worker thread. The worker
// sleeps for Interval milliseconds, then hands the tick to the main thread
// (through TThread::Synchronize) and waits until OnTimer has returned.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/classes/Thread.h"
#include "quorvelkit/pack/Registration.h"

namespace qk {

class TqkTimer;

// The published type of thread priorities ("TThreadPriority", tpIdle to
// tpTimeCritical), shared by every component that forwards a Priority.
const TTypeInfo* ThreadPriorityType();

// The worker of one TqkTimer. It pauses between sleeps while its timer is
// not armed, and never delivers a tick once its stop flag is set.
// Everything the worker reads lives in this object, so a worker that is
// still blocked in a hand-over when its timer goes can outlive the timer:
// it then frees itself when the hand-over returns.
class TqkTimerThread : public TThread {
  QK_CLASS(TqkTimerThread, TThread)

  // Starts at once, holding ATimer, which it reaches on the main thread only.
  explicit TqkTimerThread(TqkTimer* ATimer);

 protected:
  void Execute() override;

 private:
  friend class TqkTimer;
  // Main-thread side, called by the timer.
  void Arm(bool armed, std::uint32_t interval);
  // Sets the stop flag; true when a hand-over is in progress (the worker
  // is blocked in Synchronize and must not be waited for).
  bool Stop();
  void DeliverTick();

  TqkTimer* m_timer;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_armed = true;  // a new worker runs, as the timer's constructor leaves it
  bool m_stop = false;
  bool m_inHandOver = false;
  std::uint32_t m_interval = 1000;
  // When the last handler returned (main thread writes, worker reads after
  // the hand-over).
  std::chrono::steady_clock::time_point m_handlerReturned;
};

// Follows the interface of the message-loop TTimer (Enabled, Interval,
// OnTimer, a virtual Timer). Armed exactly while Interval != 0, Enabled and
// OnTimer is assigned; every setter pauses the worker and re-arms it. Ticks
// never queue: a handler slower than the interval stretches the period.
// Destroying the timer (also from inside its own OnTimer) delivers no tick
// afterwards.
class TqkTimer : public TComponent {
  QK_CLASS(TqkTimer, TComponent)

  explicit TqkTimer(TComponent* AOwner);
  ~TqkTimer() override;
  static void Publish(TPublisher<TqkTimer>& p);

  TThreadPriority Priority() const { return m_priority; }
  void SetPriority(TThreadPriority value);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  std::uint32_t Interval() const { return m_interval; }
  void SetInterval(std::uint32_t value);
  const TNotifyEvent& OnTimer() const { return m_onTimer; }
  // Always stores and re-arms, also for the handler already held.
  void SetOnTimer(TNotifyEvent value);

  // The worker's thread priority as last applied (for inspection).
  TThreadPriority WorkerPriority() const;

  // One tick: calls OnTimer with this timer as Sender. Runs on the main thread.
  virtual void Timer();

 private:
  void UpdateTimer();

  TThreadPriority m_priority = tpNormal;
  bool m_enabled = true;
  std::uint32_t m_interval = 1000;
  TNotifyEvent m_onTimer;
  TqkTimerThread* m_thread = nullptr;
};

}  // namespace qk
