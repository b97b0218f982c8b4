// The standard controls: labels, buttons, radio buttons, edits, memos and
// list boxes, plain but complete, painted in the classic 3D look.
#pragma once

#include "quorvelkit/controls/Forms.h"
#include "quorvelkit/controls/ScrollBar.h"
#include "quorvelkit/rtl/StringList.h"

namespace qk {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
const TTypeInfo* AlignmentType();

// Whether Str has Key as its accelerator ('&' before it, compared
// ignoring case; "&&" is a plain ampersand).
bool IsAccel(unsigned Key, const std::string& Str);

// A text label. AutoSize fits the control to its caption; WordWrap breaks
// lines at the width; FocusControl takes the focus on the accelerator.
class TCustomLabel : public TGraphicControl {
  QK_CLASS(TCustomLabel, TGraphicControl)
  QK_NOTIFIED_BY_LINKS_ONLY(TCustomLabel)  // the focus control
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool v);
  bool ShowAccelChar() const { return m_showAccelChar; }
  void SetShowAccelChar(bool v);
  TWinControl* FocusControl() const { return m_focusControl; }
  void SetFocusControl(TWinControl* v);

  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Fits the bounds to the caption when AutoSize (keeping the right edge
  // for right-justified text).
  virtual void AdjustBounds();
  // The DrawText flags the caption is laid out with.
  unsigned TextFlags() const;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;

 private:
  TAlignment m_alignment = taLeftJustify;
  bool m_autoSize = true;
  bool m_wordWrap = false;
  bool m_transparent = false;
  bool m_showAccelChar = true;
  TWinControl* m_focusControl = nullptr;
};

class TLabel : public TCustomLabel {
  QK_CLASS(TLabel, TCustomLabel)
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
  static void Publish(TPublisher<TLabel>& p);
};

// The pressed look of a push-style control (button, check box): held while
// the left button, pressed on the control, is over it, or while Space is
// held down. The control asks it in its input handlers and paints Pressed().
class TPressTracker {
 public:
  bool Pressed() const { return m_pressed; }
  // The left button went down on c: c takes the focus and shows pressed.
  // False when a handler of the focus change freed c.
  bool MouseDown(TWinControl& c);
  void MouseMove(TWinControl& c, TPoint p);
  // The left button came up: true when it ends a press over the control.
  bool MouseUp(TWinControl& c);
  void SpaceDown(TWinControl& c);
  // Space came up: true when it ends a press.
  bool SpaceUp(TWinControl& c);
  void Cancel() { m_pressed = m_tracking = false; }

 private:
  bool m_pressed = false, m_tracking = false;
};

// A push button. Enter clicks the default button (or the focused one),
// Escape the cancel button; a ModalResult closes a modal form.
class TButton : public TCustomControl {
  QK_CLASS(TButton, TCustomControl)
  explicit TButton(TComponent* AOwner);
  static void Publish(TPublisher<TButton>& p);

  bool Default() const { return m_default; }
  void SetDefault(bool v);
  bool Cancel() const { return m_cancel; }
  void SetCancel(bool v) { m_cancel = v; }
  TModalResult ModalResult() const { return m_modalResult; }
  void SetModalResult(TModalResult v) { m_modalResult = v; }
  // Whether Enter clicks this button now (the default, or focused).
  bool IsActive() const { return m_active; }
  bool Down() const { return m_press.Pressed(); }

  void Click() override;
  void Paint() override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;

 private:
  bool m_default = false, m_cancel = false, m_active = false;
  TPressTracker m_press;
  TModalResult m_modalResult = mrNone;
};

// The classic 12 x 12 round box of a radio button at (left, top).
void DrawRadioCircle(TCanvas& c, int left, int top, bool checked, bool enabled);

// A radio button: checking one unchecks the other radio buttons of the
// same parent.
class TRadioButton : public TCustomControl {
  QK_CLASS(TRadioButton, TCustomControl)
  explicit TRadioButton(TComponent* AOwner);
  static void Publish(TPublisher<TRadioButton>& p);

