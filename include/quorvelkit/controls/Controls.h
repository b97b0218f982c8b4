// The control tree's base: TControl (position, visibility, messages,
// mouse). TWinControl and the two painted bases TGraphicControl and
// TCustomControl are in WinControl.h, which includes this header.
//
// Sections: enumerations and event types; TControl.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/controls/GraphicsBridge.h"
#include "quorvelkit/controls/Messages.h"
#include "quorvelkit/controls/Platform.h"
#include "quorvelkit/gdi/Dc.h"

namespace qk {

class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
const TTypeInfo* AlignType();

enum TControlStyleFlag {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
  csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
  csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents
};
using TControlStyle = TSet<TControlStyleFlag>;

enum TControlStateFlag { csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded,
                         csFocusing, csCreating, csPaintCopy, csCustomPaint };
using TControlState = TSet<TControlStateFlag>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

enum TDragMode { dmManual, dmAutomatic };
const TTypeInfo* DragModeType();
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TCursor = int;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TWndMethod = std::function<void(TMessage& Message)>;

// The shift state a mouse message's key flags and the keyboard state give.
TShiftState KeysToShiftState(WPARAM keys);
// The shift state of the keyboard now (Shift, Ctrl, Alt as last reported).
TShiftState KeyboardShiftState();
// Key state as the platform's GetKeyState: negative while the key is down.
short GetKeyState(int vk);

// The base of everything that sits in a form: a rectangle in its parent's
// client area that receives messages. Children of a TWinControl paint in z-order.
class TControl : public TComponent {
  QK_CLASS(TControl, TComponent)
  QK_NOTIFIED_BY_LINKS_ONLY(TControl)  // the popup menu
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  static void Publish(TPublisher<TControl>& p);

