// TThread and the synchronised-call queue of the main thread.
#include "quorvelkit/classes/Thread.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// Initialised during static initialisation, which runs on the main thread.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

// One call waiting for the main thread. It lives on the caller's stack and only borrows the
// method, so the caller must stay in Synchronize until done is set.
struct SyncCall {
  const TThreadMethod* method;
  bool done = false;
  std::exception_ptr error;
};

// One lock for the queue; callers wait on callDone, main-thread waiters on
// mainWake (a queued call or a finished thread wakes them).
struct SyncQueue {
  std::mutex mutex;
  std::condition_variable callDone;
  std::condition_variable mainWake;
  std::deque<SyncCall*> pending;
};

SyncQueue& Queue() {
  static SyncQueue* queue = new SyncQueue;  // outlives static destructors and late threads
  return *queue;
}

std::mutex& HookMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::function<void()>& Hook() {
  static auto* hook = new std::function<void()>;
  return *hook;
}

// Callers set their finished flag first. Taking the queue lock before notifying keeps a main
// thread that has just tested its condition, but is not yet asleep, from missing the change.
void WakeMainWaiters() {
  SyncQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  q.mainWake.notify_all();
}

}  // namespace

TWakeMainThreadHook WakeMainThread;

TWakeMainThreadHook& TWakeMainThreadHook::operator=(std::function<void()> hook) {
  std::lock_guard lock(HookMutex());
  Hook() = std::move(hook);
  return *this;
}

void TWakeMainThreadHook::operator()() const {
  std::function<void()> hook;
  {
    std::lock_guard lock(HookMutex());
    hook = Hook();
  }
  // Called outside the lock, so a hook may itself replace or test the hook without deadlock.
  if (hook) hook();
}

TWakeMainThreadHook::operator bool() const {
  std::lock_guard lock(HookMutex());
  return static_cast<bool>(Hook());
}

std::thread::id MainThreadID() { return g_mainThread.load(); }
bool IsMainThread() { return std::this_thread::get_id() == g_mainThread.load(); }
void SetMainThread(std::thread::id id) { g_mainThread.store(id); }

// Runs the calls queued so far and returns true if there were any. Calls queued while the batch
// runs wait for a later round.
bool CheckSynchronize() {
  if (!IsMainThread()) return false;
  SyncQueue& q = Queue();
  std::deque<SyncCall*> batch;
  {
    std::lock_guard lock(q.mutex);
    // Taking the whole queue lets the methods run without the lock, so other threads can go on
    // queuing meanwhile.
    batch.swap(q.pending);
  }
  if (batch.empty()) return false;
  for (SyncCall* call : batch) {
    try {
      (*call->method)();
    } catch (...) {
      // Kept for the waiting thread, where Synchronize rethrows it; the rest of the batch still
      // runs.
      call->error = std::current_exception();
    }
    std::lock_guard lock(q.mutex);
    // From here the caller may return and its SyncCall vanish, so call is not touched again.
    call->done = true;
  }
  std::lock_guard lock(q.mutex);
  q.callDone.notify_all();
  return true;
}

// Held through a shared_ptr so that a waiter can still lock it after the TThread is gone. finished
// is atomic because the main thread reads it under the queue's lock, not under this mutex.
struct TThread::State {
  std::mutex mutex;
  std::condition_variable cv;
  bool started = false;
  bool suspended = false;
  bool terminated = false;
  std::atomic<bool> finished{false};
  int returnValue = 0;
  TThreadPriority priority = tpNormal;
  pid_t tid = 0;
  std::thread::id id;
  std::exception_ptr fatal;
};

TThread::TThread(bool CreateSuspended) : m_state(std::make_shared<State>()) {
  // The thread cannot run Execute before the derived object exists, so it
  // starts at the first Resume; CreateSuspended only decides what
  // Suspended reports until then.
  m_state->suspended = CreateSuspended;
}

TThread::~TThread() {
  BeforeDestruction();
  if (m_thread.joinable()) {
    if (m_thread.get_id() == std::this_thread::get_id()) {
      // A thread cannot join itself. This is the path taken when Run deletes its own object.
      m_thread.detach();
    } else {
      m_thread.join();
    }
  }
}

// Asks the thread to stop and waits for Run to finish. The request is cooperative: an Execute that
// does not check for termination keeps the caller waiting.
void TThread::BeforeDestruction() {
  std::shared_ptr<State> s = m_state;
  bool started;
  {
    std::lock_guard lock(s->mutex);
    s->terminated = true;
    // Releases a thread parked in CheckSuspended, which could not finish otherwise.
    s->suspended = false;
    started = s->started;
    s->cv.notify_all();
  }
  if (!started) {
    // Run will never set this for a thread that was not started, so it is set here; WaitFor then
    // returns instead of throwing.
    s->finished = true;
    WakeMainWaiters();
    return;
  }
  if (std::this_thread::get_id() != m_thread.get_id()) WaitFor();
}

void TThread::Start() {
  // Called with the state locked, by Resume.
  m_state->started = true;
  // Run first takes the mutex that Resume still holds, so it cannot get past that point before
  // m_thread is assigned.
  m_thread = std::thread([this] { Run(); });
}

