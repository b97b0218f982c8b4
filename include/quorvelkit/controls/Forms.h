// Forms and the application: TCustomForm/TForm (a top-level window with
// its own surface, update region, focus and mouse routing), THintWindow,
// TScreen, TApplication (the message loop) and the globals Application,
// Screen and HintWindowClass.
#pragma once

#include "quorvelkit/controls/WinControl.h"
#include "quorvelkit/controls/Platform.h"
#include "quorvelkit/gdi/Region.h"

namespace qk {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TModalResult = int;
enum : TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                      mrYes = 6, mrNo = 7, mrAll = 8 };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A top-level window. It owns the pixels of its client area and paints its
// controls into them on WM_PAINT (when the application is idle), clipped to
// the update region, then hands the damaged part to the platform.
class TCustomForm : public TWinControl, public IPlatformWindowClient {
  QK_CLASS(TCustomForm, TWinControl)
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  static void Publish(TPublisher<TCustomForm>& p);

  TFormBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  TFormStyle FormStyle() const { return m_formStyle; }
  void SetFormStyle(TFormStyle v) { m_formStyle = v; }
  TPosition Position() const { return m_position; }
  void SetPosition(TPosition v) { m_position = v; }
  TWindowState WindowState() const { return m_windowState; }
  void SetWindowState(TWindowState v);
  // Whether the platform shows a caption bar (WS_CAPTION of the style).
  bool CaptionVisible() const { return m_captionVisible; }
  void SetCaptionVisible(bool v);
  bool KeyPreview() const { return m_keyPreview; }
  void SetKeyPreview(bool v) { m_keyPreview = v; }
  TModalResult ModalResult() const { return m_modalResult; }
  void SetModalResult(TModalResult v) { m_modalResult = v; }
  TWinControl* ActiveControl() const { return m_activeControl; }
  void SetActiveControl(TWinControl* v);
  bool Active() const { return m_active; }

  // Frame sizes: the form's Width and Height include border and caption.
  TRect ClientRect() const override;
  void SetClientSize(int w, int h) override;
  TPoint ClientOrigin() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  void Show();
  void Hide() { SetVisible(false); }
  void Close();
  // Shows the form, disables the other forms and runs the message loop
  // until ModalResult is set (or the application terminates).
  TModalResult ShowModal();
  bool Modal() const { return m_modal; }
  // Frees the form once the messages in the queue are handled.
  void Release();
  bool CloseQuery();

  // Asks the window procedure (hooks included) WM_GETMINMAXINFO and hands
  // the tracking limits to the platform; call after limits change.
  void UpdateSizeLimits();
  // With client hit testing on, the platform asks WM_NCHITTEST for client
  // points; an answer of HTCAPTION there lets the user drag the window.
  bool ClientHitTest() const { return m_clientHitTest; }
  void SetClientHitTest(bool v);

  // The platform window; 0 until the form is first shown.
  HWND WindowHandle() const { return m_window; }
  // The client pixels as last painted.
  const gdi::Surface& Surface() const { return m_surface; }
  // Paints the pending update region now; returns whether there was one.
  bool PaintPending();
  bool HasPendingPaint() const { return !m_damage.empty(); }
  // Adds a rectangle in client coordinates to the update region; `erase`
  // requests the background to be erased beneath it.
  void InvalidateClientRect(const TRect& r, bool erase);
  // Paints (or repaints) the whole client into the surface synchronously.
  void PaintTo(gdi::Surface& target);
  int PaintCount() const { return m_paintCount; }
  // The client pixels for drawing outside the paint cycle; `NotePresent`
  // marks a part drawn that way so the next loop pass presents it.
  gdi::Surface& BackBuffer();
  void NotePresent(const TRect& r) { m_presentRect = UnionRect(m_presentRect, r); }
  // Presents what NotePresent collected; returns whether there was any.
  bool FlushPresent();

  // The control holding the mouse, or null.
  TControl* CaptureControl() const { return m_capture; }
  void SetCaptureControl(TControl* c);
  TControl* MouseControl() const { return m_mouseControl; }
  void FocusControl(TWinControl* c);
  // Drops every reference to c or its children (capture, hover, focus).
  void ControlDestroyed(TControl* c);

  TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate, OnResize, OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void PlatformMessage(TMessage& Message) override;
  TCustomForm* AsForm() override { return this; }
  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  void BeforeDestruction() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TCanvas* Canvas() const override { return m_canvas.get(); }
  virtual void Paint();
  void PaintWindow(TCanvas* Canvas) override;

