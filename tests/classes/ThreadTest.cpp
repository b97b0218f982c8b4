// TThread and Synchronize. Run under the thread sanitizer as well.
#include "quorvelkit/classes/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {
namespace {

// Runs a function as its Execute.
class TFnThread : public TThread {
  QK_CLASS(TFnThread, TThread)
  TFnThread(std::function<void(TFnThread&)> body, bool suspended = false)
      : TThread(true), m_body(std::move(body)) {
    // The base is built suspended, so m_body is already in place when Execute first runs; starting
    // the thread any earlier could call an empty function.
    if (!suspended) Resume();
  }
  using TThread::CheckSuspended;
  using TThread::SetReturnValue;
  using TThread::SleepUnlessTerminated;
  using TThread::Synchronize;

 protected:
  void Execute() override { m_body(*this); }

 private:
  std::function<void(TFnThread&)> m_body;
};

// Drains synchronised calls on this (the main) thread until done() holds.
template <class F>
void PumpUntil(F done) {
  // done() is tested again after each served batch, and the loop sleeps only when nothing was
  // waiting, so a busy queue drains without pauses.
  while (!done()) {
    if (!CheckSynchronize()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

TEST(ThreadTest, SynchronizeFromManyThreadsRunsEveryCallOnTheMainThread) {
  constexpr int kThreads = 8, kCalls = 50;
  // A plain int is enough, because the increments run inside Synchronize calls and the final read
  // follows on the same thread.
  int counter = 0;  // touched only on the main thread: the sanitizer checks that
  std::atomic<int> wakes{0}, finished{0};
  std::atomic<bool> offMain{false};
  // The hook is set before the first worker exists and cleared after the workers are destroyed, so
  // it is not reassigned while they use it. The lambda refers to the local wakes and must not
  // outlive this test. The count is atomic because the hook may run on several threads.
  WakeMainThread = [&] { ++wakes; };
  std::vector<TOwnedPtr<TFnThread>> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back(new TFnThread([&](TFnThread& self) {
      for (int i = 0; i < kCalls; ++i) {
        self.Synchronize([&] {
          if (!IsMainThread()) offMain = true;
          ++counter;
        });
      }
      // Raised after the worker's last Synchronize has returned, so when finished reaches 8 no
      // worker still has a call waiting to be served.
      ++finished;
    }));
  }
  PumpUntil([&] { return finished == kThreads; });
  threads.clear();
  WakeMainThread = nullptr;
  EXPECT_EQ(counter, kThreads * kCalls);
  EXPECT_FALSE(offMain);
  // Each call wakes the main thread exactly once: 8 threads times 50 calls gives 400 wakes, with
  // none merged.
  EXPECT_EQ(wakes, kThreads * kCalls);
}

TEST(ThreadTest, SynchronizeOnTheMainThreadRunsAtOnce) {
  bool ran = false;
  TThread::Synchronize(nullptr, [&] { ran = true; });
  EXPECT_TRUE(ran);
  // False shows that the call ran inline and was not left in the queue as well.
  EXPECT_FALSE(CheckSynchronize());
}

TEST(ThreadTest, AnExceptionInTheCallIsRaisedInTheCallingThread) {
  std::atomic<bool> caught{false};
  TOwnedPtr<TFnThread> t(new TFnThread([&](TFnThread& self) {
    try {
      self.Synchronize([] { throw EInvalidOperation("boom"); });
    } catch (const EInvalidOperation& e) {
      caught = e.Message() == "boom";
    }
  }));
  // Nothing pumps the queue here, so WaitFor on the main thread has to run the queued call itself;
  // otherwise the worker would stay blocked in Synchronize.
  t->WaitFor();
  EXPECT_TRUE(caught);
}

TEST(ThreadTest, TerminateWakesTheThreadAndWaitForReturnsItsValue) {
  std::thread::id terminateThread;
  TOwnedPtr<TFnThread> t(new TFnThread([](TFnThread& self) {
    // The sleep returns true when it runs its full time and false once the thread is terminated.
    // It is long so that the elapsed-time check below can pass only if Terminate cuts it short.
    while (self.SleepUnlessTerminated(60000)) {
    }
    self.SetReturnValue(17);
  }));
  // Setting the handler on a running thread works here because the body cannot finish before the
  // Terminate call below.
  t->OnTerminate = [&](TObject*) { terminateThread = std::this_thread::get_id(); };
  auto start = std::chrono::steady_clock::now();
  t->Terminate();
  EXPECT_EQ(t->WaitFor(), 17);  // WaitFor on the main thread runs OnTerminate
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(terminateThread, std::this_thread::get_id());
  EXPECT_TRUE(t->Finished());
}

TEST(ThreadTest, SuspendIsAWaitBetweenSteps) {
  // Declared before t, so t is destroyed first and the body never touches a dead counter.
  std::atomic<int> steps{0};
  TOwnedPtr<TFnThread> t(new TFnThread(
      [&](TFnThread& self) {
        while (self.CheckSuspended()) {
          ++steps;
          self.SleepUnlessTerminated(1);
        }
      },
      true));
  EXPECT_TRUE(t->Suspended());
  EXPECT_THROW(t->WaitFor(), EThread);  // never started: waiting would hang
  t->Resume();
  while (steps < 3) std::this_thread::yield();
  // Suspend takes effect when the body next reaches CheckSuspended, so the pause that follows lets
  // a step in progress finish before the count is sampled.
  t->Suspend();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  int frozen = steps;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_LE(steps - frozen, 1);  // at most the step already under way
  // The thread has to make real progress again: if frozen was 5, the wait ends at 8.
  t->Resume();
  while (steps < frozen + 3) std::this_thread::yield();
}

TEST(ThreadTest, DestroyingWhileAnotherThreadWaitsIsSafe) {
  auto* t = new TFnThread([](TFnThread& self) {
    while (self.SleepUnlessTerminated(60000)) {
    }
  });
  std::atomic<bool> waiting{false}, returned{false};
  std::thread waiter([&] {
    waiting = true;
    t->WaitFor();
    returned = true;
  });
  while (!waiting) std::this_thread::yield();
  // The flag is raised just before WaitFor, so this pause gives the waiter time to get inside the
  // call before the object goes away.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Nobody calls Terminate, so Free itself must end the sleep loop and release the waiter.
  t->Free();
  waiter.join();
  EXPECT_TRUE(returned);
}

TEST(ThreadTest, DestroyingFromTheMainThreadServesAPendingSynchronize) {
  std::atomic<bool> inCall{false};
  bool ran = false;
  auto* t = new TFnThread([&](TFnThread& self) {
    // Raised before Synchronize, which cannot complete until the main thread serves it; the main
    // thread does so only within Free.
    inCall = true;
    self.Synchronize([&] { ran = true; });
  });
  while (!inCall) std::this_thread::yield();
  t->Free();  // must not deadlock with the thread blocked in Synchronize
  EXPECT_TRUE(ran);
}

TEST(ThreadTest, FreeOnTerminateAndFatalExceptions) {
  std::atomic<bool> done{false};
  auto* t = new TFnThread(
      [&](TFnThread&) {
        done = true;
      },
      true);
  // The object starts suspended so that this flag is set before the body can run. After Resume, t
  // may be deleted at any moment and must not be used.
  t->FreeOnTerminate = true;
  t->Resume();  // the thread frees its own object; nothing to clean up here
  while (!done) std::this_thread::yield();

  TOwnedPtr<TFnThread> failing(new TFnThread([](TFnThread&) { throw std::runtime_error("x"); }));
  // An exception that escapes the body ends the thread and is kept in FatalException; WaitFor
  // returns normally instead of raising it here.
  failing->WaitFor();
  EXPECT_TRUE(failing->FatalException() != nullptr);
}

TEST(ThreadTest, PriorityIsKeptAsAsked) {
  // The sleep loop keeps the thread alive while its priority changes, and destroying t ends it.
  TOwnedPtr<TFnThread> t(new TFnThread([](TFnThread& self) {
    while (self.SleepUnlessTerminated(60000)) {
    }
  }));
  for (TThreadPriority p : {tpLower, tpIdle, tpTimeCritical, tpNormal}) {
    t->SetPriority(p);
    EXPECT_EQ(t->Priority(), p);
  }
}

}  // namespace
}  // namespace qk