void TThread::Run() {
  std::shared_ptr<State> s = m_state;
  {
    std::lock_guard lock(s->mutex);
    s->tid = static_cast<pid_t>(::syscall(SYS_gettid));
    s->id = std::this_thread::get_id();
  }
  // Applies a priority chosen before the thread had a tid, when ApplyPriority returned early.
  ApplyPriority();
  try {
    Execute();
  } catch (...) {
    std::lock_guard lock(s->mutex);
    // An exception leaving a std::thread function would end the process, so it is stored for
    // FatalException.
    s->fatal = std::current_exception();
  }
  if (OnTerminate) {
    try {
      // This thread blocks until the handler has run on the main thread, so finished is still
      // false during the handler.
      Synchronize(this, [this] { OnTerminate(this); });
    } catch (...) {
      // An OnTerminate handler that raises must not take the process down.
    }
  }
  // Read before finished is published, while no waiter has yet been released to act on the object.
  bool freeSelf = FreeOnTerminate;
  {
    std::lock_guard lock(s->mutex);
    s->finished = true;
    s->cv.notify_all();
  }
  // The state's cv wakes waiters on other threads; the main thread sleeps on the queue's mainWake
  // and needs this second signal.
  WakeMainWaiters();
  if (freeSelf) delete this;
}

// The first call starts the thread; later ones release it from CheckSuspended. After Terminate, a
// thread that was not started stays that way.
void TThread::Resume() {
  std::lock_guard lock(m_state->mutex);
  m_state->suspended = false;
  if (!m_state->started && !m_state->terminated) {
    Start();
  }
  m_state->cv.notify_all();
}

// Only raises a flag; the thread stops when it next calls CheckSuspended.
void TThread::Suspend() {
  std::lock_guard lock(m_state->mutex);
  m_state->suspended = true;
}

bool TThread::Suspended() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->suspended;
}

void TThread::SetSuspended(bool value) {
  if (value) {
    Suspend();
  } else {
    Resume();
  }
}

void TThread::Terminate() {
  std::lock_guard lock(m_state->mutex);
  m_state->terminated = true;
  m_state->cv.notify_all();
}

bool TThread::Terminated() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->terminated;
}

bool TThread::Finished() const { return m_state->finished; }

int TThread::WaitFor() {
  // The shared state keeps the wait safe if the object is destroyed by
  // another thread meanwhile.
  std::shared_ptr<State> s = m_state;
  {
    std::lock_guard lock(s->mutex);
    if (s->started && s->id == std::this_thread::get_id()) {
      throw EThread("A thread cannot wait for itself");
    }
    if (!s->started && !s->finished) throw EThread("Cannot wait for a thread that has not started");
  }
  if (IsMainThread()) {
    SyncQueue& q = Queue();
    // The main thread must keep serving the queue while it waits: a worker blocked in Synchronize
    // could otherwise never finish.
    while (!s->finished) {
      CheckSynchronize();
      std::unique_lock lock(q.mutex);
      q.mainWake.wait(lock, [&] { return s->finished.load() || !q.pending.empty(); });
    }
  } else {
    std::unique_lock lock(s->mutex);
    s->cv.wait(lock, [&] { return s->finished.load(); });
  }
  std::lock_guard lock(s->mutex);
  return s->returnValue;
}

TThreadPriority TThread::Priority() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->priority;
}

void TThread::SetPriority(TThreadPriority value) {
  {
    std::lock_guard lock(m_state->mutex);
    if (m_state->priority == value) return;
    m_state->priority = value;
  }
  ApplyPriority();
}

void TThread::ApplyPriority() {
  pid_t tid;
  TThreadPriority priority;
  {
    std::lock_guard lock(m_state->mutex);
    tid = m_state->tid;
    priority = m_state->priority;
    // Zero means the thread has no tid yet. After it finishes, the system may give the tid to
    // another thread.
    if (tid == 0 || m_state->finished) return;
  }
  // Failures (no privilege to raise priority again) are ignored on purpose:
  // priority is a hint, never a reason to fail.
  sched_param param{};
  if (priority == tpIdle) {
    (void)sched_setscheduler(tid, SCHED_IDLE, &param);
    return;
  }
  (void)sched_setscheduler(tid, SCHED_OTHER, &param);
  // tpLowest gives 10, tpLower 5 and the remaining values 0; a higher nice value means a smaller
  // share of the processor.
  int nice = priority == tpLowest ? 10 : priority == tpLower ? 5 : 0;
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}

std::thread::id TThread::ThreadID() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->id;
}

std::exception_ptr TThread::FatalException() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->fatal;
}

int TThread::ReturnValue() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->returnValue;
}

void TThread::SetReturnValue(int value) {
  std::lock_guard lock(m_state->mutex);
  m_state->returnValue = value;
}

// Called by the thread itself to honour Suspend. Termination also ends the wait, and false tells
// Execute to leave.
bool TThread::CheckSuspended() {
  std::unique_lock lock(m_state->mutex);
  m_state->cv.wait(lock, [&] { return !m_state->suspended || m_state->terminated; });
  return !m_state->terminated;
}

// Terminate cuts the sleep short. A negative time counts as 0, which merely tests the flag.
bool TThread::SleepUnlessTerminated(int milliseconds) {
  std::unique_lock lock(m_state->mutex);
  m_state->cv.wait_for(lock, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                       [&] { return m_state->terminated; });
  return !m_state->terminated;
}

void TThread::Synchronize(TThread* AThread, const TThreadMethod& Method) {
  (void)AThread;
  if (!Method) return;
  if (IsMainThread()) {
    Method();
    return;
  }
  SyncCall call{&Method, false, nullptr};
  SyncQueue& q = Queue();
  {
    std::lock_guard lock(q.mutex);
    q.pending.push_back(&call);
    q.mainWake.notify_all();
  }
  // Called after the queue lock is released, since the hook may do arbitrary work.
  WakeMainThread();
  {
    std::unique_lock lock(q.mutex);
    q.callDone.wait(lock, [&] { return call.done; });
  }
  if (call.error) std::rethrow_exception(call.error);
}

}  // namespace qk
