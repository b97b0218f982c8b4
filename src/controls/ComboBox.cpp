// TComboBox with its edit, its drop-down popup and its list.
#include "quorvelkit/controls/ComboBox.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/Style3D.h"
#include "quorvelkit/rtl/SysUtils.h"

namespace qk {

namespace detail {
namespace {
// Implements a combo box in three styles: an edit with a drop-down list, an edit above a fixed
// list, and a drop-down list without an edit. The combo's m_items, m_itemIndex and Text are the
// master data; the edit and the lists hold copies that Rebuild, SetItemIndex and SetDroppedDown
// refresh. Keys reach HandleKey from the edit or from the combo itself, and a line picked by the
// user goes through Choose. m_syncing marks updates made by the combo itself so that they do not
// echo between its parts. The two variables here record the one open drop-down, so that a click
// elsewhere can close it.
TControl* g_dropDownOwner = nullptr;
std::function<void()> g_dropDownClose;
}  // namespace

// Holds one entry for the whole program: a new registration replaces the old one without running
// its close function, and two null arguments clear it.
void SetDropDown(TControl* owner, std::function<void()> close) {
  g_dropDownOwner = owner;
  g_dropDownClose = std::move(close);
}

void CloseDropDownOutside(const TControl* hit) {
  if (!g_dropDownOwner || IsAncestor(g_dropDownOwner, hit)) return;
  // The function is moved out and the owner cleared before the call, because closing leads to
  // CloseUp, which calls SetDropDown again and would otherwise overwrite the function while it is
  // running.
  std::function<void()> close = std::move(g_dropDownClose);
  g_dropDownOwner = nullptr;
  if (close) close();
}
}  // namespace detail

const TTypeInfo* ComboBoxStyleType() {
  static const TTypeInfo* t = EnumType("TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList"});
  return t;
}

// The list of a combo box: it follows the pointer while the popup is
// open, and a release over a line chooses it.
class TComboList : public TListBox {
  QK_CLASS(TComboList, TListBox)
  TComboList(TComponent* AOwner, TComboBox& combo) : TListBox(AOwner), m_combo(combo) {}

 protected:
  void MouseMove(TShiftState Shift, int X, int Y) override {
    int i = ItemAtPos({X, Y}, true);
    // Moves the highlight only in the popup, and only over a real line, so the last one stays
    // marked when the pointer is over blank space.
    if (m_dropped && i >= 0) SetItemIndex(i);
    TListBox::MouseMove(Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    std::weak_ptr<void> alive = AliveToken();
    TListBox::MouseUp(Button, Shift, X, Y);
    // The inherited MouseUp may run a handler that frees the list, so the token is tested before
    // any member is used.
    if (alive.expired() || Button != mbLeft) return;
    int i = ItemAtPos({X, Y}, true);
    if (i < 0) return;
    // In the popup, CloseUp takes the highlighted line as the choice, and i serves only to show
    // that the release was over a line. The fixed list has nothing to close and hands i over
    // directly.
    if (m_dropped) m_combo.CloseUp(true);
    else m_combo.Choose(i);
  }
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override {
    TListBox::KeyDown(Key, Shift);
    // In the fixed list the inherited method has already moved the selection, so the line it
    // arrived at is chosen at once. The popup's list waits for CloseUp instead.
    if (!m_dropped && ItemIndex() >= 0) m_combo.Choose(ItemIndex());
  }

 public:
  // True for the list inside TComboPopup, false for the fixed list of a csSimple combo.
  bool m_dropped = false;

 private:
  // Must outlive this list. The combo owns its fixed list and deletes the popup in its own
  // destructor, which keeps the reference valid in both cases.
  TComboBox& m_combo;
};

// The popup window the drop-down list lives in.
class TComboPopup : public TCustomForm {
  QK_CLASS(TComboPopup, TCustomForm)
  TComboPopup(TComponent* AOwner, TComboBox& combo) : TCustomForm(AOwner) {
    m_popup = true;
    SetBorderStyle(bsNone);
    list = new TComboList(this, combo);
    list->m_dropped = true;
    list->SetParent(this);
    list->SetAlign(alClient);
    list->SetTabStop(false);
  }
  // Owned by the popup and freed with it. Its ItemIndex is only the highlight until CloseUp(true)
  // passes it on to the combo.
  TComboList* list;
};

// The edit of a csDropDown or csSimple combo: the combo's keys go to it first.
class TComboEdit : public TEdit {
  QK_CLASS(TComboEdit, TEdit)
  TComboEdit(TComponent* AOwner, TComboBox& combo) : TEdit(AOwner), m_combo(combo) { m_border = false; }

