// TqkTimer: ticks on the main thread, arming rules, slow handlers, and
// destruction while armed, while a tick is queued and from inside a tick.
#include "quorvelkit/pack/services/ThreadTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/host/Host.h"

namespace qk {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A minimal main loop: runs synchronised calls, sleeping until a worker
// queues one (through the WakeMainThread hook) or the time is up.
class Pump {
 public:
  Pump() {
    WakeMainThread = [this] {
      std::lock_guard lock(m_mutex);
      m_woken = true;
      m_cv.notify_all();
    };
  }
  ~Pump() { WakeMainThread = nullptr; }

  // Pumps until pred holds or timeout passes; returns pred().
  template <class P>
  bool Until(P pred, Clock::duration timeout = 5s) {
    const auto end = Clock::now() + timeout;
    while (!pred()) {
      if (Clock::now() >= end) return false;
      Wait(end);
      CheckSynchronize();
    }
    return true;
  }
  void For(Clock::duration d) {
    Until([] { return false; }, d);
  }

 private:
  void Wait(Clock::time_point end) {
    std::unique_lock lock(m_mutex);
    m_cv.wait_until(lock, end, [this] { return m_woken; });
    m_woken = false;
  }
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_woken = false;
};

TEST(ThreadTimer, DefaultsAndStorage) {
  TqkTimer t(nullptr);
  EXPECT_EQ(t.Priority(), tpNormal);
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(t.Interval(), 1000u);
  EXPECT_FALSE(t.OnTimer());

  std::vector<std::string> names;
  for (const TPropInfo& p : TqkTimer::ClassInfo()->Properties()) names.push_back(p.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Priority", "Enabled", "Interval",
                                             "OnTimer"}));
  for (const TPropInfo& p : TqkTimer::ClassInfo()->Properties()) {
    if (p.Kind() != TTypeKind::tkMethod) {
      EXPECT_TRUE(p.IsDefaultValue(t)) << p.Name;
    }
  }
}

TEST(ThreadTimer, FormRoundTripKeepsValues) {
  RegisterClass<TqkTimer>();
  TqkTimer t(nullptr);
  t.SetName("Timer1");
  t.SetPriority(tpLower);
  t.SetEnabled(false);
  t.SetInterval(250);
  const std::string text = WriteComponentText(&t);
  EXPECT_NE(text.find("Priority = tpLower"), std::string::npos) << text;
  std::unique_ptr<TComponent> back(ReadComponentText(text));
  auto* r = dynamic_cast<TqkTimer*>(back.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Priority(), tpLower);
  EXPECT_FALSE(r->Enabled());
  EXPECT_EQ(r->Interval(), 250u);
  EXPECT_EQ(WriteComponentText(r), text);

  TqkTimer fresh(nullptr);
  fresh.SetName("Timer2");
  EXPECT_EQ(WriteComponentText(&fresh), "object Timer2: TqkTimer\nend\n");
}

TEST(ThreadTimer, TicksRunOnTheMainThread) {
  Pump pump;
  TqkTimer t(nullptr);
  t.SetInterval(5);
  int ticks = 0;
  bool offThread = false;
  TObject* sender = nullptr;
  t.SetOnTimer([&](TObject* s) {
    ++ticks;
    sender = s;
    if (!IsMainThread()) offThread = true;
  });
  ASSERT_TRUE(pump.Until([&] { return ticks >= 5; }));
  EXPECT_FALSE(offThread);
  EXPECT_EQ(sender, &t);
}

// Each way of disarming stops the ticks; undoing it restarts them.
TEST(ThreadTimer, DisarmAndRearm) {
  struct Case {
    const char* name;
    void (*disarm)(TqkTimer&);
    void (*rearm)(TqkTimer&, TNotifyEvent);
  };
  const Case cases[] = {
      {"Interval 0", [](TqkTimer& t) { t.SetInterval(0); },
       [](TqkTimer& t, TNotifyEvent) { t.SetInterval(3); }},
      {"Enabled false", [](TqkTimer& t) { t.SetEnabled(false); },
       [](TqkTimer& t, TNotifyEvent) { t.SetEnabled(true); }},
      {"OnTimer nil", [](TqkTimer& t) { t.SetOnTimer(nullptr); },
       [](TqkTimer& t, TNotifyEvent h) { t.SetOnTimer(std::move(h)); }},
  };
  Pump pump;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqkTimer t(nullptr);
    t.SetInterval(3);
    int ticks = 0;
    TNotifyEvent handler = [&](TObject*) { ++ticks; };
    t.SetOnTimer(handler);
    ASSERT_TRUE(pump.Until([&] { return ticks >= 2; }));
    c.disarm(t);
    // A tick handed over just before the pause may still arrive; after
    // that, nothing.
    pump.For(20ms);
    const int stopped = ticks;
    pump.For(40ms);
    EXPECT_EQ(ticks, stopped);
    c.rearm(t, handler);
    EXPECT_TRUE(pump.Until([&] { return ticks >= stopped + 2; }));
  }
}

