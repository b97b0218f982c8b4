// Tick lateness of TqkTimer, hand-over to the main thread included, beside a
// plain std::this_thread::sleep_for loop in the same run; and the CPU time
// an armed timer uses while it waits between ticks.
//
// Lateness of a tick: the time from the end of the previous handler to the
// start of this one, minus the interval. For the sleep loop: how much
// longer than asked each sleep_for took.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "quorvelkit/pack/services/ThreadTimer.h"

namespace {

using Clock = std::chrono::steady_clock;
using qk::TqkTimer;

// The main loop's part: sleep until a worker queues a call, then run it.
class Pump {
 public:
  Pump() {
    qk::WakeMainThread = [this] {
      std::lock_guard lock(m_mutex);
      m_woken = true;
      m_cv.notify_all();
    };
  }
  ~Pump() { qk::WakeMainThread = nullptr; }
  template <class P>
  void Until(P done) {
    while (!done()) {
      {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(1), [this] { return m_woken; });
        m_woken = false;
      }
      qk::CheckSynchronize();
    }
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_woken = false;
};

struct Lateness {
  double median = 0, p99 = 0;
};

Lateness Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  Lateness l;
  if (us.empty()) return l;
  l.median = us[us.size() / 2];
  l.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  return l;
}

std::map<int, Lateness> g_timer, g_sleep;

// Rounds of timer ticks and plain sleeps take turns, so that both meet the
// same load on the machine.
constexpr int kRounds = 5;
constexpr int kPerRound = 100;

void TimerRound(int interval, std::vector<double>& late) {
  Pump pump;
  TqkTimer timer(nullptr);
  timer.SetInterval(static_cast<std::uint32_t>(interval));
  Clock::time_point lastEnd{};
  int ticks = 0;
  timer.SetOnTimer([&](qk::TObject*) {
    const auto now = Clock::now();
    // The first tick follows a sleep that began before the handler was set.
    if (ticks++ > 0) {
      late.push_back(std::chrono::duration<double, std::micro>(now - lastEnd).count() -
                     interval * 1000.0);
    }
    lastEnd = Clock::now();
  });
  pump.Until([&] { return ticks > kPerRound; });
  timer.SetOnTimer(nullptr);
}

void SleepRound(int interval, std::vector<double>& late) {
  for (int i = 0; i < kPerRound; ++i) {
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(interval));
    late.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() -
                   interval * 1000.0);
  }
}

void BM_TickLateness(benchmark::State& state) {
  const int interval = static_cast<int>(state.range(0));
  std::vector<double> timerLate, sleepLate;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      TimerRound(interval, timerLate);
      SleepRound(interval, sleepLate);
    }
  }
  const Lateness t = Summarise(timerLate), s = Summarise(sleepLate);
  g_timer[interval] = t;
  g_sleep[interval] = s;
  state.counters["timer_median_us"] = t.median;
  state.counters["timer_p99_us"] = t.p99;
  state.counters["sleep_median_us"] = s.median;
  state.counters["sleep_p99_us"] = s.p99;
}
BENCHMARK(BM_TickLateness)->Arg(10)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double g_idleCpuUs = 0, g_baselineCpuUs = 0;

// Process CPU time over half a second in which the main thread sleeps.
double CpuOverHalfASecond() {
  const double before = ProcessCpuSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  qk::CheckSynchronize();
  return (ProcessCpuSeconds() - before) * 1e6;
}

// An armed timer whose next tick is far away: the worker sleeps and the
// main thread waits, so the timer should add no CPU to what the process
// uses anyway (measured the same way without a timer).
void BM_IdleArmedTimerCpu(benchmark::State& state) {
  for (auto _ : state) {
    g_baselineCpuUs = CpuOverHalfASecond();
    TqkTimer timer(nullptr);
    timer.SetInterval(60'000);
    timer.SetOnTimer([](qk::TObject*) {});
    // Let the worker start and settle into its sleep first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    g_idleCpuUs = CpuOverHalfASecond();
  }
  state.counters["cpu_us_armed"] = g_idleCpuUs;
  state.counters["cpu_us_without"] = g_baselineCpuUs;
}
BENCHMARK(BM_IdleArmedTimerCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nTick lateness, microseconds (timer includes the hand-over to the main thread):\n");
  for (int interval : {10, 1}) {
    if (!g_timer.count(interval) || !g_sleep.count(interval)) continue;
    const Lateness t = g_timer[interval], s = g_sleep[interval];
    std::printf(
        "  %2d ms: timer median %7.1f p99 %7.1f | sleep_for median %7.1f p99 %7.1f | "
        "p99 ratio %.2f (target <= 2)\n",
        interval, t.median, t.p99, s.median, s.p99, s.p99 > 0 ? t.p99 / s.p99 : 0.0);
  }
  std::printf("CPU in 500 ms of waiting: %.0f us with an idle armed timer, %.0f us without\n",
              g_idleCpuUs, g_baselineCpuUs);
  return 0;
}