 protected:
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override {
    // A key the combo has used is set to 0 and does not reach TEdit. Keys it declines, such as
    // Home with the popup closed, keep their normal effect on the caret.
    if (m_combo.HandleKey(Key, Shift)) {
      Key = 0;
      return;
    }
    TEdit::KeyDown(Key, Shift);
  }
  void KeyPress(char& Key) override {
    if ((Key == '\r' || Key == 27) && m_combo.DroppedDown()) {
      Key = 0;
      return;
    }
    TEdit::KeyPress(Key);
  }
  void WMGetDlgCode(TMessage& m) override {
    TEdit::WMGetDlgCode(m);
    // While the list is open, Enter and Escape must come to this edit and not to the dialog's
    // default and cancel handling.
    if (m_combo.DroppedDown()) m.Result |= DLGC_WANTALLKEYS;
  }

 private:
  TComboBox& m_combo;
};

// --- TComboBox

TComboBox::TComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), m_items(std::make_unique<TStringList>()) {
  SetControlStyle({csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight});
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  m_items->SetDuplicates(TDuplicates::dupAccept);
  m_items->OnChange = [this] {
    // SortItems sets m_syncing while it reorders the lines, which keeps this handler from calling
    // it again. During loading the work is left to Loaded.
    if (m_syncing || ComponentState().Contains(csLoading)) return;
    if (m_sorted) SortItems();
    if (m_itemIndex >= m_items->Count()) m_itemIndex = -1;
    Rebuild();
  };
  Rebuild();
  SetBounds(0, 0, 145, EditHeight());
}

// The popup was created without an owner, so it has to be deleted here. The registered close
// function captures this, so an open drop-down is unregistered first, while DroppedDown can still
// look at m_popup.
TComboBox::~TComboBox() {
  m_items->OnChange = nullptr;
  if (DroppedDown()) detail::SetDropDown(nullptr, nullptr);
  delete m_popup;
}

void TComboBox::Publish(TPublisher<TComboBox>& p) {
  p.Enum("Style", &TComboBox::Style, &TComboBox::SetStyle, csDropDown, ComboBoxStyleType());
  publish::Color(p, clWindow);
  publish::Drag(p);
  p.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8);
  publish::Enabled(p);
  publish::Font(p);
  p.Integer("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1);
  p.Strings("Items", [](const TComboBox& c) { return c.Items(); });
  p.Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, 0);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  p.Bool("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false);
  publish::Tab(p, true);
  publish::Text(p);
  publish::Visible(p);
  p.Event("OnChange", &TComboBox::OnChange);
  publish::OnClick(p), publish::OnDblClick(p), publish::OnDragDrop(p), publish::OnDragOver(p);
  p.Event("OnDropDown", &TComboBox::OnDropDown);
  publish::OnEndDrag(p);
  publish::KeyEvents(p);
}

// Height of one text line plus 4 pixels above and below. A text height of 13 gives 21, and
// LayoutParts then leaves 17 for an edit inside the 2-pixel frame.
int TComboBox::EditHeight() const { return detail::MeasureCanvas(Font()).TextHeight("Wg") + 8; }

void TComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Only a simple combo has a height of its own; the others are one line.
  if (m_style != csSimple) AHeight = EditHeight();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  LayoutParts();
}