// A worker paused part-way through a sleep keeps that sleep's deadline: once
// it has passed, re-arming ticks at once rather than after a full interval.
TEST(ThreadTimer, PausedSleepKeepsItsDeadline) {
  Pump pump;
  TqkTimer t(nullptr);
  t.SetInterval(200);
  int ticks = 0;
  t.SetOnTimer([&](TObject*) { ++ticks; });
  // After a tick the worker sleeps the new interval; pause it 50 ms in.
  ASSERT_TRUE(pump.Until([&] { return ticks >= 1; }));
  pump.For(50ms);
  t.SetEnabled(false);
  const int paused = ticks;
  pump.For(250ms);
  EXPECT_EQ(ticks, paused);
  const auto rearmed = Clock::now();
  t.SetEnabled(true);
  ASSERT_TRUE(pump.Until([&] { return ticks > paused; }));
  EXPECT_LT(Clock::now() - rearmed, 150ms);
}

TEST(ThreadTimer, SlowHandlerNeverOverlapsNorQueues) {
  Pump pump;
  TqkTimer t(nullptr);
  t.SetInterval(2);
  int ticks = 0;
  bool inside = false, overlapped = false;
  std::vector<Clock::time_point> starts, ends;
  t.SetOnTimer([&](TObject*) {
    if (inside) overlapped = true;
    inside = true;
    starts.push_back(Clock::now());
    std::this_thread::sleep_for(10ms);  // five intervals long
    ends.push_back(Clock::now());
    ++ticks;
    inside = false;
  });
  ASSERT_TRUE(pump.Until([&] { return ticks >= 6; }));
  t.SetEnabled(false);
  pump.For(30ms);
  const int afterStop = ticks;
  pump.For(30ms);
  EXPECT_FALSE(overlapped);
  // At most the one tick already handed over arrives after disarming: the
  // missed intervals were never queued.
  EXPECT_LE(afterStop, 7);
  EXPECT_EQ(ticks, afterStop);
  // Back to back: the worker sleeps a full interval after each handler.
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - ends[i - 1], 2ms) << i;
  }
}

TEST(ThreadTimer, PriorityChangeAppliesToTheArmedWorker) {
  Pump pump;
  TqkTimer t(nullptr);
  t.SetInterval(5);
  int ticks = 0;
  t.SetOnTimer([&](TObject*) { ++ticks; });
  t.SetPriority(tpLower);
  EXPECT_EQ(t.WorkerPriority(), tpLower);
  EXPECT_TRUE(pump.Until([&] { return ticks >= 2; }));
}

TEST(ThreadTimer, ExceptionInHandlerIsReportedAndTicksGoOn) {
  Pump pump;
  std::string reported;
  Application->OnException = [&](TObject*, const std::exception& e) { reported = e.what(); };
  TqkTimer t(nullptr);
  t.SetInterval(2);
  int ticks = 0;
  t.SetOnTimer([&](TObject*) {
    if (++ticks == 1) throw EInvalidOperation("boom");
  });
  EXPECT_TRUE(pump.Until([&] { return ticks >= 3; }));
  Application->OnException = nullptr;
  EXPECT_EQ(reported, "boom");
}

TEST(ThreadTimer, DestroyedWhileArmedDeliversNoTick) {
  Pump pump;
  auto ticks = std::make_shared<int>(0);
  auto* t = new TqkTimer(nullptr);
  t->SetInterval(1);
  t->SetOnTimer([ticks](TObject*) { ++*ticks; });
  ASSERT_TRUE(pump.Until([&] { return *ticks >= 1; }));
  // Let the worker hand a tick over without running it, then destroy.
  std::this_thread::sleep_for(10ms);
  const int before = *ticks;
  delete t;
  pump.For(30ms);
  EXPECT_EQ(*ticks, before);
}