  bool Checked() const { return m_checked; }
  void SetChecked(bool v);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);
  void Paint() override;
  void Click() override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
  void CMDialogChar(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_RADIOBUTTON | DLGC_BUTTON; }

 private:
  bool m_checked = false;
  TAlignment m_alignment = taRightJustify;
};

// Text entry with a caret and a selection, one line (TEdit) or several
// (TMemo). The selection runs from an anchor to the caret; Shift with the
// caret keys or a drag with the mouse extends it, a double click selects a
// word. Ctrl+C, Ctrl+X, Ctrl+V (and Ctrl+Insert, Shift+Delete,
// Shift+Insert) go through the platform's clipboard; Ctrl+A selects all.
// MaxLength counts characters (0: no limit): typing and pasting beyond it
// keep what fits. ReadOnly allows moving, selecting and copying only. A
// PasswordChar shows that character for each one of the text, and keeps
// the text off the clipboard.
class TCustomEdit : public TCustomControl {
  QK_CLASS(TCustomEdit, TCustomControl)
  explicit TCustomEdit(TComponent* AOwner);

  int MaxLength() const { return m_maxLength; }
  void SetMaxLength(int v) { m_maxLength = std::max(0, v); }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool v) { m_readOnly = v; }
  char PasswordChar() const { return m_passwordChar; }
  void SetPasswordChar(char v);
  // Byte offsets into Text.
  int SelStart() const { return std::min(m_anchor, m_caret); }
  void SetSelStart(int v);
  int SelLength() const { return std::abs(m_caret - m_anchor); }
  void SetSelLength(int v);
  // Where the caret is (one end of the selection).
  int CaretPos() const { return m_caret; }
  std::string SelText() const;
  // Replaces the selection, as typing would (MaxLength applies).
  void SetSelText(const std::string& s) { InsertText(s); }
  void SelectAll();
  void Clear() { SetText(""); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // Without its frame (an edit inside another control).
  void SetBorderless(bool v) {
    m_border = !v;
    Invalidate();
  }
  TNotifyEvent OnChange;

  void Paint() override;

 protected:
  // One shown line of the text: bytes [start, end) of Text, without its
  // line break.
  struct TRow {
    int start, end;
  };
  // The shown lines; an edit has one, a memo one per line or wrapped part.
  virtual std::vector<TRow> Rows() const;
  // The area the text is drawn in, inside the frame and any bars.
  virtual TRect TextArea() const;
  int LineHeight() const;
  // The row that holds a byte offset (the later one at a soft break).
  int RowOf(const std::vector<TRow>& rows, int offset) const;
  // Pixel x of an offset within its row, and the offset nearest an x.
  int XOf(const TRow& row, int offset) const;
  int OffsetAt(const TRow& row, int x) const;
  // The offset under a client point.
  int OffsetAtPoint(TPoint p) const;
  // Moves the caret; with `extend` the anchor stays (the selection grows).
  void MoveCaret(int pos, bool extend);
  // Scrolls so that the caret shows.
  virtual void EnsureCaretVisible();
  virtual void Change();
  // Replaces the selection with s (the class library's SelText setter).
  virtual void InsertText(const std::string& s);
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void CMTextChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
  }
  // Paints the rows from `firstRow` into the text area, with the
  // selection and the caret.
  void PaintRows(TCanvas& c, const std::vector<TRow>& rows, int firstRow) const;
  bool m_autoSelect = true;
  bool m_border = true;  // the sunken frame (an edit inside another control has none)
  int m_scrollX = 0;     // pixels the text is scrolled to the left
  int m_topRow = 0;      // first row shown
  bool m_multiLine = false;  // line breaks in pasted text are kept

 private:
  std::string Shown(const TRow& row) const;
  int m_maxLength = 0;
  bool m_readOnly = false;
  char m_passwordChar = 0;
  int m_anchor = 0, m_caret = 0;
  int m_wantX = -1;  // the x Up and Down keep while moving between rows
  bool m_selecting = false;
};