// The arrow button is as wide as a vertical scroll bar and sits inside the 2-pixel frame. At width
// 145 with a 16-pixel bar it spans 127 to 143; a csSimple combo has no button and gets an empty
// rectangle.
TRect TComboBox::ButtonRect() const {
  if (m_style == csSimple) return {};
  int bar = Platform().GetSystemMetrics(SM_CXVSCROLL);
  return {Width() - 2 - bar, 2, Width() - 2, Height() - 2};
}

void TComboBox::LayoutParts() {
  int h = EditHeight();
  if (m_edit) {
    // In a csSimple combo the edit takes the full width with its own border. Otherwise it lies
    // inside the frame that Paint draws and stops where the button begins.
    if (m_style == csSimple) m_edit->SetBounds(0, 0, Width(), h);
    else m_edit->SetBounds(2, 2, std::max(0, ButtonRect().Left - 2), h - 4);
  }
  if (m_simpleList) m_simpleList->SetBounds(0, h, Width(), std::max(0, Height() - h));
}

// Creates or frees the parts until they fit m_style, and can be called again at any time.
// Afterwards m_edit is null exactly for csDropDownList and m_simpleList is set exactly for
// csSimple; other methods test these pointers instead of the style.
void TComboBox::Rebuild() {
  bool wantEdit = m_style != csDropDownList;
  if (wantEdit && !m_edit) {
    m_edit = new TComboEdit(this, *this);
    m_edit->SetParent(this);
    m_edit->SetTabStop(false);
    m_edit->OnChange = [this](TObject*) {
      if (m_syncing) return;
      // Typed text is copied to the combo's Text. The flag keeps CMTextChanged from writing it
      // back into the edit, while the matching of lines and the Change call there still take
      // place.
      m_syncing = true;
      SetText(m_edit->Text());
      m_syncing = false;
    };
  } else if (!wantEdit && m_edit) {
    m_edit->Free();
    m_edit = nullptr;
  }
  if (m_edit) {
    m_edit->SetMaxLength(m_maxLength);
    m_edit->SetBorderless(m_style != csSimple);
  }
  bool wantList = m_style == csSimple;
  if (wantList && !m_simpleList) {
    m_simpleList = new TComboList(this, *this);
    m_simpleList->SetParent(this);
    m_simpleList->SetTabStop(false);
  } else if (!wantList && m_simpleList) {
    m_simpleList->Free();
    m_simpleList = nullptr;
  }
  if (m_simpleList) {
    // The fixed list has its own copy of the lines, so it is refilled on each Rebuild, and the
    // index is set once the lines are there.
    m_simpleList->Items().Assign(*m_items);
    m_simpleList->SetItemIndex(m_itemIndex);
  }
  LayoutParts();
  Invalidate();
}

void TComboBox::SetStyle(TComboBoxStyle v) {
  if (v == m_style) return;
  // Has to come before the style changes: SetDroppedDown ignores a csSimple combo and could not
  // close a popup left open.
  CloseUp(false);
  m_style = v;
  Rebuild();
  if (v != csSimple) SetBounds(Left(), Top(), Width(), EditHeight());
  if (m_edit) {
    // A newly made edit starts without the combo's text. The flag stops this copy from coming back
    // through the edit's OnChange.
    m_syncing = true;
    m_edit->SetText(Text());
    m_syncing = false;
  }
}

int TComboBox::MaxLength() const { return m_maxLength; }

void TComboBox::SetMaxLength(int v) {
  m_maxLength = std::max(0, v);
  if (m_edit) m_edit->SetMaxLength(m_maxLength);
}