TEST(ThreadTimer, FreedInsideItsOwnTick) {
  Pump pump;
  auto ticks = std::make_shared<int>(0);
  auto* t = new TqkTimer(nullptr);
  t->SetInterval(1);
  TqkTimer* self = t;
  t->SetOnTimer([ticks, &self](TObject*) {
    ++*ticks;
    delete self;
    self = nullptr;
  });
  ASSERT_TRUE(pump.Until([&] { return self == nullptr; }));
  pump.For(30ms);
  EXPECT_EQ(*ticks, 1);
}

// Two timers whose ticks are queued together; the first handler frees the
// other timer, whose tick is already handed over in the same batch.
TEST(ThreadTimer, FreesAnotherTimerWhoseTickIsQueued) {
  Pump pump;
  int ticks = 0;
  TqkTimer* timers[2] = {new TqkTimer(nullptr), new TqkTimer(nullptr)};
  for (int i = 0; i < 2; ++i) {
    timers[i]->SetInterval(1);
    timers[i]->SetOnTimer([&, i](TObject*) {
      ++ticks;
      delete timers[1 - i];
      timers[1 - i] = nullptr;
      delete timers[i];
      timers[i] = nullptr;
    });
  }
  std::this_thread::sleep_for(20ms);  // both workers block in their hand-over
  ASSERT_TRUE(pump.Until([&] { return !timers[0] && !timers[1]; }));
  pump.For(20ms);
  EXPECT_EQ(ticks, 1);
}

// Through the application's own loop, also while a modal form runs it.
TEST(ThreadTimer, TicksReachTheMessageLoopAndModalLoops) {
  host::THost hostGuard(host::THostKind::Headless, host::TClockMode::Real);
  Application->Initialize();
  TOwnedPtr<TForm> dialog(new TForm(nullptr));
  TqkTimer t(nullptr);
  t.SetInterval(3);
  int ticks = 0;
  t.SetOnTimer([&](TObject*) {
    if (++ticks == 3) dialog->SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(ticks, 3);
  t.SetOnTimer(nullptr);
  WakeMainThread = nullptr;
}

TEST(ThreadTimer, PeriodFollowsTheIntervalThroughTheRealClock) {
  Pump pump;
  TqkTimer t(nullptr);
  t.SetInterval(10);
  std::vector<Clock::time_point> at;
  t.SetOnTimer([&](TObject*) { at.push_back(Clock::now()); });
  ASSERT_TRUE(pump.Until([&] { return at.size() >= 31; }, 10s));
  t.SetOnTimer(nullptr);
  std::vector<double> periods;
  for (std::size_t i = 1; i < at.size(); ++i) {
    periods.push_back(std::chrono::duration<double, std::milli>(at[i] - at[i - 1]).count());
  }
  std::sort(periods.begin(), periods.end());
  // The period is the interval plus the hand-over; never shorter than the
  // interval once running (the sleep starts after the previous tick).
  EXPECT_GE(periods.front(), 9.9);
  EXPECT_LT(periods[periods.size() / 2], 20.0);
}

TEST(ThreadTimer, StressCreateAndDestroyArmedTimers) {
  Pump pump;
  std::atomic<int> ticks{0};
  constexpr int kTotal = 10000;
  constexpr int kAlive = 8;
  std::vector<TqkTimer*> alive;
  for (int i = 0; i < kTotal; ++i) {
    auto* t = new TqkTimer(nullptr);
    t->SetInterval(1);
    t->SetOnTimer([&](TObject*) { ++ticks; });
    alive.push_back(t);
    if (alive.size() == kAlive) {
      CheckSynchronize();
      // Free in an order that differs from creation.
      for (std::size_t k = 0; k < alive.size(); ++k) delete alive[(k * 3) % kAlive];
      alive.clear();
    }
  }
  for (TqkTimer* t : alive) delete t;
  const int final = ticks;
  pump.For(20ms);
  EXPECT_EQ(ticks, final);
}

}  // namespace
}  // namespace qk
