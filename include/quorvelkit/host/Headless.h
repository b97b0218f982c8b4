// The headless host: a 1024 x 768 virtual screen that windows are
// composited onto, a clock that runs in real time or only when stepped,
// and an input injector that tests drive.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "quorvelkit/controls/Platform.h"
#include "quorvelkit/graphics/Bitmap.h"

namespace qk::host {

enum class TClockMode { Real, Manual };

// Deterministic platform for tests and image output. Injected input is
// delivered at once, to the captured window, else the topmost visible
// window under the pointer (keys: the active window). With the manual
// clock, a wait with a timeout advances the clock by that timeout instead of
// sleeping, so modal loops and timers run at full speed and repeatably.
class THeadlessPlatform : public TPlatform {
 public:
  explicit THeadlessPlatform(TClockMode clock = TClockMode::Real, TSize screen = {1024, 768});
  ~THeadlessPlatform() override;

  std::string Name() const override { return "headless"; }
  HWND CreateWindow(IPlatformWindowClient* client, const TPlatformWindowParams& params) override;
  void DestroyWindow(HWND window) override;
  void ShowWindow(HWND window, bool visible) override;
  void SetWindowBounds(HWND window, const TRect& clientOnScreen) override;
  void SetWindowCaption(HWND window, const std::string& caption) override;
  void SetWindowBorder(HWND window, TPlatformBorder border, bool captionVisible) override;
  void SetWindowState(HWND window, TPlatformWindowState state) override;
  void SetWindowSizeLimits(HWND window, TSize minTrack, TSize maxTrack) override;
  void SetWindowHitTest(HWND window, bool enabled) override;
  void BringWindowToFront(HWND window) override;
  void Present(HWND window, const gdi::Surface& client, const TRect& damage) override;
  void PumpEvents() override {}
  void WaitEvents(std::int64_t timeoutMs) override;
  void Wake() override;
  std::int64_t TickCount() const override;
  TSize ScreenSize() const override { return m_screen; }
  TPoint CursorPos() const override { return m_cursor; }
  void SetCursorShape(int cursor) override { m_cursorShape = cursor; }
  void SetCapture(HWND window) override { m_capture = window; }
  void ReleaseCapture() override { m_capture = 0; }

  // Clock. Advancing is only allowed with the manual clock.
  TClockMode ClockMode() const { return m_clockMode; }
  void AdvanceClock(std::int64_t ms);

  // Called when a loop would wait for input and none is pending; return
  // true when it did something (injected input, posted a message). Without
  // one, a wait for ever with the manual clock raises EInvalidOperation
  // after a few seconds of real time in which no other thread woke it.
  void SetIdleHandler(std::function<bool()> handler) { m_idle = std::move(handler); }
  // How long (real milliseconds) such a wait may sit before it is reported.
  void SetStallLimit(int ms) { m_stallLimitMs = ms; }

  // Input injection, in screen coordinates. Buttons: 0 left, 1 right, 2 middle.
  void MouseMove(TPoint screen);
  void MouseDown(int button = 0);
  void MouseUp(int button = 0);
  void Click(TPoint screen, int button = 0);
  void Wheel(int delta);
  void KeyDown(std::uint16_t vk);
  void KeyUp(std::uint16_t vk);
  void PressKey(std::uint16_t vk) { KeyDown(vk), KeyUp(vk); }
  void Char(unsigned char code);
  void TypeText(const std::string& windows1252);
  // Asks the window to close as its close box would.
  void CloseWindow(HWND window);
  // A resize by dragging the frame: the size limits apply.
  void UserResize(HWND window, TSize client);
  // What the window answers to WM_NCHITTEST at a screen point.
  LRESULT HitTest(HWND window, TPoint screen);

  // Inspection.
  struct Window {
    IPlatformWindowClient* client = nullptr;
    TPlatformWindowParams params;
    bool visible = false;
    bool hitTest = false;
    TPlatformWindowState state = TPlatformWindowState::Normal;
    TSize minTrack, maxTrack;
    gdi::Surface pixels;
    int presents = 0;
  };
  const Window* Find(HWND window) const;
  HWND ActiveWindow() const { return m_active; }
  int CursorShape() const { return m_cursorShape; }
  // The window's last presented client pixels, and the whole screen with
  // every visible window composited in z-order on the desktop colour.
  gdi::Surface Screenshot(HWND window) const;
  gdi::Surface ScreenShot() const;

 private:
  HWND WindowAt(TPoint screen) const;
  void Deliver(HWND window, TMessage message);
  void DeliverMouse(std::uint32_t msg, WPARAM extra = 0);
  WPARAM KeyFlags() const;
  void Activate(HWND window);

  TClockMode m_clockMode;
  TSize m_screen;
  std::map<HWND, Window> m_windows;
  std::vector<HWND> m_zOrder;  // bottom first
  HWND m_next = 0;
  HWND m_capture = 0;
  HWND m_active = 0;
  HWND m_hover = 0;
  TPoint m_cursor;
  int m_cursorShape = 0;
  unsigned m_buttons = 0;
  bool m_shift = false, m_control = false, m_alt = false;
  std::int64_t m_manualNow = 0;
  std::int64_t m_realStart;
  std::function<bool()> m_idle;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_woken = false;
  int m_stallLimitMs = 5000;
};

// A screen shot as a bitmap, and written as a PNG file (raises
// EFCreateError when the file cannot be written).
std::unique_ptr<TBitmap> ToBitmap(const gdi::Surface& shot);
void SavePng(const gdi::Surface& shot, const std::string& path);

}  // namespace qk::host