void TComboBox::SortItems() {
  m_syncing = true;
  // Remembers the chosen line by its text, since sorting moves it. With lines "b", "a" and index
  // 0, the sorted list is "a", "b" and the index becomes 1.
  std::string current = m_itemIndex >= 0 && m_itemIndex < m_items->Count() ? (*m_items)[m_itemIndex] : "";
  bool had = m_itemIndex >= 0;
  m_items->Sort();
  if (had) m_itemIndex = m_items->IndexOf(current);
  m_syncing = false;
}

void TComboBox::SetSorted(bool v) {
  if (v == m_sorted) return;
  m_sorted = v;
  // During loading only the flag is kept, and Loaded sorts once all lines are in. Turning sorting
  // off leaves the lines in their present order.
  if (v && !ComponentState().Contains(csLoading)) {
    SortItems();
    Rebuild();
  }
}

void TComboBox::Loaded() {
  TCustomControl::Loaded();
  if (m_sorted) SortItems();
  if (m_itemIndex >= m_items->Count()) m_itemIndex = -1;
  // A stored ItemIndex shows its line; otherwise the stored Text stays.
  std::string text = m_itemIndex >= 0 ? (*m_items)[m_itemIndex] : Text();
  Rebuild();
  m_syncing = true;
  SetText(text);
  if (m_edit) m_edit->SetText(text);
  m_syncing = false;
  // Runs the bounds through SetBounds once more so that the one-line height is computed with the
  // loaded font and style.
  SetBounds(Left(), Top(), Width(), Height());
}

void TComboBox::SetItemIndex(int v) {
  if (ComponentState().Contains(csLoading)) {
    m_itemIndex = v;
    return;
  }
  // An index out of range means no choice, not the nearest line: with three items, 3 becomes -1
  // and the text is cleared.
  if (v < -1 || v >= m_items->Count()) v = -1;
  if (v == m_itemIndex) return;
  m_itemIndex = v;
  std::string text = v >= 0 ? (*m_items)[v] : std::string();
  // m_itemIndex is already set at this point, so CMTextChanged finds the index and the text in
  // agreement. The flag only suppresses the copy to the edit, which is done here so that the text
  // can also be selected; Change is still called.
  m_syncing = true;
  SetText(text);
  if (m_edit) {
    m_edit->SetText(text);
    m_edit->SelectAll();
  }
  if (m_simpleList) m_simpleList->SetItemIndex(v);
  m_syncing = false;
  Invalidate();
}

// Runs for changes of Text by typing as well as from code. It updates the edit unless the change
// is marked with m_syncing, matches the text to a line, and calls Change last, because that
// handler may free the combo.
void TComboBox::CMTextChanged(TMessage& m) {
  TCustomControl::CMTextChanged(m);
  if (!m_syncing && m_edit) {
    m_syncing = true;
    m_edit->SetText(Text());
    m_syncing = false;
  }
  // Typed text selects the line it matches exactly, if any.
  if (m_edit && !ComponentState().Contains(csLoading)) {
    int found = m_items->IndexOf(Text());
    if (found != m_itemIndex && (found >= 0 || m_itemIndex >= 0) &&
        (m_itemIndex < 0 || (*m_items)[m_itemIndex] != Text())) {
      m_itemIndex = found;
      if (m_simpleList) m_simpleList->SetItemIndex(found);
    }
  }
  Invalidate();
  if (!ComponentState().Contains(csLoading)) Change();
}

void TComboBox::Change() {
  // Calls a local copy, so a handler may replace OnChange or free the combo without destroying the
  // function that is running.
  TNotifyEvent h = OnChange;
  if (h) h(this);
}

void TComboBox::DropDown() {
  TNotifyEvent h = OnDropDown;
  if (h) h(this);
}

// The user chose a line: it becomes the text, OnChange and OnClick fire.
void TComboBox::Choose(int index) {
  if (index < 0 || index >= m_items->Count()) return;
  std::weak_ptr<void> alive = AliveToken();
  // Choosing the present line again leaves the text alone and only fires Click. A new line goes
  // through SetItemIndex, whose Change handler may free the combo, hence the test before Click.
  if (index != m_itemIndex) {
    SetItemIndex(index);
    if (alive.expired()) return;
  }
  Click();
}

