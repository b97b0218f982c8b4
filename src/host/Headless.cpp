// The headless platform: windows as surfaces on a virtual screen, injected
// input, and a real or stepped clock.
#include "quorvelkit/host/Headless.h"

#include <algorithm>
#include <chrono>

#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::host {

namespace {

// The steady clock does not jump when the system time is set, but its starting point is arbitrary.
// Only differences mean something, which is why the constructor keeps a first reading for
// TickCount to subtract.
std::int64_t RealNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The classic desktop colour (teal) behind the windows of a screen shot.
constexpr gdi::Pixel kDesktop = 0x008080;

}  // namespace

THeadlessPlatform::THeadlessPlatform(TClockMode clock, TSize screen)
    : m_clockMode(clock), m_screen(screen), m_realStart(RealNowMs()) {}

THeadlessPlatform::~THeadlessPlatform() = default;

HWND THeadlessPlatform::CreateWindow(IPlatformWindowClient* client,
                                     const TPlatformWindowParams& params) {
  // Handles count upwards and are not reused after a window is destroyed. Elsewhere in the class 0
  // stands for no window.
  HWND h = ++m_next;
  Window& w = m_windows[h];
  w.client = client;
  w.params = params;  // pixels come with the first Present
  // The end of m_zOrder is the top of the stack: WindowAt searches from the end, ScreenShot paints
  // from the start.
  m_zOrder.push_back(h);
  return h;
}

// The map and the z-order must lose the handle together, because WindowAt and ScreenShot look up
// every z-order entry with at(), which throws for an unknown one. Capture, activation and hover
// are cleared for the same reason. No message is sent and no other window is activated.
void THeadlessPlatform::DestroyWindow(HWND window) {
  m_windows.erase(window);
  std::erase(m_zOrder, window);
  if (m_capture == window) m_capture = 0;
  if (m_active == window) m_active = 0;
  if (m_hover == window) m_hover = 0;
}

const THeadlessPlatform::Window* THeadlessPlatform::Find(HWND window) const {
  auto it = m_windows.find(window);
  return it == m_windows.end() ? nullptr : &it->second;
}

void THeadlessPlatform::ShowWindow(HWND window, bool visible) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  it->second.visible = visible;
  // Popups are shown without being raised or activated, so the active window keeps the keyboard.
  if (visible && !it->second.params.popup) {
    BringWindowToFront(window);
    Activate(window);
  } else if (!visible && m_active == window) {
    HWND next = 0;
    // Activation passes to the topmost visible window that is not a popup, or to none. The window
    // being hidden is already marked invisible, so the search cannot choose it again.
    for (auto z = m_zOrder.rbegin(); z != m_zOrder.rend() && !next; ++z) {
      const Window& other = m_windows[*z];
      if (other.visible && !other.params.popup) next = *z;
    }
    Activate(next);
  }
}

void THeadlessPlatform::Activate(HWND window) {
  if (m_active == window) return;
  HWND old = m_active;
  // The new state is stored before either message goes out, so a handler that calls Activate for
  // the same window returns at once instead of recursing.
  m_active = window;
  if (old && m_windows.count(old)) Deliver(old, {WM_ACTIVATE, 0, 0, 0});
  if (window) Deliver(window, {WM_ACTIVATE, 1, 0, 0});
}

void THeadlessPlatform::SetWindowBounds(HWND window, const TRect& r) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  it->second.params.bounds = r;
  // The next Present brings pixels of the new size; until then the window
  // holds none, so it never keeps a second surface of a large form's size.
  if (it->second.pixels.Width() != r.Width() || it->second.pixels.Height() != r.Height())
    it->second.pixels = gdi::Surface();
}

void THeadlessPlatform::SetWindowCaption(HWND window, const std::string& caption) {
  if (auto it = m_windows.find(window); it != m_windows.end()) it->second.params.caption = caption;
}

void THeadlessPlatform::SetWindowBorder(HWND window, TPlatformBorder border, bool captionVisible) {
  if (auto it = m_windows.find(window); it != m_windows.end()) {
    it->second.params.border = border;
    it->second.params.captionVisible = captionVisible;
  }
}

void THeadlessPlatform::SetWindowState(HWND window, TPlatformWindowState state) {
  if (auto it = m_windows.find(window); it != m_windows.end()) it->second.state = state;
}

