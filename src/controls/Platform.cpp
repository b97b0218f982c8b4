// The fallback platform and the installed-platform switch.
// The fallback keeps windows as numbers only: nothing is shown, presenting
// drops the pixels, waits sleep on a condition variable against real time.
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

class TFallbackPlatform final : public TPlatform {
 public:
  std::string Name() const override { return "none"; }
  HWND CreateWindow(IPlatformWindowClient*, const TPlatformWindowParams&) override { return ++m_next; }
  void DestroyWindow(HWND) override {}
  void ShowWindow(HWND, bool) override {}
  void SetWindowBounds(HWND, const TRect&) override {}
  void SetWindowCaption(HWND, const std::string&) override {}
  void SetWindowBorder(HWND, TPlatformBorder, bool) override {}
  void SetWindowState(HWND, TPlatformWindowState) override {}
  void SetWindowSizeLimits(HWND, TSize, TSize) override {}
  void SetWindowHitTest(HWND, bool) override {}
  void BringWindowToFront(HWND) override {}
  void Present(HWND, const gdi::Surface&, const TRect&) override {}
  void PumpEvents() override {}
  void WaitEvents(std::int64_t timeoutMs) override {
    std::unique_lock lock(m_mutex);
    auto woken = [this] { return m_woken; };
    if (timeoutMs < 0) {
      m_cv.wait(lock, woken);
    } else {
      m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
    }
    m_woken = false;
  }
  void Wake() override {
    {
      std::lock_guard lock(m_mutex);
      m_woken = true;
    }
    m_cv.notify_all();
  }
  std::int64_t TickCount() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - m_start).count();
  }
  TSize ScreenSize() const override { return {1024, 768}; }
  TPoint CursorPos() const override { return {}; }
  void SetCursorShape(int) override {}
  void SetCapture(HWND) override {}
  void ReleaseCapture() override {}

 private:
  HWND m_next = 0;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_woken = false;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

TPlatform* g_installed = nullptr;

TFallbackPlatform& Fallback() {
  static TFallbackPlatform fallback;
  return fallback;
}

}  // namespace

TPlatform& Platform() { return g_installed ? *g_installed : Fallback(); }

TPlatform* SetPlatform(TPlatform* platform) {
  TPlatform* previous = g_installed;
  g_installed = platform;
  return previous;
}

}  // namespace qk
