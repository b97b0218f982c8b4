// SDL2 backend: windows, presenting, and the translation of SDL events into
// the window messages the control layer handles.
#include "sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quorvelkit/rtl/CodePage.h"

// GCC announces the address sanitizer by a macro, Clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define QK_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QK_LEAK_CHECKS 1
#endif
#endif
#if defined(QK_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif

namespace qk::host {

namespace {

// The system libraries behind SDL (D-Bus, X11, drivers) keep allocations
// for the life of the process; the leak checker is told to ignore what
// they allocate inside these calls, and only there.
struct ForeignAllocations {
#if defined(QK_LEAK_CHECKS)
  // The checker counts disables for each thread, so guards may nest, and the destructor restores
  // it on every way out of the scope.
  ForeignAllocations() { __lsan_disable(); }
  ~ForeignAllocations() { __lsan_enable(); }
#else
  ForeignAllocations() {}
  ~ForeignAllocations() {}
#endif
};

// Maps an SDL key to the virtual key code the controls expect, or 0 if there is none, in which
// case Dispatch drops the key. Letters map to upper case codes whatever the Shift state: SDLK_c is
// two past SDLK_a and gives 'C'. Left and right modifiers share one code.
std::uint16_t VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<std::uint16_t>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<std::uint16_t>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<std::uint16_t>(VK_F1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_APPLICATION: return VK_APPS;
    default: return 0;
  }
}

WPARAM MouseFlags(std::uint32_t buttons) {
  WPARAM f = 0;
  if (buttons & SDL_BUTTON_LMASK) f |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) f |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) f |= MK_MBUTTON;
  // The modifiers are those held at the time of the call, while the buttons are whatever the
  // caller passes in.
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) f |= MK_SHIFT;
  if (mod & KMOD_CTRL) f |= MK_CONTROL;
  return f;
}