void THeadlessPlatform::SetWindowSizeLimits(HWND window, TSize minTrack, TSize maxTrack) {
  if (auto it = m_windows.find(window); it != m_windows.end()) {
    it->second.minTrack = minTrack;
    it->second.maxTrack = maxTrack;
  }
}

void THeadlessPlatform::SetWindowHitTest(HWND window, bool enabled) {
  if (auto it = m_windows.find(window); it != m_windows.end()) it->second.hitTest = enabled;
}

void THeadlessPlatform::BringWindowToFront(HWND window) {
  if (!m_windows.count(window)) return;
  std::erase(m_zOrder, window);
  m_zOrder.push_back(window);
}

void THeadlessPlatform::Present(HWND window, const gdi::Surface& client, const TRect& damage) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  Window& w = it->second;
  // A change of size copies the whole surface. Otherwise only the damaged part is copied, clipped
  // to the client: damage from column -5 to 10 copies columns 0 to 9.
  if (w.pixels.Width() != client.Width() || w.pixels.Height() != client.Height()) {
    w.pixels = client;
  } else {
    TRect d = IntersectRect(damage, {0, 0, client.Width(), client.Height()});
    for (int y = d.Top; y < d.Bottom; ++y)
      std::copy(client.Row(y) + d.Left, client.Row(y) + d.Right, w.pixels.Row(y) + d.Left);
  }
  ++w.presents;
}

// Returns at once for a wake that is already pending, then gives the idle handler a turn, and only
// then waits. Each wake is consumed by clearing m_woken.
void THeadlessPlatform::WaitEvents(std::int64_t timeoutMs) {
  {
    std::lock_guard lock(m_mutex);
    if (m_woken) {
      m_woken = false;
      return;
    }
  }
  // Called without the mutex, so the handler may itself call Wake, which locks it. Such a wake is
  // not lost, since the wait below tests m_woken.
  if (m_idle && m_idle()) return;
  std::unique_lock lock(m_mutex);
  auto woken = [this] { return m_woken; };
  if (m_clockMode == TClockMode::Manual) {
    // With the manual clock a timed wait does not sleep: at tick 100 a wait of 50 ms moves the
    // clock to 150 and returns. A wait without a timeout has no time to step to, so it really
    // blocks for a Wake from another thread and throws once the stall limit has passed.
    if (timeoutMs >= 0) {
      m_manualNow += timeoutMs;
    } else if (!m_cv.wait_for(lock, std::chrono::milliseconds(m_stallLimitMs), woken)) {
      throw EInvalidOperation(
          "headless host: the message loop waits for input that nothing will send");
    }
  } else if (timeoutMs < 0) {
    m_cv.wait(lock, woken);
  } else {
    m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  }
  m_woken = false;
}

void THeadlessPlatform::Wake() {
  {
    // The flag is set under the mutex so that a waiter cannot test it, miss the change and then
    // sleep through the notification.
    std::lock_guard lock(m_mutex);
    m_woken = true;
  }
  m_cv.notify_all();
}

std::int64_t THeadlessPlatform::TickCount() const {
  return m_clockMode == TClockMode::Manual ? m_manualNow : RealNowMs() - m_realStart;
}

void THeadlessPlatform::AdvanceClock(std::int64_t ms) {
  if (m_clockMode != TClockMode::Manual)
    throw EInvalidOperation("headless host: the clock runs in real time and cannot be stepped");
  // Zero and negative steps are ignored, so the manual clock never runs backwards.
  if (ms > 0) m_manualNow += ms;
}

HWND THeadlessPlatform::WindowAt(TPoint p) const {
  for (auto it = m_zOrder.rbegin(); it != m_zOrder.rend(); ++it) {
    const Window& w = m_windows.at(*it);
    if (w.visible && w.params.bounds.Contains(p)) return *it;
  }
  return 0;
}

// The message is a copy, so an answer the client writes into it is dropped; HitTest needs that
// answer and calls the client itself. The iterator is not used after the call, during which the
// client may destroy the window.
void THeadlessPlatform::Deliver(HWND window, TMessage message) {
  auto it = m_windows.find(window);
  if (it == m_windows.end() || !it->second.client) return;
  it->second.client->PlatformMessage(message);
}

