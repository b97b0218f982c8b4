// TThread: a worker thread object, and the hand-over of calls to the main
// (user-interface) thread through Synchronize and CheckSynchronize.
//
// The main thread is the one that initialised this library (static
// initialisation of the program), unless SetMainThread names another.
// The message loop calls CheckSynchronize whenever it processes messages,
// also inside modal loops, and installs WakeMainThread so that a waiting
// loop wakes up as soon as a call is queued.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "quorvelkit/classes/Events.h"
#include "quorvelkit/classes/Object.h"

namespace qk {

using TThreadMethod = std::function<void()>;

// Thread priorities. Mapped to what Linux grants an unprivileged process:
// tpIdle uses the SCHED_IDLE policy, tpLowest and tpLower raise the thread's
// nice value by 10 and 5, tpNormal and above keep nice 0 (raising priority
// needs privileges, so tpHigher, tpHighest and tpTimeCritical run as
// tpNormal). A thread that has been lowered may not be able to come back
// up; the Priority property still reports the value asked for.
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

std::thread::id MainThreadID();
bool IsMainThread();
void SetMainThread(std::thread::id id);

// Runs the pending synchronised calls on the main thread; true when any
// ran. Called from any other thread it does nothing and returns false.
bool CheckSynchronize();

// The hook the message loop installs so that queuing a synchronised call
// wakes it: WakeMainThread = [] { ... };. Assignment and calls are
// thread-safe; the hook runs on the thread that queues the call.
class TWakeMainThreadHook {
 public:
  TWakeMainThreadHook& operator=(std::function<void()> hook);
  void operator()() const;
  explicit operator bool() const;
};
extern TWakeMainThreadHook WakeMainThread;

// A thread running Execute. C++ cannot run Execute before the derived
// object is complete, so the thread starts at the first Resume(): a class
// constructed with CreateSuspended = false calls Resume() at the end of its
// own (most derived) constructor. Suspension is cooperative: Suspend asks the thread to wait at its next
// CheckSuspended call; nothing stops a thread from outside.
//
// Destruction terminates the thread, resumes it if suspended and waits for
// Execute to return (draining synchronised calls meanwhile when run on the
// main thread, so a thread blocked in Synchronize cannot deadlock it). A
// WaitFor running on another thread at that moment returns safely. With
// FreeOnTerminate the thread deletes its object itself after OnTerminate.
class TThread : public TObject {
  QK_CLASS(TThread, TObject)

  explicit TThread(bool CreateSuspended);
  ~TThread() override;
  // Terminates and waits (see above); Free runs it before the derived
  // destructors, so members Execute uses are still alive. Prefer Free, or
  // call Terminate and WaitFor yourself before deleting.
  void BeforeDestruction() override;

  void Resume();
  void Suspend();
  bool Suspended() const;
  void SetSuspended(bool value);

  // Sets Terminated and wakes the thread from SleepUnlessTerminated and
  // CheckSuspended; Execute is expected to return soon after.
  void Terminate();
  bool Terminated() const;
  // Blocks until Execute has returned and OnTerminate has run; returns
  // ReturnValue. On the main thread it keeps running synchronised calls.
  // Raises EThread when called by the thread itself.
  int WaitFor();
  bool Finished() const;

  TThreadPriority Priority() const;
  void SetPriority(TThreadPriority value);

  bool FreeOnTerminate = false;
  // Runs on the main thread (through Synchronize) after Execute returns.
  TNotifyEvent OnTerminate;
  std::thread::id ThreadID() const;
  // An exception that escaped Execute, or null.
  std::exception_ptr FatalException() const;

  // Runs method on the main thread and blocks until it has returned; on
  // the main thread it runs at once. An exception raised by method is
  // raised again in the calling thread.
  static void Synchronize(TThread* AThread, const TThreadMethod& Method);

 protected:
  virtual void Execute() = 0;
  void Synchronize(const TThreadMethod& Method) { Synchronize(this, Method); }
  int ReturnValue() const;
  void SetReturnValue(int value);
  // Waits while the thread is suspended; returns !Terminated().
  bool CheckSuspended();
  // Sleeps up to milliseconds, returning early on Terminate; returns
  // !Terminated().
  bool SleepUnlessTerminated(int milliseconds);

 private:
  struct State;
  void Start();
  void Run();
  void ApplyPriority();

  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

}  // namespace qk