SDL_HitTestResult HitTestCallback(SDL_Window* window, const SDL_Point* area, void* data) {
  // The pointer is the m_windows entry registered by SetWindowHitTest, so that entry must keep its
  // address for as long as the test is installed.
  auto* self = static_cast<TSdlPlatform::Window*>(data);
  (void)window;
  if (!self->hitTest || !self->client) return SDL_HITTEST_NORMAL;
  TMessage m{WM_NCHITTEST, 0, MakeLParam(area->x, area->y), HTCLIENT};
  self->client->PlatformMessage(m);
  // Only a caption answer lets the user drag the window by that spot. Everything else, including
  // the preset HTCLIENT when the client does not answer, is ordinary client area.
  return m.Result == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// Shapes without an SDL counterpart become the arrow, and the two split cursors share the plain
// sizing ones.
SDL_SystemCursor SystemCursor(int cursor) {
  switch (cursor) {
    case crCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case crSizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeNS:
    case crVSplit: return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeWE:
    case crHSplit: return SDL_SYSTEM_CURSOR_SIZEWE;
    case crHourGlass: return SDL_SYSTEM_CURSOR_WAIT;
    case crNoDrop: return SDL_SYSTEM_CURSOR_NO;
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    case crSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

// Returns null when no usable display opens and leaves it to THost to throw or to run headless.
// SDL_Init has to come before the other SDL calls here, and a driver that is turned down is shut
// again with SDL_Quit.
std::unique_ptr<TSdlPlatform> TSdlPlatform::Create() {
  ForeignAllocations foreign;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
  // Without a display SDL falls back to drivers that show nothing; those
  // count as no display unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy" || name.empty()) && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<TSdlPlatform> p(new TSdlPlatform());
  // Reserves an event type of our own, which Wake pushes to end a wait.
  p->m_wakeEvent = SDL_RegisterEvents(1);
  // Makes SDL send SDL_TEXTINPUT, from which Dispatch builds the WM_CHAR messages for ordinary
  // text.
  SDL_StartTextInput();
  return p;
}

TSdlPlatform::~TSdlPlatform() {
  ForeignAllocations foreign;
  // Windows and cursors are released while SDL is still running; SDL_Quit must come last.
  for (auto& [h, w] : m_windows) SDL_DestroyWindow(w.sdl);
  for (auto& [c, cursor] : m_cursors) SDL_FreeCursor(cursor);
  SDL_Quit();
}

HWND TSdlPlatform::CreateWindow(IPlatformWindowClient* client, const TPlatformWindowParams& p) {
  // Windows start hidden and appear through ShowWindow, once the caller is ready.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (p.popup) {
    flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP |
             SDL_WINDOW_TOOLTIP;
  } else {
    if (p.border == TPlatformBorder::None || !p.captionVisible) flags |= SDL_WINDOW_BORDERLESS;
    if (p.border == TPlatformBorder::Sizeable || p.border == TPlatformBorder::SizeToolWin)
      flags |= SDL_WINDOW_RESIZABLE;
  }
  ForeignAllocations foreign;
  // Width and height are raised to at least 1, so empty bounds still yield a window.
  SDL_Window* sdl = SDL_CreateWindow(p.caption.c_str(), p.bounds.Left, p.bounds.Top,
                                     std::max(1, p.bounds.Width()), std::max(1, p.bounds.Height()),
                                     flags);
  // Failure is reported as handle 0, before any entry or handle number has been used.
  if (!sdl) return 0;
  HWND h = ++m_next;
  Window& w = m_windows[h];
  w.sdl = sdl;
  w.client = client;
  w.popup = p.popup;
  // Stores our handle inside the SDL window; FromSdlId reads it back under the same key to find
  // the target of an event.
  SDL_SetWindowData(sdl, "qk", reinterpret_cast<void*>(h));
  return h;
}

void TSdlPlatform::DestroyWindow(HWND window) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  SDL_DestroyWindow(it->second.sdl);
  m_windows.erase(it);
  // Without this, mouse events would go on being routed to a handle that no longer exists.
  if (m_capture == window) ReleaseCapture();
}

HWND TSdlPlatform::FromSdlId(unsigned id) const {
  SDL_Window* sdl = SDL_GetWindowFromID(id);
  // Events can still be queued for a window that is already destroyed. They yield 0, for which
  // Deliver finds no window.
  if (!sdl) return 0;
  return reinterpret_cast<HWND>(SDL_GetWindowData(sdl, "qk"));
}

void TSdlPlatform::ShowWindow(HWND window, bool visible) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  if (visible) {
    ForeignAllocations foreign;
    SDL_ShowWindow(it->second.sdl);
    // Present only stores pixels while the window is hidden, so the whole stored image has to be
    // drawn on showing.
    Blit(it->second, {0, 0, it->second.pixels.Width(), it->second.pixels.Height()});
  } else {
    SDL_HideWindow(it->second.sdl);
  }
}

void TSdlPlatform::SetWindowBounds(HWND window, const TRect& r) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  SDL_SetWindowPosition(it->second.sdl, r.Left, r.Top);
  SDL_SetWindowSize(it->second.sdl, std::max(1, r.Width()), std::max(1, r.Height()));
}

void TSdlPlatform::SetWindowCaption(HWND window, const std::string& caption) {
  if (auto it = m_windows.find(window); it != m_windows.end())
    SDL_SetWindowTitle(it->second.sdl, caption.c_str());
}

void TSdlPlatform::SetWindowBorder(HWND window, TPlatformBorder border, bool captionVisible) {
  auto it = m_windows.find(window);
  // Popups keep the borderless style they were created with.
  if (it == m_windows.end() || it->second.popup) return;
  // A title bar needs both a border style and a visible caption; resizing depends on the border
  // style alone.
  SDL_SetWindowBordered(it->second.sdl,
                        border != TPlatformBorder::None && captionVisible ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(it->second.sdl, border == TPlatformBorder::Sizeable ||
                                                 border == TPlatformBorder::SizeToolWin
                                             ? SDL_TRUE
                                             : SDL_FALSE);
}

void TSdlPlatform::SetWindowState(HWND window, TPlatformWindowState state) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  switch (state) {
    case TPlatformWindowState::Minimized: SDL_MinimizeWindow(it->second.sdl); break;
    case TPlatformWindowState::Maximized: SDL_MaximizeWindow(it->second.sdl); break;
    case TPlatformWindowState::Normal: SDL_RestoreWindow(it->second.sdl); break;
  }
}