WPARAM THeadlessPlatform::KeyFlags() const {
  WPARAM f = 0;
  if (m_buttons & 1) f |= MK_LBUTTON;
  if (m_buttons & 2) f |= MK_RBUTTON;
  if (m_buttons & 4) f |= MK_MBUTTON;
  if (m_shift) f |= MK_SHIFT;
  if (m_control) f |= MK_CONTROL;
  return f;
}

void THeadlessPlatform::DeliverMouse(std::uint32_t msg, WPARAM extra) {
  // A capturing window gets the mouse input wherever the cursor is, and hover tracking pauses
  // meanwhile.
  HWND target = m_capture ? m_capture : WindowAt(m_cursor);
  if (msg == WM_MOUSEMOVE && !m_capture && target != m_hover) {
    // The window being left is told before the new one gets its move. Moving onto the bare desktop
    // still sends the leave, then stops for want of a target.
    if (m_hover) Deliver(m_hover, {CM_MOUSELEAVE, 0, 0, 0});
    m_hover = target;
  }
  if (!target) return;
  const TRect& b = m_windows.at(target).params.bounds;
  // Positions are sent relative to the window's bounds: a cursor at (130, 60) over a window at
  // (100, 50) arrives as (30, 10).
  TMessage m{msg, KeyFlags() | extra, MakeLParam(m_cursor.X - b.Left, m_cursor.Y - b.Top), 0};
  Deliver(target, m);
}

void THeadlessPlatform::MouseMove(TPoint screen) {
  m_cursor = screen;
  DeliverMouse(WM_MOUSEMOVE);
}

void THeadlessPlatform::MouseDown(int button) {
  static constexpr std::uint32_t kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  if (button < 0 || button > 2) return;
  HWND target = m_capture ? m_capture : WindowAt(m_cursor);
  // The window is raised and activated before the button message, so the client sees WM_ACTIVATE
  // first. A click on a popup changes neither order nor activation.
  if (target && !m_windows.at(target).params.popup) {
    BringWindowToFront(target);
    Activate(target);
  }
  // The bit is set before delivery, so the down message reports its own button as held; MouseUp
  // clears it first, so the up message does not. Buttons 0, 1 and 2 give the bits 1, 2 and 4 that
  // KeyFlags tests.
  m_buttons |= 1u << button;
  DeliverMouse(kDown[button]);
}

void THeadlessPlatform::MouseUp(int button) {
  static constexpr std::uint32_t kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  if (button < 0 || button > 2) return;
  m_buttons &= ~(1u << button);
  DeliverMouse(kUp[button]);
}

void THeadlessPlatform::Click(TPoint screen, int button) {
  MouseMove(screen);
  MouseDown(button);
  MouseUp(button);
}

void THeadlessPlatform::Wheel(int delta) {
  // The delta travels in the high word, leaving the low word to the key flags. A delta of -120
  // becomes 0xFF88 in 16 bits and 0xFF880000 after the shift.
  DeliverMouse(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16);
}

void THeadlessPlatform::KeyDown(std::uint16_t vk) {
  // Modifiers are recorded even when no window is active, so later mouse flags are right. Alt is
  // recorded before the message is chosen, so pressing Alt itself arrives as WM_SYSKEYDOWN.
  if (vk == VK_SHIFT) m_shift = true;
  if (vk == VK_CONTROL) m_control = true;
  if (vk == VK_MENU) m_alt = true;
  // Key data bit 29 is the Alt state, as the platform reports it.
  LPARAM data = m_alt ? (LPARAM{1} << 29) : 0;
  if (!m_active) return;
  // Kept in a local so that the character follows its key to the same window even if the key
  // handler activates another.
  HWND target = m_active;
  Deliver(target, {m_alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data, 0});
  // The keys that have a character code send it too, as the platform's
  // key translation does.
  unsigned char ch = vk == VK_RETURN ? 13 : vk == VK_BACK ? 8 : vk == VK_TAB ? 9 : vk == VK_ESCAPE ? 27 : 0;
  if (ch && !m_alt) Deliver(target, {WM_CHAR, ch, data, 0});
}

void THeadlessPlatform::KeyUp(std::uint16_t vk) {
  // The Alt state is read before it is cleared, so releasing Alt is itself reported as WM_SYSKEYUP
  // with bit 29 set.
  LPARAM data = m_alt ? (LPARAM{1} << 29) : 0;
  bool wasAlt = m_alt;
  if (vk == VK_SHIFT) m_shift = false;
  if (vk == VK_CONTROL) m_control = false;
  if (vk == VK_MENU) m_alt = false;
  if (m_active) Deliver(m_active, {wasAlt ? WM_SYSKEYUP : WM_KEYUP, vk, data, 0});
}