 protected:
  virtual void DoClose(TCloseAction& Action);
  virtual void DoShow();
  virtual void Activate();
  virtual void Deactivate();
  void CMDialogKey(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  virtual void CreateWindowHandle();
  virtual TPlatformWindowParams WindowParams() const;
  void Resize() override;
  // Popup forms (hints, menus) are never activated and have no frame.
  bool m_popup = false;

 private:
  friend class TControl;
  friend class TApplication;
  void Routed(TMessage& m, void (TCustomForm::*route)(TMessage&));
  void RouteMouse(TMessage& m);
  void UpdateHover(TControl* target);
  void RouteKey(TMessage& m);
  void RouteChar(TMessage& m);
  void PaintControlTree(TWinControl* w, const TRect& clip, gdi::Surface& target);
  void ApplyVisible(bool v);
  // Gives the surface the client size: always when needed, else only when
  // the form already holds one (shown, or drawn on).
  void ResizeSurface(bool needed);
  TRect FrameInsets() const;
  void CMVisibleChanged(TMessage& m) override { ApplyVisible(m.WParam != 0); }

  TFormBorderStyle m_borderStyle = bsSizeable;
  TFormStyle m_formStyle = fsNormal;
  TPosition m_position = poDesigned;
  TWindowState m_windowState = wsNormal;
  bool m_captionVisible = true;
  bool m_keyPreview = false;
  TModalResult m_modalResult = mrNone;
  TWinControl* m_activeControl = nullptr;
  bool m_active = false;
  bool m_modal = false;
  bool m_shown = false;
  HWND m_window = 0;
  gdi::Surface m_surface;
  std::vector<TRect> m_damage;
  bool m_eraseDamage = false;
  TRect m_presentRect;
  bool m_painting = false;
  bool m_fromPlatform = false;
  int m_routing = 0;
  bool m_swallowChar = false;
  bool m_clientHitTest = false;
  int m_paintCount = 0;
  TControl* m_capture = nullptr;
  TControl* m_mouseControl = nullptr;
  // Double-click detection.
  TControl* m_lastDownControl = nullptr;
  std::uint32_t m_lastDownMsg = 0;
  std::int64_t m_lastDownTime = -1000000;
  TPoint m_lastDownPos;
  std::unique_ptr<TControlCanvas> m_canvas;
};

// A form as applications declare them (published properties of a form file).
class TForm : public TCustomForm {
  QK_CLASS(TForm, TCustomForm)
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// The small popup that shows a control's Hint near the pointer. The
// application creates it from HintWindowClass, so an application can
// replace its look.
class THintWindow : public TCustomForm {
  QK_CLASS(THintWindow, TCustomForm)
  explicit THintWindow(TComponent* AOwner);
  // Shows Hint in Rect (screen coordinates).
  virtual void ActivateHint(TRect Rect, const std::string& AHint);
  // The rectangle (at 0, 0) the hint text needs.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint);
  void ReleaseHandle() { Hide(); }
  void Paint() override;
};

// The class the application makes its hint window from.
extern const TClassInfo* HintWindowClass;

// Registers the standard control classes for form files (idempotent).
void RegisterStandardControls();

// The screen: its size, the forms, the cursor shown over every form.
class TScreen : public TComponent {
  QK_CLASS(TScreen, TComponent)
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
  int Width() const { return Platform().ScreenSize().cx; }
  int Height() const { return Platform().ScreenSize().cy; }
  int FormCount() const { return static_cast<int>(m_forms.size()); }
  TCustomForm* Forms(int i) const { return m_forms.at(static_cast<std::size_t>(i)); }
  TCustomForm* ActiveForm() const { return m_activeForm; }
  TWinControl* ActiveControl() const;
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor v);
  int PixelsPerInch() const { return 96; }

 private:
  friend class TCustomForm;
  friend class TApplication;
  std::vector<TCustomForm*> m_forms;
  TCustomForm* m_activeForm = nullptr;
  TCursor m_cursor = crDefault;
};

using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TMessageEvent = std::function<void(TMessage& Msg, bool& Handled)>;
using TShowHintEvent = std::function<void(std::string& HintStr, bool& CanShow, TControl* HintControl)>;
// A main-window hook: returns true when it handled the message.
using TWindowHook = std::function<bool(TMessage& Message)>;

}  // namespace qk