TListBox* TComboBox::ListControl() const {
  if (m_simpleList) return m_simpleList;
  return m_popup && m_popup->Visible() ? m_popup->list : nullptr;
}

// A closed popup is hidden and kept for the next time, so its existence alone does not mean that
// the list is open.
bool TComboBox::DroppedDown() const { return m_popup && m_popup->Visible(); }

void TComboBox::SetDroppedDown(bool v) {
  if (m_style == csSimple || v == DroppedDown()) return;
  if (!v) {
    CloseUp(false);
    return;
  }
  std::weak_ptr<void> alive = AliveToken();
  // The handler runs before the lines are copied, so it can fill or change Items just in time for
  // this opening. It may also free the combo.
  DropDown();
  if (alive.expired()) return;
  if (!m_popup) m_popup = new TComboPopup(nullptr, *this);
  TListBox* list = m_popup->list;
  list->Font()->Assign(Font());
  list->Items().Assign(*m_items);
  // An empty list still shows one blank row, and a long one is cut to m_dropDownCount: 30 lines
  // with a limit of 8 and 13-pixel rows give a height of 108. std::clamp requires that limit to be
  // at least 1.
  int rows = std::clamp(m_items->Count(), 1, m_dropDownCount);
  TPoint at = ClientToScreen({0, Height()});
  m_popup->SetBounds(at.X, at.Y, Width(), rows * list->ItemHeight() + 4);
  list->SetItemIndex(m_itemIndex);
  m_popup->Show();
  detail::SetDropDown(this, [this] { CloseUp(false); });
  Invalidate();
}

void TComboBox::CloseUp(bool choose) {
  if (!DroppedDown()) return;
  // The highlighted line is read first, and Choose comes only after the popup is hidden and
  // unregistered, because its handlers may free the combo. With nothing highlighted chosen is -1,
  // which Choose ignores.
  int chosen = m_popup->list->ItemIndex();
  m_popup->Hide();
  detail::SetDropDown(nullptr, nullptr);
  Invalidate();
  if (choose) Choose(chosen);
}

// Returns true when the key was used, and both callers then set it to 0. Alt+Down and F4 open or
// close the list; what the other keys do depends on whether it is open.
bool TComboBox::HandleKey(std::uint16_t key, TShiftState shift) {
  bool dropped = DroppedDown();
  if ((key == VK_DOWN && shift.Contains(ssAlt)) || key == VK_F1 + 3) {
    SetDroppedDown(!dropped);
    return true;
  }
  if (dropped) {
    // With the list open, the arrow keys, Home and End only move the highlight. The combo's text
    // and index stay as they are until Enter closes the list with a choice, and Escape leaves them
    // unchanged.
    TListBox* list = m_popup->list;
    int n = list->Items().Count();
    switch (key) {
      case VK_ESCAPE: CloseUp(false); return true;
      case VK_RETURN: CloseUp(true); return true;
      case VK_UP: list->SetItemIndex(std::max(0, list->ItemIndex() - 1)); return true;
      case VK_DOWN: list->SetItemIndex(std::min(n - 1, list->ItemIndex() + 1)); return true;
      case VK_HOME: list->SetItemIndex(0); return true;
      case VK_END: list->SetItemIndex(n - 1); return true;
      default: return false;
    }
  }
  int n = m_items->Count();
  if (n == 0) return false;
  switch (key) {
    case VK_UP: Choose(std::max(0, m_itemIndex - 1)); return true;
    case VK_DOWN: Choose(std::min(n - 1, m_itemIndex + 1)); return true;
    case VK_HOME:
    case VK_END:
      // Where there is an edit, Home and End are left to it for moving the caret.
      if (m_style != csDropDownList) return false;
      Choose(key == VK_HOME ? 0 : n - 1);
      return true;
    default: return false;
  }
}