void THeadlessPlatform::Char(unsigned char code) {
  LPARAM data = m_alt ? (LPARAM{1} << 29) : 0;
  if (m_active) Deliver(m_active, {m_alt ? WM_SYSCHAR : WM_CHAR, code, data, 0});
}

void THeadlessPlatform::TypeText(const std::string& text) {
  // Each byte goes out as one character message, with no key down or key up around it.
  for (unsigned char c : text) Char(c);
}

void THeadlessPlatform::CloseWindow(HWND window) { Deliver(window, {WM_CLOSE, 0, 0, 0}); }

void THeadlessPlatform::UserResize(HWND window, TSize client) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  MINMAXINFO info{};
  info.ptMinTrackSize = {it->second.minTrack.cx, it->second.minTrack.cy};
  info.ptMaxTrackSize = {it->second.maxTrack.cx, it->second.maxTrack.cy};
  // A maximum of 0 or less means no limit. The minimum is applied last and so wins if the two
  // conflict. With limits 200 and 800, a request for 900 gives 800 and one for 100 gives 200.
  if (info.ptMaxTrackSize.X > 0) client.cx = std::min(client.cx, info.ptMaxTrackSize.X);
  if (info.ptMaxTrackSize.Y > 0) client.cy = std::min(client.cy, info.ptMaxTrackSize.Y);
  client.cx = std::max(client.cx, info.ptMinTrackSize.X);
  client.cy = std::max(client.cy, info.ptMinTrackSize.Y);
  TRect& b = it->second.params.bounds;
  // The top left corner stays put, and the bounds are updated before WM_SIZE so that the client
  // finds the new size in force.
  b = Bounds(b.Left, b.Top, client.cx, client.cy);
  Deliver(window, {WM_SIZE, SIZE_RESTORED, MakeLParam(client.cx, client.cy), 0});
}

LRESULT THeadlessPlatform::HitTest(HWND window, TPoint screen) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return HTNOWHERE;
  if (!it->second.params.bounds.Contains(screen)) return HTNOWHERE;
  if (!it->second.hitTest) return HTCLIENT;
  const TRect& b = it->second.params.bounds;
  // The result is preset to HTCLIENT, which is what the caller gets if the client leaves it alone.
  TMessage m{WM_NCHITTEST, 0, MakeLParam(screen.X - b.Left, screen.Y - b.Top), HTCLIENT};
  it->second.client->PlatformMessage(m);
  return m.Result;
}

gdi::Surface THeadlessPlatform::Screenshot(HWND window) const {
  const Window* w = Find(window);
  // An unknown handle, or a window that has presented nothing yet, gives an empty surface.
  return w ? w->pixels : gdi::Surface();
}

gdi::Surface THeadlessPlatform::ScreenShot() const {
  gdi::Surface screen(m_screen.cx, m_screen.cy, gdi::SurfaceKind::Color, kDesktop);
  for (HWND h : m_zOrder) {
    const Window& w = m_windows.at(h);
    if (!w.visible) continue;
    const TRect& b = w.params.bounds;
    // The area comes from the pixels held, not from the bounds, as the two can differ until the
    // next Present.
    TRect d = IntersectRect(Bounds(b.Left, b.Top, w.pixels.Width(), w.pixels.Height()),
                            {0, 0, m_screen.cx, m_screen.cy});
    for (int y = d.Top; y < d.Bottom; ++y) {
      // The source column makes up for clipping on the left: a 100 pixel wide window at -20 starts
      // at its column 20 and copies 80 pixels to screen column 0.
      const gdi::Pixel* src = w.pixels.Row(y - b.Top) + (d.Left - b.Left);
      std::copy(src, src + d.Width(), screen.Row(y) + d.Left);
    }
  }
  return screen;
}

std::unique_ptr<TBitmap> ToBitmap(const gdi::Surface& shot) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetImage(shot);
  return bitmap;
}

void SavePng(const gdi::Surface& shot, const std::string& path) {
  gdi::WriteFileBytes(path, gdi::WritePng(shot));
}

}  // namespace qk::host