class TEdit : public TCustomEdit {
  QK_CLASS(TEdit, TCustomEdit)
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
  static void Publish(TPublisher<TEdit>& p);
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
const TTypeInfo* ScrollStyleType();

// Several lines of text, kept in Lines; Enter starts a new line
// (WantReturns), Tab inserts a tab (WantTabs). WordWrap breaks rows at the
// width; ScrollBars adds bars that send WM_VSCROLL and WM_HSCROLL.
class TMemo : public TCustomEdit {
  QK_CLASS(TMemo, TCustomEdit)
  explicit TMemo(TComponent* AOwner);
  static void Publish(TPublisher<TMemo>& p);

  TStringList* Lines() const { return m_lines.get(); }
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v);
  bool WantReturns() const { return m_wantReturns; }
  void SetWantReturns(bool v) { m_wantReturns = v; }
  bool WantTabs() const { return m_wantTabs; }
  void SetWantTabs(bool v) { m_wantTabs = v; }
  TScrollStyle ScrollBars() const { return m_scrollBars; }
  void SetScrollBars(TScrollStyle v);
  // The first row shown, and the bars (Visible says whether they show).
  int TopRow() const { return m_topRow; }
  const TScrollBarPart& VertScrollBar() const { return m_vbar; }
  const TScrollBarPart& HorzScrollBar() const { return m_hbar; }
  void Paint() override;
  void Dispatch(TMessage& Message) override;

 protected:
  std::vector<TRow> Rows() const override;
  TRect TextArea() const override;
  void EnsureCaretVisible() override;
  void InsertText(const std::string& s) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMMouseWheel(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void Resize() override;

 private:
  void SyncFromLines();
  void UpdateScrollBars();
  int VisibleRows() const;
  std::unique_ptr<TStringList> m_lines;
  bool m_wordWrap = true;
  bool m_wantReturns = true;
  bool m_wantTabs = false;
  bool m_syncing = false;
  TScrollStyle m_scrollBars = ssNone;
  TScrollBarPart m_vbar{*this, sbVertical, WM_HSCROLL};
  TScrollBarPart m_hbar{*this, sbHorizontal, WM_HSCROLL};
};

class TCustomListBox;

// The items of a list box. Every change goes to the list box as its LB_*
// message, so a list box class that handles those messages sees each one.
// BeginUpdate/EndUpdate bracket a bulk change: a sorted list box then
// appends and sorts once at the end.
class TListBoxStrings {
 public:
  explicit TListBoxStrings(TCustomListBox& owner) : m_owner(owner) {}
  int Count() const;
  const std::string& operator[](int index) const;
  const std::string& Strings(int index) const { return (*this)[index]; }
  int Add(const std::string& s);
  void Insert(int index, const std::string& s);
  void Delete(int index);
  void Clear();
  int IndexOf(std::string_view s) const;
  std::string Text() const;
  void SetText(std::string_view text);
  void Assign(const TStringList& source);
  void BeginUpdate();
  void EndUpdate();

