// The null platform, which is also the fallback, and the installed-platform
// switch. The null platform keeps windows as numbers only: nothing is shown,
// presenting drops the pixels, waits sleep on a condition variable against
// real time.
#include "quorvelkit/controls/Platform.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qk {

int TPlatform::GetSystemMetrics(int index) const {
  switch (index) {
    case SM_CXSCREEN: return ScreenSize().cx;
    case SM_CYSCREEN: return ScreenSize().cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

namespace {
std::string& ProcessClipboard() {
  static std::string text;
  return text;
}
}  // namespace

std::string TPlatform::ClipboardText() const { return ProcessClipboard(); }
void TPlatform::SetClipboardText(const std::string& text) { ProcessClipboard() = text; }

struct TNullPlatform::TWaiter {
  std::mutex mutex;
  std::condition_variable cv;
  bool woken = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

TNullPlatform::TNullPlatform() : m_waiter(std::make_unique<TWaiter>()) {}
TNullPlatform::~TNullPlatform() = default;

HWND TNullPlatform::CreateWindow(IPlatformWindowClient*, const TPlatformWindowParams&) {
  return ++m_next;
}

void TNullPlatform::WaitEvents(std::int64_t timeoutMs) {
  std::unique_lock lock(m_waiter->mutex);
  auto woken = [this] { return m_waiter->woken; };
  if (timeoutMs < 0) {
    m_waiter->cv.wait(lock, woken);
  } else {
    m_waiter->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  }
  m_waiter->woken = false;
}

void TNullPlatform::Wake() {
  {
    std::lock_guard lock(m_waiter->mutex);
    m_waiter->woken = true;
  }
  m_waiter->cv.notify_all();
}

std::int64_t TNullPlatform::TickCount() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now() - m_waiter->start).count();
}

namespace {

TPlatform* g_installed = nullptr;

TNullPlatform& Fallback() {
  static TNullPlatform fallback;
  return fallback;
}

// Other threads reach the platform only through WakePlatform: the target
// and the wakes in flight are kept under one lock, so SetPlatform can wait
// until nobody is inside the old platform's Wake. Never destroyed, as
// threads may wake after static destructors have run.
struct WakeGate {
  std::mutex mutex;
  std::condition_variable idle;
  TPlatform* target = nullptr;  // null: the fallback
  // Wakes in flight, by the parity of the installation they started under:
  // a switch waits only for those of the platform it replaces, so a steady
  // stream of wakes to the new one cannot hold it up.
  unsigned epoch = 0;
  int inFlight[2] = {0, 0};
};

WakeGate& Gate() {
  static WakeGate* gate = new WakeGate;
  return *gate;
}

}  // namespace

TPlatform& Platform() { return g_installed ? *g_installed : Fallback(); }

TPlatform* SetPlatform(TPlatform* platform) {
  TPlatform* previous = g_installed;
  g_installed = platform;
  WakeGate& g = Gate();
  std::unique_lock lock(g.mutex);
  g.target = platform;
  const unsigned old = g.epoch++ & 1;
  g.idle.wait(lock, [&] { return g.inFlight[old] == 0; });
  return previous;
}

void WakePlatform() {
  WakeGate& g = Gate();
  TPlatform* target = nullptr;
  unsigned slot = 0;
  {
    std::lock_guard lock(g.mutex);
    target = g.target;
    slot = g.epoch & 1;
    ++g.inFlight[slot];
  }
  (target ? *target : static_cast<TPlatform&>(Fallback())).Wake();
  std::lock_guard lock(g.mutex);
  if (--g.inFlight[slot] == 0) g.idle.notify_all();
}

}  // namespace qk
