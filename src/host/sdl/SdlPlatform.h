// The SDL2 platform: each top-level window is an SDL window of the form's
// client size; presented pixels are blitted to its window surface.
#pragma once

#include <map>
#include <memory>

#include "quorvelkit/controls/Platform.h"

struct SDL_Window;
struct SDL_Cursor;

namespace qk::host {

class TSdlPlatform final : public TPlatform {
 public:
  // Returns null (and leaves SDL shut down) when no display can be opened.
  static std::unique_ptr<TSdlPlatform> Create();
  ~TSdlPlatform() override;

  std::string Name() const override { return "sdl"; }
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
  void PumpEvents() override;
  void WaitEvents(std::int64_t timeoutMs) override;
  void Wake() override;
  std::int64_t TickCount() const override;
  TSize ScreenSize() const override;
  TPoint CursorPos() const override;
  void SetCursorShape(int cursor) override;
  void SetCapture(HWND window) override;
  void ReleaseCapture() override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& text) override;

  struct Window {
    SDL_Window* sdl = nullptr;
    IPlatformWindowClient* client = nullptr;
    gdi::Surface pixels;  // last presented content, re-shown on expose
    bool popup = false;
    bool hitTest = false;
  };

 private:
  TSdlPlatform() = default;
  void Dispatch(const void* event);
  void Deliver(HWND window, TMessage message);
  void Blit(Window& w, const TRect& damage);
  HWND FromSdlId(unsigned id) const;

  std::map<HWND, Window> m_windows;
  HWND m_next = 0;
  HWND m_capture = 0;
  unsigned m_wakeEvent = 0;
  bool m_altChar = false;  // an Alt+key already produced its WM_SYSCHAR
  std::map<int, SDL_Cursor*> m_cursors;
};

}  // namespace qk::host