 private:
  TCustomListBox& m_owner;
};

// A list of lines with one selected (ItemIndex), or several (MultiSelect;
// ExtendedSelect adds Shift and Ctrl ranges), chosen by mouse or keys,
// scrolling by TopIndex with a vertical scroll bar when the lines do not
// fit, and a horizontal one up to the horizontal extent when CreateParams
// asks for WS_HSCROLL. The items themselves answer the list box
// messages: LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
// LB_SETCURSEL, LB_GETCURSEL, LB_GETCOUNT, LB_GETTEXT, LB_SETTOPINDEX,
// LB_SETTABSTOPS, LB_SETHORIZONTALEXTENT, LB_GETHORIZONTALEXTENT; the bars
// send WM_VSCROLL and WM_HSCROLL, which a derived class may watch.
class TCustomListBox : public TCustomControl {
  QK_CLASS(TCustomListBox, TCustomControl)
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TListBoxStrings& Items() { return m_itemsView; }
  // The stored lines (what a form file holds); changes made here directly
  // bypass the messages.
  TStringList* ItemsList() const { return m_items.get(); }
  // The selected line, or -1; with MultiSelect, the line with the focus.
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int v);
  int TopIndex() const { return m_topIndex; }
  void SetTopIndex(int v);
  int ItemHeight() const;
  void SetItemHeight(int v);
  bool Sorted() const { return m_sorted; }
  void SetSorted(bool v);
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool v);
  bool ExtendedSelect() const { return m_extendedSelect; }
  void SetExtendedSelect(bool v) { m_extendedSelect = v; }
  // Whether a line is selected (with one selection: whether it is ItemIndex).
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  int SelCount() const;
  // A bulk change: see TListBoxStrings.
  void BeginUpdate() { ++m_updateCount; }
  void EndUpdate();
  // Tab stops in pixels (from LB_SETTABSTOPS) and the horizontal extent.
  const std::vector<int>& TabStops() const { return m_tabStops; }
  int HorizontalExtent() const { return m_horzExtent; }
  // How far the lines are scrolled to the left, in pixels.
  int HorizontalPosition() const { return m_horzPos; }
  // The item at a client point, or -1.
  int ItemAtPos(TPoint Pos, bool Existing) const;
  TRect ItemRect(int Index) const;
  // The bars in the list box's border (their Visible says whether they show).
  const TScrollBarPart& VertScrollBar() const { return m_vbar; }
  const TScrollBarPart& HorzScrollBar() const { return m_hbar; }
  // The lines' area inside the border and the bars.
  TRect ItemsRect() const;

  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;

 protected:
  // The window styles of the list box; WS_HSCROLL adds the horizontal bar.
  virtual void CreateParams(TCreateParams& Params) const;
  // Draws one line's content in Rect (its left edge moved by the
  // horizontal scroll); the background and the colours for the selection
  // are set already, the brush is clear. The default draws the text at
  // the tab stops.
  virtual void DrawItem(TCanvas& c, int Index, TRect Rect, bool Selected);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void WMMouseWheel(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Resize() override;
  // Selection by the user: sets the index through LB_SETCURSEL's handling
  // and fires Click.
  void SelectByUser(int index);
  int VisibleItems() const;

 private:
  struct Layout;
  Layout Measure() const;
  void UpdateScrollBars();
  void EnsureVisible(int index);
  void Scroll(bool vertical, WPARAM request);
  // The user moved to `index` by mouse or key, with the shift state saying
  // how a multiple selection grows (`toggle`: Ctrl or a plain multiple list).
  void UserSelect(int index, bool range, bool toggle);
  void SortItems();
  int SortedPosition(const std::string& line) const;
  std::unique_ptr<TStringList> m_items;
  TListBoxStrings m_itemsView{*this};
  std::vector<char> m_selected;  // per line, with MultiSelect
  int m_itemIndex = -1;
  int m_anchor = -1;
  int m_topIndex = 0;
  int m_itemHeight = 0;
  bool m_sorted = false;
  bool m_multiSelect = false, m_extendedSelect = true;
  int m_updateCount = 0;
  bool m_sortPending = false;
  std::vector<int> m_tabStops;
  int m_horzExtent = 0;
  int m_horzPos = 0;
  bool m_selecting = false;  // the button went down on a line
  TScrollBarPart m_vbar{*this, sbVertical, WM_HSCROLL};
  TScrollBarPart m_hbar{*this, sbHorizontal, WM_HSCROLL};
};

class TListBox : public TCustomListBox {
  QK_CLASS(TListBox, TCustomListBox)
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
  static void Publish(TPublisher<TListBox>& p);
};

}  // namespace qk