void TSdlPlatform::SetWindowSizeLimits(HWND window, TSize minTrack, TSize maxTrack) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  SDL_SetWindowMinimumSize(it->second.sdl, std::max(0, minTrack.cx), std::max(0, minTrack.cy));
  SDL_SetWindowMaximumSize(it->second.sdl, std::max(0, maxTrack.cx), std::max(0, maxTrack.cy));
}

void TSdlPlatform::SetWindowHitTest(HWND window, bool enabled) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  it->second.hitTest = enabled;
  // Passes the address of the map entry to HitTestCallback; a null callback turns the test off.
  SDL_SetWindowHitTest(it->second.sdl, enabled ? HitTestCallback : nullptr, &it->second);
}

void TSdlPlatform::BringWindowToFront(HWND window) {
  if (auto it = m_windows.find(window); it != m_windows.end()) SDL_RaiseWindow(it->second.sdl);
}

// Draws the damaged part of the stored pixels into the SDL window. Does nothing before the first
// Present, when there are no pixels.
void TSdlPlatform::Blit(Window& w, const TRect& damage) {
  if (w.pixels.Empty()) return;
  ForeignAllocations foreign;
  // Fetched anew for each blit, because SDL invalidates a window's surface when the window is
  // resized.
  SDL_Surface* target = SDL_GetWindowSurface(w.sdl);
  if (!target) return;
  // Wraps the stored pixels without copying them, at four bytes each, so a row of 800 pixels spans
  // 3200 bytes. Freeing this surface later leaves the pixels themselves alone.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      w.pixels.Data(), w.pixels.Width(), w.pixels.Height(), 32, w.pixels.Width() * 4,
      SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  TRect d = IntersectRect(damage, {0, 0, w.pixels.Width(), w.pixels.Height()});
  SDL_Rect r{d.Left, d.Top, d.Width(), d.Height()};
  // SDL writes the clipped destination back into r, so the update below covers just what was
  // copied.
  SDL_BlitSurface(source, &r, target, &r);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurfaceRects(w.sdl, &r, 1);
}

// Keeps a copy of the client's pixels, from which ShowWindow and expose events can redraw without
// asking the client to paint.
void TSdlPlatform::Present(HWND window, const gdi::Surface& client, const TRect& damage) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  Window& w = it->second;
  TRect d = damage;
  if (w.pixels.Width() != client.Width() || w.pixels.Height() != client.Height()) {
    w.pixels = client;
    // After a change of size the caller's damage no longer describes what is out of date on
    // screen, so the whole client is drawn.
    d = {0, 0, client.Width(), client.Height()};
  } else {
    TRect c = IntersectRect(damage, {0, 0, client.Width(), client.Height()});
    for (int y = c.Top; y < c.Bottom; ++y)
      std::copy(client.Row(y) + c.Left, client.Row(y) + c.Right, w.pixels.Row(y) + c.Left);
  }
  if (SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_SHOWN) Blit(w, d);
}

void TSdlPlatform::Deliver(HWND window, TMessage message) {
  // Looks the handle up for every message, since the handler of an earlier one may have destroyed
  // the window. The iterator is not touched after the call for the same reason.
  auto it = m_windows.find(window);
  if (it == m_windows.end() || !it->second.client) return;
  it->second.client->PlatformMessage(message);
}

