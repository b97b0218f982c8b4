// The platform interface: everything the control layer needs from the
// system (top-level windows, presenting pixels, input, the clock, the
// screen, the pointer, system metrics), behind one abstract class. The host
// layer implements it (headless and SDL2) and installs one at start-up; until
// then a built-in fallback keeps windows in memory only and reads real time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quorvelkit/controls/Messages.h"
#include "quorvelkit/gdi/Surface.h"
#include "quorvelkit/rtl/Types.h"

namespace qk {

// Window frame kinds a platform window can have; the form's BorderStyle
// maps onto these.
enum class TPlatformBorder { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

enum class TPlatformWindowState { Normal, Minimized, Maximized };

// What a platform window reports back. Implemented by forms (and by the
// application's hidden window). The platform delivers, in client
// coordinates: WM_MOUSEMOVE, WM_[LRM]BUTTON{DOWN,UP}, WM_MOUSEWHEEL,
// WM_KEYDOWN/UP, WM_CHAR (WParam: Windows-1252 code), WM_CLOSE, WM_SIZE
// (the new client size), WM_MOVE, WM_ACTIVATE, WM_NCHITTEST (when hit
// testing is enabled), WM_GETMINMAXINFO, and CM_MOUSELEAVE when the pointer
// leaves the window. Double clicks are the control layer's business.
class IPlatformWindowClient {
 public:
  virtual ~IPlatformWindowClient() = default;
  virtual void PlatformMessage(TMessage& message) = 0;
};

struct TPlatformWindowParams {
  std::string caption;
  TRect bounds;  // client area, in screen coordinates
  TPlatformBorder border = TPlatformBorder::Sizeable;
  bool captionVisible = true;
  bool popup = false;  // hint windows and menus: undecorated, never activated
};

// System-metric indices answered by GetSystemMetrics.
enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXDLGFRAME = 7,
  SM_CYDLGFRAME = 8,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
  SM_CXDOUBLECLK = 36,
  SM_CYDOUBLECLK = 37,
};

// Cursor shapes (TCursor values).
enum : int {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crHandPoint = -21,
  crSizeAll = -22,
};

// The abstract platform. Every member runs on the main thread except Wake,
// which any thread may call.
class TPlatform {
 public:
  virtual ~TPlatform() = default;
  virtual std::string Name() const = 0;

  // Top-level windows. Handles are never reused within a run.
  virtual HWND CreateWindow(IPlatformWindowClient* client, const TPlatformWindowParams& params) = 0;
  virtual void DestroyWindow(HWND window) = 0;
  virtual void ShowWindow(HWND window, bool visible) = 0;
  virtual void SetWindowBounds(HWND window, const TRect& clientOnScreen) = 0;
  virtual void SetWindowCaption(HWND window, const std::string& caption) = 0;
  virtual void SetWindowBorder(HWND window, TPlatformBorder border, bool captionVisible) = 0;
  virtual void SetWindowState(HWND window, TPlatformWindowState state) = 0;
  // Bounds of the size the user may drag the client area to; 0 = no limit.
  virtual void SetWindowSizeLimits(HWND window, TSize minTrack, TSize maxTrack) = 0;
  // With hit testing on, the platform asks the client WM_NCHITTEST for
  // points of the client area; HTCAPTION there lets the user drag the window.
  virtual void SetWindowHitTest(HWND window, bool enabled) = 0;
  virtual void BringWindowToFront(HWND window) = 0;
  // Hands the platform the window's client pixels; only `damage` changed.
  virtual void Present(HWND window, const gdi::Surface& client, const TRect& damage) = 0;

  // Event loop. PumpEvents delivers what is pending without waiting;
  // WaitEvents sleeps until input arrives, Wake is called, or timeoutMs
  // passes on the platform clock (-1: no timeout).
  virtual void PumpEvents() = 0;
  virtual void WaitEvents(std::int64_t timeoutMs) = 0;
  virtual void Wake() = 0;

  // Milliseconds since an arbitrary start.
  virtual std::int64_t TickCount() const = 0;

  virtual TSize ScreenSize() const = 0;
  virtual TPoint CursorPos() const = 0;
  virtual void SetCursorShape(int cursor) = 0;
  // Pointer capture at the window level, so presses that leave the window
  // still report their moves and release.
  virtual void SetCapture(HWND window) = 0;
  virtual void ReleaseCapture() = 0;

  virtual int GetSystemMetrics(int index) const;
  // Low word: horizontal dialog base unit; high word: vertical.
  virtual std::uint32_t GetDialogBaseUnits() const { return (16u << 16) | 8u; }
  virtual int DoubleClickTime() const { return 500; }

  // The clipboard's text (UTF-8). The default keeps it inside this process,
  // shared by every platform object; a host with a system clipboard uses that.
  virtual std::string ClipboardText() const;
  virtual void SetClipboardText(const std::string& text);
};

// A platform that shows nothing: windows are numbers, presenting drops the
// pixels, waits sleep against real time until Wake or the timeout. It is
// the fallback when no platform is installed, and a base for test doubles
// that override one or two answers.
class TNullPlatform : public TPlatform {
 public:
  TNullPlatform();
  ~TNullPlatform() override;

  std::string Name() const override { return "none"; }
  HWND CreateWindow(IPlatformWindowClient* client, const TPlatformWindowParams& params) override;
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
  void WaitEvents(std::int64_t timeoutMs) override;
  void Wake() override;
  std::int64_t TickCount() const override;
  TSize ScreenSize() const override { return {1024, 768}; }
  TPoint CursorPos() const override { return {}; }
  void SetCursorShape(int) override {}
  void SetCapture(HWND) override {}
  void ReleaseCapture() override {}

 private:
  struct TWaiter;  // the wake flag and its condition variable
  HWND m_next = 0;
  std::unique_ptr<TWaiter> m_waiter;
};

// The installed platform; the fallback when none was installed.
TPlatform& Platform();
// Installs a platform (not owned) and returns the previous one (nullptr
// when that was the fallback). Pass nullptr to go back to the fallback.
// Returns only once no WakePlatform call is still inside the previous
// platform's Wake, so the caller may destroy that platform right after.
TPlatform* SetPlatform(TPlatform* platform);
// Wakes the installed platform's loop: the entry for other threads
// (synchronised calls, posted messages, timers), safe against the
// platform being replaced or destroyed meanwhile.
void WakePlatform();

}  // namespace qk
