// TWinControl (children, focus, keys, alignment, background), and the two
// painted bases TGraphicControl and TCustomControl.
#pragma once

#include <map>

#include "quorvelkit/controls/Controls.h"

namespace qk {

class TWinControl;

namespace detail {
struct TChildIndex;
// The positions (in z-order) of w's children whose bounds may meet r, in
// w's client coordinates; every child when there are only a few.
void ChildrenMeeting(const TWinControl& w, const TRect& r, std::vector<int>& out);
// Changes whenever w's list of children or their places change.
unsigned ChildGeneration(const TWinControl& w);
}  // namespace detail

// A control that holds other controls, takes the focus and receives keys.
// Children are kept in z-order (last is topmost); windowed children paint
// above graphic ones, as separate windows would.
class TWinControl : public TControl {
  QK_CLASS(TWinControl, TControl)
  QK_NOTIFIED_BY_LINKS_ONLY(TWinControl)
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  static void Publish(TPublisher<TWinControl>& p);

  int ControlCount() const { return static_cast<int>(m_controls.size()); }
  TControl* Controls(int index) const { return m_controls.at(static_cast<std::size_t>(index)); }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* AControl) const;
  // The topmost visible child under a client point (asking graphic
  // children CM_HITTEST), or null.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = true) const;
  // Sends the message to each child in turn until one sets Result.
  void Broadcast(TMessage& Message);

  // --- focus and keys
  int TabOrder() const;
  void SetTabOrder(int v);
  bool TabStop() const { return m_tabStop; }
  void SetTabStop(bool v) { m_tabStop = v; }
  bool Focused() const;
  virtual bool CanFocus() const;
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
  // when CanFocus is false.
  virtual void SetFocus();
  // The next control after CurControl in tab order (wrapping), or null.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  // Every descendant windowed control in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  TNotifyEvent OnEnter, OnExit;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);

  // --- layout
  void DisableAlign() { ++m_alignDisabled; }
  void EnableAlign();
  void Realign();
  // Lays out the aligned children in Rect: alTop, alBottom, alLeft,
  // alRight, then alClient; within one kind in order of their position,
  // AControl (the child being moved) winning ties.
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  // The client rectangle left for aligned children (inside borders).
  virtual void AdjustClientRect(TRect& Rect) const { (void)Rect; }

  // --- painting
  // Made on first use, in the control's colour (which it then follows).
  TBrush* Brush() const { return m_brush ? m_brush.get() : MakeBrush(); }
  // Fills the background; WM_ERASEBKGND answers 1 when it did.
  virtual void PaintWindow(TCanvas* Canvas) { (void)Canvas; }

  // Window-procedure hooks: each hook receives every message with the
  // handler it replaced; hooks chain in hooking order, and removing one
  // (in any order) leaves the others chained.
  using THookProc = std::function<void(TMessage& Message, const TWndMethod& Previous)>;
  int HookWindowProc(THookProc Proc);
  void UnhookWindowProc(int Id);
  // Delivers a message through the hooks (topmost first), then WindowProc.
  void CallWindowProc(TMessage& Message);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TWinControl* AsWinControl() override { return this; }
  void Loaded() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The child controls the root owns; as the root, then the owned components
  // that have no parent (they are written after the controls).
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  void CMDialogKey(TMessage& Message) override { Broadcast(Message); }
  void CMDialogChar(TMessage& Message) override { Broadcast(Message); }
  void CMFocusChanged(TMessage& Message) override { Broadcast(Message); }
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMSysColorChange(TMessage& Message) override { Broadcast(Message); }
  void CMShowHintChanged(TMessage& Message);
  virtual void WMEraseBkgnd(TMessage& Message);
  virtual void WMGetDlgCode(TMessage& Message) { Message.Result = 0; }
  virtual void WMSetFocus(TMessage& Message) { (void)Message; }
  virtual void WMKillFocus(TMessage& Message) { (void)Message; }
  virtual void WMKeyDown(TMessage& Message);
  virtual void WMKeyUp(TMessage& Message);
  virtual void WMChar(TMessage& Message);
  // The reflected key press: dialog keys the control does not want go to
  // its form as CM_DIALOGKEY; Result 1 consumes the key.
  virtual void CNKeyDown(TMessage& Message);
  virtual void CNChar(TMessage& Message);
  // Re-sorts children after TabOrder changes; keeps the numbers dense.
  void UpdateTabOrder(TWinControl* AControl, int Value);

 private:
  friend class TControl;
  friend class TCustomForm;
  bool DoKeyDown(TMessage& m);
  bool DoKeyPress(TMessage& m);
  void DoAlign(TAlign kind, TControl* AControl, TRect& rect);
  TBrush* MakeBrush() const;
  void CallHook(TMessage& m, int belowId);
  // Called whenever a child comes, goes, moves or changes its z-order.
  void ChildrenChanged();
  friend void detail::ChildrenMeeting(const TWinControl& w, const TRect& r, std::vector<int>& out);
  friend unsigned detail::ChildGeneration(const TWinControl& w);

  std::vector<TControl*> m_controls;   // z-order
  // A grid over the children for the paint walk, made when first needed.
  mutable std::unique_ptr<detail::TChildIndex> m_childIndex;
  unsigned m_childGeneration = 0;
  std::vector<TWinControl*> m_tabList;  // tab order
  bool m_tabStop = false;
  int m_alignDisabled = 0;
  bool m_alignPending = false;
  bool m_aligning = false;
  mutable std::unique_ptr<TBrush> m_brush;  // null: not asked for yet
  std::map<int, THookProc> m_hooks;  // by id, which is hooking order
  int m_nextHook = 0;
};

// A control without a window of its own (a label, a shape, an LED): it
// paints on its parent's surface and never takes the focus.
class TGraphicControl : public TControl {
  QK_CLASS(TGraphicControl, TControl)
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  // Made on first use: most controls of a big form are read long before
  // anything paints them.
  TCanvas* Canvas() const override;

  // Draws the control; reads state only. Called with Canvas ready.
  virtual void Paint() {}
  void Dispatch(TMessage& Message) override;

 private:
  mutable std::unique_ptr<TControlCanvas> m_canvas;
};

// A windowed control that paints itself (a knob, a button): focus, keys,
// children, and a Canvas for Paint.
class TCustomControl : public TWinControl {
  QK_CLASS(TCustomControl, TWinControl)
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const override;  // made on first use

  virtual void Paint() {}
  void PaintWindow(TCanvas* Canvas) override;

 private:
  mutable std::unique_ptr<TControlCanvas> m_canvas;
};

// Posts a message to the control, form or application window behind
// Handle; safe from any thread. A message whose target is destroyed before
// delivery is dropped. Returns false for a handle that never existed.
bool PostMessage(HWND Handle, std::uint32_t Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// Delivers at once on the main thread and returns the Result (0 for a
// handle that no longer exists).
LRESULT SendMessage(HWND Handle, std::uint32_t Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// The live control behind a handle, or null.
TControl* FindControl(HWND Handle);

}  // namespace qk