void TSdlPlatform::Dispatch(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  switch (e.type) {
    case SDL_QUIT: {
      // SIGINT, SIGTERM or the desktop asking the program to end: every
      // form is asked to close, as if its window's close box were pressed,
      // so closing the main form ends the application the usual way.
      // Handles are collected first: closing a form may destroy windows.
      std::vector<HWND> open;
      for (const auto& [h, w] : m_windows)
        if (w.client) open.push_back(h);
      for (HWND h : open) Deliver(h, {WM_CLOSE, 0, 0, 0});
      break;
    }
    case SDL_MOUSEMOTION: {
      // While the mouse is captured, moves go to the capturing window whichever window SDL names.
      HWND h = m_capture ? m_capture : FromSdlId(e.motion.windowID);
      int x = e.motion.x, y = e.motion.y;
      if (m_capture && FromSdlId(e.motion.windowID) != m_capture) {
        // Translate through the screen when the capture window is not the
        // one the pointer is over.
        int gx, gy, wx, wy;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(m_windows[m_capture].sdl, &wx, &wy);
        // With the pointer at (500, 300) on the screen and the capturing window at (420, 250), the
        // client gets (80, 50). Left of or above the window the values are negative.
        x = gx - wx, y = gy - wy;
      }
      Deliver(h, {WM_MOUSEMOVE, MouseFlags(e.motion.state), MakeLParam(x, y), 0});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      std::uint32_t msg;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        // Other buttons have no message here, and leaving now keeps msg from being used unset.
        default: return;
      }
      HWND h = m_capture ? m_capture : FromSdlId(e.button.windowID);
      // A button event carries no mask of the buttons held, so the current state is queried.
      Deliver(h, {msg, MouseFlags(SDL_GetMouseState(nullptr, nullptr)),
                  MakeLParam(e.button.x, e.button.y), 0});
      break;
    }
    case SDL_MOUSEWHEEL: {
      int x, y;
      // In a wheel event x and y are scroll amounts, so the pointer position is asked for
      // separately.
      SDL_GetMouseState(&x, &y);
      // One notch counts as 120 in the high word. A notch towards the user is -1, so -120, which
      // is 0xFF88 in 16 bits and 0xFF880000 after the shift.
      WPARAM delta = static_cast<WPARAM>(static_cast<std::uint16_t>(e.wheel.y * 120)) << 16;
      Deliver(FromSdlId(e.wheel.windowID),
              {WM_MOUSEWHEEL, MouseFlags(SDL_GetMouseState(nullptr, nullptr)) | delta,
               MakeLParam(x, y), 0});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::uint16_t vk = VirtualKey(e.key.keysym.sym);
      // Keys without a virtual key code send no key message; text they produce still arrives
      // through SDL_TEXTINPUT.
      if (!vk) break;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      HWND h = FromSdlId(e.key.windowID);
      // Bit 29 carries the Alt state, as in the headless platform's key messages.
      LPARAM data = alt ? (LPARAM{1} << 29) : 0;
      bool down = e.type == SDL_KEYDOWN;
      std::uint32_t msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      Deliver(h, {msg, vk, data, 0});
      if (!down) break;
      // Control characters do not come as text input; send them as the
      // platform does, and Alt+letter as a system character.
      unsigned char ch = 0;
      if (vk == VK_RETURN) ch = 13;
      if (vk == VK_BACK) ch = 8;
      if (vk == VK_TAB) ch = 9;
      if (vk == VK_ESCAPE) ch = 27;
      if (ch) Deliver(h, {WM_CHAR, ch, data, 0});
      if (alt && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        // Letters are sent in lower case: Alt+F has the key code 70 and goes out as 102, 'f'.
        // Digits keep their code.
        unsigned char c = static_cast<unsigned char>(vk >= 'A' && vk <= 'Z' ? vk + 32 : vk);
        // SDL may send text for the same key press as well. The flag lets the text input case drop
        // it, so the character does not arrive twice.
        m_altChar = true;
        Deliver(h, {WM_SYSCHAR, c, data, 0});
      }
      break;
    }
    case SDL_TEXTINPUT: {
      if (m_altChar && (SDL_GetModState() & KMOD_ALT)) break;
      // The first text that arrives with Alt released ends the suppression and is delivered
      // normally.
      m_altChar = false;
      // The controls take one byte per character, so the UTF-8 text is converted first: the two
      // bytes of an e with an acute accent become the single byte 0xE9 and one WM_CHAR.
      std::string bytes = Utf8ToCp1252(e.text.text);
      HWND h = FromSdlId(e.text.windowID);
      for (unsigned char c : bytes) Deliver(h, {WM_CHAR, c, 0, 0});
      break;
    }
    case SDL_WINDOWEVENT: {
      HWND h = FromSdlId(e.window.windowID);
      auto it = m_windows.find(h);
      // Events for windows already destroyed stop here, which also keeps the iterator valid for
      // the expose case.
      if (it == m_windows.end()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Deliver(h, {WM_CLOSE, 0, 0, 0}); break;
        case SDL_WINDOWEVENT_LEAVE: Deliver(h, {CM_MOUSELEAVE, 0, 0, 0}); break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The system may have discarded what was on screen, so all of it is redrawn from the
          // stored pixels.
          Blit(it->second, {0, 0, it->second.pixels.Width(), it->second.pixels.Height()});
          break;
        // SDL sends this for sizes set by the program as well as by the user, so SetWindowBounds
        // can also lead to a WM_SIZE.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Deliver(h, {WM_SIZE, SIZE_RESTORED, MakeLParam(e.window.data1, e.window.data2), 0});
          break;
        case SDL_WINDOWEVENT_MOVED:
          Deliver(h, {WM_MOVE, 0, MakeLParam(e.window.data1, e.window.data2), 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Deliver(h, {WM_ACTIVATE, 1, 0, 0}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Deliver(h, {WM_ACTIVATE, 0, 0, 0}); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          Deliver(h, {WM_SIZE, SIZE_MINIMIZED, 0, 0});
          break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

void TSdlPlatform::PumpEvents() {
  SDL_Event e;
  while (true) {
    {
      // The guard covers the poll alone. Dispatch runs outside it, so leaks in the program's own
      // handlers are still found.
      ForeignAllocations foreign;
      if (!SDL_PollEvent(&e)) break;
    }
    Dispatch(&e);
  }
}

// Handles at most one event and leaves the rest queued for PumpEvents. A negative timeout waits
// without limit.
void TSdlPlatform::WaitEvents(std::int64_t timeoutMs) {
  SDL_Event e;
  int got;
  {
    ForeignAllocations foreign;
    // The timeout is capped at 2^30 ms, about 12 days, before it is narrowed to int, so a very
    // long wait cannot overflow into a negative one.
    got = timeoutMs < 0 ? SDL_WaitEvent(&e)
                        : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(
                                                       timeoutMs, 1 << 30)));
  }
  if (got) Dispatch(&e);
}

// SDL lets any thread push events, so this can end a wait from outside. Dispatch has no case for
// the type and ignores it.
void TSdlPlatform::Wake() {
  SDL_Event e{};
  e.type = m_wakeEvent;
  SDL_PushEvent(&e);
}

std::int64_t TSdlPlatform::TickCount() const { return static_cast<std::int64_t>(SDL_GetTicks64()); }

TSize TSdlPlatform::ScreenSize() const {
  SDL_Rect r;
  // A plain default size when SDL cannot report the first display.
  if (SDL_GetDisplayBounds(0, &r) != 0) return {1024, 768};
  return {r.w, r.h};
}

TPoint TSdlPlatform::CursorPos() const {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return {x, y};
}

void TSdlPlatform::SetCursorShape(int cursor) {
  if (cursor == crNone) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  // Undoes an earlier crNone, which hides the pointer altogether.
  SDL_ShowCursor(SDL_ENABLE);
  // Each shape is created once and kept until the destructor frees it. A failed creation leaves
  // null in the slot, so the next request tries again and the current pointer stays.
  SDL_Cursor*& c = m_cursors[cursor];
  if (!c) c = SDL_CreateSystemCursor(SystemCursor(cursor));
  if (c) SDL_SetCursor(c);
}

void TSdlPlatform::SetCapture(HWND window) {
  m_capture = window;
  // Asks SDL to report the mouse outside our windows too, so a drag can be followed beyond the
  // edge.
  SDL_CaptureMouse(SDL_TRUE);
}

void TSdlPlatform::ReleaseCapture() {
  m_capture = 0;
  SDL_CaptureMouse(SDL_FALSE);
}

std::string TSdlPlatform::ClipboardText() const {
  char* text = SDL_GetClipboardText();  // never null; empty when there is none
  std::string result = text ? text : "";
  // SDL allocated the text, so it goes back through SDL_free after being copied.
  SDL_free(text);
  return result;
}

void TSdlPlatform::SetClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace qk::host