  // --- tree and geometry
  TWinControl* Parent() const { return m_parent; }
  virtual void SetParent(TWinControl* AParent);
  int Left() const { return m_left; }
  int Top() const { return m_top; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetLeft(int v) { SetBounds(v, m_top, m_width, m_height); }
  void SetTop(int v) { SetBounds(m_left, v, m_width, m_height); }
  void SetWidth(int v) { SetBounds(m_left, m_top, v, m_height); }
  void SetHeight(int v) { SetBounds(m_left, m_top, m_width, v); }
  // Moves and sizes the control in its parent's client coordinates. Virtual
  // so that a control can constrain its size; overrides end by calling the
  // inherited SetBounds with the values they accept.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(m_left, m_top, m_width, m_height); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect ClientRect() const { return {0, 0, m_width, m_height}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientSize(int w, int h);
  void SetClientWidth(int w) { SetClientSize(w, ClientHeight()); }
  void SetClientHeight(int h) { SetClientSize(ClientWidth(), h); }
  // Screen position of the client origin.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  TAlign Align() const { return m_align; }
  void SetAlign(TAlign v);
  void BringToFront();
  void SendToBack();

  // --- state
  bool Visible() const { return m_visible; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent up to a shown form.
  bool Showing() const;
  bool Enabled() const { return m_enabled; }
  virtual void SetEnabled(bool v);
  TControlStyle ControlStyle() const { return m_style; }
  void SetControlStyle(TControlStyle s) { m_style = s; }
  TControlState ControlState() const { return m_state; }
  void SetControlState(TControlState s) { m_state = s; }

  TColor Color() const { return m_color; }
  void SetColor(TColor v);
  bool ParentColor() const { return m_parentColor; }
  void SetParentColor(bool v);
  // Made on first use: until then the control's font is the default one,
  // which spares a form of many controls a font each.
  TFont* Font() const { return m_font ? m_font.get() : MakeFont(); }
  void SetFont(const TFont* v);
  bool ParentFont() const { return m_parentFont; }
  void SetParentFont(bool v);
  const std::string& Hint() const { return m_hint; }
  void SetHint(const std::string& v) { m_hint = v; }
  bool ShowHint() const { return m_showHint; }
  void SetShowHint(bool v);
  bool ParentShowHint() const { return m_parentShowHint; }
  void SetParentShowHint(bool v);
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor v);
  TPopupMenu* PopupMenu() const { return m_popupMenu; }
  void SetPopupMenu(TPopupMenu* v);
  TCursor DragCursor() const { return m_dragCursor; }
  void SetDragCursor(TCursor v) { m_dragCursor = v; }
  TDragMode DragMode() const { return m_dragMode; }
  void SetDragMode(TDragMode v) { m_dragMode = v; }
  bool Dragging() const;
  void BeginDrag(bool Immediate);
  void EndDrag(bool Drop);

  // Caption and Text are the same string; setting it sends CM_TEXTCHANGED.
  const std::string& Caption() const { return m_text; }
  void SetCaption(const std::string& v) { SetText(v); }
  const std::string& Text() const { return m_text; }
  void SetText(const std::string& v);

  // --- messages
  // Sends the message through WindowProc at once and returns its Result.
  LRESULT Perform(std::uint32_t Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The entry point of every message. Starts as this control's WndProc;
  // replace it to filter messages, keeping the old value to pass them on.
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  // Routes a message to its handler method by number; messages without a
  // handler go to DefaultHandler. Overrides handle their own numbers and
  // call the inherited Dispatch for the rest.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message) { (void)Message; }
  // The number PostMessage and SendMessage reach this control by. Stays
  // valid until the control is destroyed; never reused within a run.
  HWND Handle() const { return m_handle; }

  // --- painting
  // Adds the control's rectangle to its window's update region; the paint
  // happens when the message loop is idle, so several calls cost one paint.
  virtual void Invalidate();
  // Paints the pending update region of the control's window now.
  virtual void Update();
  // Invalidate then Update: the control is painted before the call returns.
  virtual void Repaint();
  void Refresh() { Repaint(); }

  // --- events
  TNotifyEvent OnClick, OnDblClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

  void Loaded() override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The form the control sits on (through parents), or null.
  TCustomForm* GetParentForm() const;
  // Cheap kind tests for the paint and mouse paths (no dynamic_cast).
  virtual TWinControl* AsWinControl() { return nullptr; }
  virtual TCustomForm* AsForm() { return nullptr; }
  // Drawing target while painting: the canvas origin is the top-left of
  // the control, clipped to what is being repainted.
  virtual TCanvas* Canvas() const { return nullptr; }
  // The device the paint cycle prepared for this control (origin at its
  // top-left, clipped to what is repainted); null outside painting.
  gdi::Dc* PaintDc() const;

 protected:
  // Message handlers; overrides run the inherited handler where the class
  // library's would (usually first).
  virtual void CMMouseEnter(TMessage& Message) { (void)Message; }
  virtual void CMMouseLeave(TMessage& Message) { (void)Message; }
  virtual void CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMSysColorChange(TMessage& Message) { (void)Message; }
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMDialogKey(TMessage& Message) { (void)Message; }
  virtual void CMDialogChar(TMessage& Message) { (void)Message; }
  virtual void CMFocusChanged(TMessage& Message) { (void)Message; }
  virtual void CMHintShow(TMessage& Message) { (void)Message; }
  virtual void WMMouseMove(TMessage& Message);
  virtual void WMLButtonDown(TMessage& Message);
  virtual void WMLButtonUp(TMessage& Message);
  virtual void WMLButtonDblClk(TMessage& Message);
  virtual void WMRButtonDown(TMessage& Message);
  virtual void WMRButtonUp(TMessage& Message);
  virtual void WMRButtonDblClk(TMessage& Message);
  virtual void WMMButtonDown(TMessage& Message);
  virtual void WMMButtonUp(TMessage& Message);
  virtual void WMMButtonDblClk(TMessage& Message);
  virtual void WMMouseWheel(TMessage& Message) { (void)Message; }
  virtual void WMSize(TMessage& Message) { (void)Message; }
  virtual void WMContextMenu(TMessage& Message);

  // Called after the bounds changed, before WM_SIZE is sent.
  virtual void Resize() {}
  // Scaling to another screen density; controls here keep their sizes.
  virtual void ChangeScale(int M, int D) { (void)M, (void)D; }
  void SetMouseCapture(bool v);
  bool MouseCapture() const;
  void FontChanged();

 private:
  friend class TWinControl;
  friend class TCustomForm;
  void DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra);
  void DoMouseUp(TMessage& m, TMouseButton button);
  void RequestAlign();
  TFont* MakeFont() const;

  TWinControl* m_parent = nullptr;
  bool m_inTabList = false;  // in the parent's tab list (a windowed child)
  int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  TAlign m_align = alNone;
  bool m_visible = true;
  bool m_enabled = true;
  TControlStyle m_style{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState m_state;
  TColor m_color = clWindow;
  bool m_parentColor = true;
  mutable std::unique_ptr<TFont> m_font;  // null: the default font, not yet asked for
  bool m_parentFont = true;
  std::string m_hint;
  bool m_showHint = false;
  bool m_parentShowHint = true;
  TCursor m_cursor = crDefault;
  TPopupMenu* m_popupMenu = nullptr;
  TCursor m_dragCursor = crDrag;
  TDragMode m_dragMode = dmManual;
  std::string m_text;
  HWND m_handle;
};

using TControlClass = const TClassInfo*;

}  // namespace qk