void TComboBox::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyDown(Key, Shift);
  // An OnKeyDown handler can set Key to 0 to keep the combo from acting on it.
  if (alive.expired() || Key == 0) return;
  if (HandleKey(Key, Shift)) Key = 0;
}

void TComboBox::KeyPress(char& Key) {
  std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyPress(Key);
  if (alive.expired() || m_style != csDropDownList) return;
  // A character chooses the next line that starts with it.
  if (static_cast<unsigned char>(Key) <= ' ') return;
  int n = m_items->Count();
  char want = static_cast<char>(std::tolower(static_cast<unsigned char>(Key)));
  for (int step = 1; step <= n; ++step) {
    // Starts after the chosen line and wraps round, so repeating a letter walks through its
    // matches. With four lines and index 1 the order is 2, 3, 0, 1, the present line being tried
    // last.
    int i = (std::max(0, m_itemIndex) + step) % n;
    const std::string& s = (*m_items)[i];
    if (!s.empty() && std::tolower(static_cast<unsigned char>(s[0])) == want) {
      Choose(i);
      return;
    }
  }
}

void TComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  if (CanFocus() && !Focused() && !(m_edit && m_edit->Focused())) {
    if (m_edit) m_edit->SetFocus();
    else SetFocus();
  }
  if (alive.expired()) return;
  // Without an edit the whole field opens and closes the list; with one, only the arrow button
  // does, so that clicks in the text can place the caret.
  if (Button == mbLeft && m_style != csSimple &&
      (m_style == csDropDownList || ButtonRect().Contains({X, Y}))) {
    SetDroppedDown(!DroppedDown());
    if (alive.expired()) return;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TComboBox::CMEnter(TMessage& m) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::CMEnter(m);
  if (alive.expired()) return;  // OnEnter freed the combo box
  // The focus of an editing combo belongs in its edit.
  if (m_edit && m_edit->CanFocus()) m_edit->SetFocus();
  Invalidate();
}

void TComboBox::CMExit(TMessage& m) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::CMExit(m);
  if (alive.expired()) return;  // OnExit freed the combo box
  // Leaving the combo closes the list without taking over the highlighted line.
  CloseUp(false);
  Invalidate();
}

void TComboBox::CMEnabledChanged(TMessage& m) {
  TCustomControl::CMEnabledChanged(m);
  // The parts are separate controls and do not take on the combo's enabled state by themselves
  // here.
  if (m_edit) m_edit->SetEnabled(Enabled());
  if (m_simpleList) m_simpleList->SetEnabled(Enabled());
}

void TComboBox::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  if (m_style == csSimple) return;  // the edit and the list cover it
  TRect r = ClientRect();
  DrawSunkenFrame(*c, r);
  c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
  c->FillRect(r);
  TRect button = ButtonRect();
  DrawScrollArrow(*c, button, sbVertical, false, DroppedDown(), Enabled());
  if (m_style != csDropDownList) return;
  // The chosen line, highlighted while the combo has the focus.
  TRect text{r.Left + 1, r.Top + 1, button.Left - 1, r.Bottom - 1};
  // While the list is open, the highlight is shown there and not in the field.
  bool focused = Focused() && !DroppedDown();
  c->Font()->Assign(Font());
  if (focused) {
    c->Brush()->SetColor(clHighlight);
    c->FillRect(text);
    c->Font()->SetColor(clHighlightText);
  }
  // Comes after the highlight colour so that gray wins for a disabled combo.
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  // The clear brush lets the text be drawn over the fill without a background of its own, and it
  // is set back to solid before the focus rectangle. DT_NOPREFIX shows an ampersand in a line as
  // it stands.
  c->Brush()->SetStyle(bsClear);
  TRect t{text.Left + 2, text.Top, text.Right, text.Bottom};
  c->DrawText(Text(), t, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
  c->Brush()->SetStyle(bsSolid);
  if (focused) c->DrawFocusRect(text);
}

}  // namespace qk
