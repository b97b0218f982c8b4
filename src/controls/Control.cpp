// TControl: geometry, state, the handle registry, message dispatch and the
// mouse handlers shared by every control.
#include "quorvelkit/controls/Controls.h"

#include <algorithm>
#include <vector>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/Menus.h"

namespace qk {

// --- handles and key state

namespace {

// The live controls by handle: an open-addressed table (linear probing),
// as every control enters it when made and leaves it when destroyed, and a
// node-based map would cost an allocation for each. Handles are handed out
// in sequence and never 0, so the handle itself spreads them over the
// slots and 0 marks a free one.
class THandleTable {
 public:
  // The empty check must precede Mask(), which wraps to a huge value on a table with no slots.
  // Probing stops at the handle or at the first free slot. As the table is at most half full there
  // is always a free slot, so a search for an unknown handle ends.
  TControl* Find(HWND h) const {
    if (h == 0 || m_slots.empty()) return nullptr;
    for (std::size_t i = h & Mask();; i = (i + 1) & Mask()) {
      if (m_slots[i].handle == h) return m_slots[i].control;
      if (m_slots[i].handle == 0) return nullptr;
    }
  }

  // Growing before the probe keeps the table at most half full: with 64 slots and 32 entries, (32
  // + 1) * 2 = 66 exceeds 64 and the table doubles first. The same test makes the first slots for
  // an empty table. A handle already present gets its control replaced and is not counted twice.
  void Insert(HWND h, TControl* c) {
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    std::size_t i = h & Mask();
    while (m_slots[i].handle != 0 && m_slots[i].handle != h) i = (i + 1) & Mask();
    if (m_slots[i].handle == 0) ++m_count;
    m_slots[i] = {h, c};
  }

  void Erase(HWND h) {
    if (h == 0 || m_slots.empty()) return;
    std::size_t i = h & Mask();
    while (m_slots[i].handle != h) {
      if (m_slots[i].handle == 0) return;
      i = (i + 1) & Mask();
    }
    // Backward shift: entries after the gap that would no longer be found
    // past it move into it, so that no tombstones are needed.
    for (std::size_t j = (i + 1) & Mask(); m_slots[j].handle != 0; j = (j + 1) & Mask()) {
      const std::size_t home = m_slots[j].handle & Mask();
      // An entry is reachable when its home slot lies after the gap i and no later than its own
      // slot j, both taken around the ring. With 64 slots, 0x101 and 0x141 both have home 1 and
      // sit in slots 1 and 2. Erasing 0x101 leaves the gap at 1; home 1 is not past it, so 0x141
      // moves to slot 1 and the gap becomes 2. The second form serves runs that wrap past the last
      // slot, where j is below i.
      const bool reachable = i <= j ? (home > i && home <= j) : (home > i || home <= j);
      if (!reachable) {
        m_slots[i] = m_slots[j];
        i = j;
      }
    }
    // The gap may still hold a copy of the entry that was moved out of it, so it is freed only
    // once the shifting has ended.
    m_slots[i] = {};
    --m_count;
  }

 private:
  struct TSlot {
    HWND handle = 0;
    TControl* control = nullptr;
  };

  // Equals a remainder only because the size is a power of two: 0x101 & 63 is 1, as 257 % 64 is.
  std::size_t Mask() const { return m_slots.size() - 1; }

  void Grow() {
    std::vector<TSlot> old = std::move(m_slots);
    // Starting at 64 and doubling keeps the size a power of two, which Mask() needs. The old
    // entries fill at most a quarter of the new slots, so the Insert calls below cannot start
    // another Grow. They also count the entries again, hence the reset of m_count.
    m_slots.assign(std::max<std::size_t>(64, old.size() * 2), TSlot{});
    m_count = 0;
    for (const TSlot& s : old) {
      if (s.handle != 0) Insert(s.handle, s.control);
    }
  }

  std::vector<TSlot> m_slots;  // a power of two in size, at most half full
  std::size_t m_count = 0;
};

// Built on first use, so a control made while other globals are still being initialised finds the
// table ready.
THandleTable& Registry() {
  static THandleTable registry;
  return registry;
}
// One entry for each key code from 0 to 255; a negative value means the key is down.
short g_keyState[256];

}  // namespace

// The constructor increments before it takes the value, so the first control gets 0x101.
std::atomic<HWND> detail::g_nextHandle{0x100};

TControl* FindControl(HWND Handle) {
  return Registry().Find(Handle);
}

// A pressed key is stored as -128 because callers test for `GetKeyState(vk) < 0`. Codes outside
// the table are ignored here and read as released in GetKeyState.
void detail::SetKeyDown(int vk, bool down) {
  if (vk >= 0 && vk < 256) g_keyState[vk] = down ? static_cast<short>(-128) : 0;
}

short GetKeyState(int vk) { return vk >= 0 && vk < 256 ? g_keyState[vk] : 0; }

// Shift, Ctrl and the buttons come from the flags carried by the mouse message. Alt has no flag
// there, so it is read from the key table and reflects the moment of handling.
TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyboardShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

const TTypeInfo* AlignType() {
  static const TTypeInfo* t =
      EnumType("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
  return t;
}

const TTypeInfo* DragModeType() {
  static const TTypeInfo* t = EnumType("TDragMode", {"dmManual", "dmAutomatic"});
  return t;
}

// --- construction

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), m_handle(++detail::g_nextHandle) {
  Registry().Insert(m_handle, this);
  // Perform sends its messages through WindowProc, so code that replaces this function sees them
  // before WndProc does. A replacement that wants the normal behaviour has to call the function it
  // displaced.
  WindowProc = [this](TMessage& m) { WndProc(m); };
}

// Const, as the font is made on demand while a control is only being read. The hook is attached
// after construction, so making the font sends no notice; later changes reach FontChanged, which
// also ends the following of the parent's font.
TFont* TControl::MakeFont() const {
  m_font = std::make_unique<TFont>();
  m_font->OnChange = [self = const_cast<TControl*>(this)](TObject*) { self->FontChanged(); };
  return m_font.get();
}

TControl::~TControl() {
  // The order matters. The token expires first, so code that checks it during the steps below
  // already sees the control as gone. The form is found through m_parent, so it must be told
  // before RemoveControl detaches the control. The handle goes last, so FindControl still resolves
  // it until then.
  ExpireAliveToken();
  detail::ControlGone(this);
  if (TCustomForm* form = GetParentForm(); form && form != this) form->ControlDestroyed(this);
  if (m_parent) m_parent->RemoveControl(this);
  Registry().Erase(m_handle);
}

void TControl::Publish(TPublisher<TControl>& p) {
  p.Integer("Left", &TControl::Left, &TControl::SetLeft, 0);
  p.Integer("Top", &TControl::Top, &TControl::SetTop, 0);
  p.Integer("Width", &TControl::Width, &TControl::SetWidth, 0).NoDefault();
  p.Integer("Height", &TControl::Height, &TControl::SetHeight, 0).NoDefault();
  p.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault, SubrangeType("TCursor", -32768, 32767));
  p.String("Hint", &TControl::Hint, &TControl::SetHint);
}

// --- tree and geometry

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == m_parent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // The old parent is left before the new one is entered; a null parent just detaches. The three
  // notices follow the insertion because their handlers read m_parent, and each takes the parent's
  // value only while the matching m_parent... flag is set.
  if (m_parent) m_parent->RemoveControl(this);
  if (AParent) {
    AParent->InsertControl(this);
    Perform(CM_PARENTCOLORCHANGED);
    Perform(CM_PARENTFONTCHANGED);
    Perform(CM_PARENTSHOWHINTCHANGED);
  }
}

TComponent* TControl::GetParentComponent() const { return m_parent; }

void TControl::SetParentComponent(TComponent* Value) {
  // A value that is no windowed control, or is null, leaves the present parent in place.
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

TCustomForm* TControl::GetParentForm() const {
  // Only the topmost ancestor is asked, so for a control inside a form that itself has a parent,
  // the answer comes from the outer root.
  const TControl* c = this;
  while (c->m_parent) c = c->m_parent;
  return const_cast<TControl*>(c)->AsForm();
}

gdi::Dc* TControl::PaintDc() const {
  TCustomForm* form = GetParentForm();
  return form ? detail::FormPaintDc(*form, *this) : nullptr;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Negative sizes become 0, before the comparison, so setting -5 on a control of width 0 counts
  // as no change.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (ALeft == m_left && ATop == m_top && AWidth == m_width && AHeight == m_height) return;
  bool sized = AWidth != m_width || AHeight != m_height;
  // The old area must be invalidated while the fields still describe it, and erased, as the
  // control may no longer cover it. The new area follows after the change, and an opaque control
  // needs no erasing there.
  detail::InvalidateControlArea(*this, true);
  m_left = ALeft, m_top = ATop, m_width = AWidth, m_height = AHeight;
  // The parent's child grid is built from the children's bounds, so it is stale from here on.
  if (m_parent) m_parent->ChildrenChanged();
  detail::InvalidateControlArea(*this, !m_style.Contains(csOpaque));
  if (sized) {
    Resize();
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(m_width, m_height));
  }
  RequestAlign();
}

void TControl::SetClientSize(int w, int h) {
  // Keeps the difference between outer and client size: with width 200 and client width 196,
  // asking for 100 gives 200 - 196 + 100 = 104.
  TRect c = ClientRect();
  SetBounds(m_left, m_top, SatAdd(SatSub(m_width, c.Width()), w),
            SatAdd(SatSub(m_height, c.Height()), h));
}

TPoint TControl::ClientOrigin() const {
  // The position of a control without a parent is taken as a screen position, and each level below
  // adds its own. A form at 100 with a panel at 10 and a button at 5 puts the button at 115.
  if (!m_parent) return {m_left, m_top};
  TPoint p = m_parent->ClientOrigin();
  return {SatAdd(p.X, m_left), SatAdd(p.Y, m_top)};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return {SatAdd(p.X, o.X), SatAdd(p.Y, o.Y)};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return {SatSub(p.X, o.X), SatSub(p.Y, o.Y)};
}

void TControl::SetAlign(TAlign v) {
  if (v == m_align) return;
  TAlign old = m_align;
  m_align = v;
  if (old != alNone || v != alNone) RequestAlign();
}

void TControl::RequestAlign() {
  // While the parent is aligning, its calls to SetBounds on the children end up here too;
  // m_aligning keeps them from starting a nested Realign.
  if (m_parent && m_align != alNone && !m_parent->m_aligning) m_parent->Realign();
}

void TControl::BringToFront() {
  if (!m_parent) return;
  auto& list = m_parent->m_controls;
  // The list runs from back to front, so the end is the top. The child grid stores positions in
  // this list, which is why a mere reordering also needs ChildrenChanged.
  std::erase(list, this);
  list.push_back(this);
  m_parent->ChildrenChanged();
  detail::InvalidateControlArea(*this, !m_style.Contains(csOpaque));
}

void TControl::SendToBack() {
  if (!m_parent) return;
  auto& list = m_parent->m_controls;
  std::erase(list, this);
  list.insert(list.begin(), this);
  m_parent->ChildrenChanged();
  detail::InvalidateControlArea(*this, true);
}

// --- state

void TControl::SetVisible(bool v) {
  if (v == m_visible) return;
  m_visible = v;
  Perform(CM_VISIBLECHANGED, v ? 1 : 0);
  RequestAlign();
}

bool TControl::Showing() const {
  // One hidden ancestor is enough to hide the control, whatever its own flag says.
  for (const TControl* c = this; c; c = c->m_parent) {
    if (!c->m_visible) return false;
  }
  return true;
}

void TControl::SetEnabled(bool v) {
  if (v == m_enabled) return;
  m_enabled = v;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor v) {
  // Setting a colour explicitly ends the following of the parent's colour, even when the value is
  // the same and no repaint is needed.
  if (v == m_color) {
    m_parentColor = false;
    return;
  }
  m_color = v;
  m_parentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
  if (v == m_parentColor) return;
  m_parentColor = v;
  if (v && m_parent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool v) {
  if (v == m_parentFont) return;
  m_parentFont = v;
  if (v && m_parent) Perform(CM_PARENTFONTCHANGED);
}

// Any change of the font counts as the control's own choice. When the change came from the parent,
// CMParentFontChanged sets the flag again afterwards, so handlers of CM_FONTCHANGED see it false
// in both cases.
void TControl::FontChanged() {
  m_parentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetShowHint(bool v) {
  // Cleared before the comparison, so setting the present value still detaches the control from
  // its parent's setting.
  m_parentShowHint = false;
  if (v == m_showHint) return;
  m_showHint = v;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool v) {
  if (v == m_parentShowHint) return;
  m_parentShowHint = v;
  if (v && m_parent) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor v) {
  if (v == m_cursor) return;
  m_cursor = v;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* v) {
  m_popupMenu = v;
  // Asks the menu to report its destruction; Notification then clears m_popupMenu, so
  // WMContextMenu never follows a pointer to a freed menu.
  if (v) v->FreeNotification(this);
}

void TControl::SetText(const std::string& v) {
  if (v == m_text) return;
  // Stored before the notice, as handlers read the new text: TCustomEdit, for one, clamps its
  // selection to it.
  m_text = v;
  Perform(CM_TEXTCHANGED);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == m_popupMenu) m_popupMenu = nullptr;
}

void TControl::Loaded() { TComponent::Loaded(); }

bool TControl::Dragging() const { return detail::DragSource() == this; }
void TControl::BeginDrag(bool Immediate) { detail::BeginDrag(*this, Immediate); }
void TControl::EndDrag(bool Drop) { detail::EndDrag(*this, Drop); }

// --- messages

LRESULT TControl::Perform(std::uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  // The message is handled before Perform returns. The result is 0 unless a handler sets it.
  TMessage m{Msg, WParam, LParam, 0};
  if (WindowProc) {
    WindowProc(m);
  } else {
    WndProc(m);
  }
  return m.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

// A derived class changes a reaction by overriding the handler and calling the inherited one, as
// TCustomEdit::CMTextChanged does. A new message needs a case here, or it falls through to
// DefaultHandler.
void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_MOUSEENTER: CMMouseEnter(m); break;
    case CM_MOUSELEAVE: CMMouseLeave(m); break;
    case CM_HITTEST: CMHitTest(m); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); break;
    case CM_COLORCHANGED: CMColorChanged(m); break;
    case CM_FONTCHANGED: CMFontChanged(m); break;
    case CM_TEXTCHANGED: CMTextChanged(m); break;
    case CM_SYSCOLORCHANGE: CMSysColorChange(m); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(m); break;
    case CM_DIALOGKEY: CMDialogKey(m); break;
    case CM_DIALOGCHAR: CMDialogChar(m); break;
    case CM_FOCUSCHANGED: CMFocusChanged(m); break;
    case CM_HINTSHOW: CMHintShow(m); break;
    case WM_MOUSEMOVE: WMMouseMove(m); break;
    case WM_LBUTTONDOWN: WMLButtonDown(m); break;
    case WM_LBUTTONUP: WMLButtonUp(m); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(m); break;
    case WM_RBUTTONDOWN: WMRButtonDown(m); break;
    case WM_RBUTTONUP: WMRButtonUp(m); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(m); break;
    case WM_MBUTTONDOWN: WMMButtonDown(m); break;
    case WM_MBUTTONUP: WMMButtonUp(m); break;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(m); break;
    case WM_MOUSEWHEEL: WMMouseWheel(m); break;
    case WM_SIZE: WMSize(m); break;
    case WM_CONTEXTMENU: WMContextMenu(m); break;
    default: DefaultHandler(m); break;
  }
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage&) {
  // Invalidate() would return at once for a control just hidden, yet its old area must be
  // repainted, so the area is invalidated directly.
  detail::InvalidateControlArea(*this, true);
  if (!m_visible) {
    // A hidden control is reported to the form by the same call the destructor makes, although it
    // lives on.
    if (TCustomForm* form = GetParentForm(); form && form != this) form->ControlDestroyed(this);
  }
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage&) {
  if (m_parentColor && m_parent) {
    SetColor(m_parent->Color());
    // SetColor has just cleared the flag; without this line the control would follow its parent
    // only once.
    m_parentColor = true;
  }
}

bool detail::SameFont(const TFont& a, const TFont& b) {
  return a.GetLogFont() == b.GetLogFont() && a.Color() == b.Color() &&
         a.Charset() == b.Charset() && a.Pitch() == b.Pitch();
}

namespace {

// Whether a font (null: one not made yet) has the default description, so
// that copying it onto a default font would change nothing.
bool IsDefaultFont(const TFont* f) {
  static const TFont def;
  return !f || detail::SameFont(*f, def);
}

}  // namespace

void TControl::CMParentFontChanged(TMessage&) {
  if (m_parentFont && m_parent) {
    // The parent's m_font is read directly, so the test itself makes no font. A control that
    // already has a font takes the copying branch even when the parent's is the default.
    if (!m_font && IsDefaultFont(m_parent->m_font.get())) {
      // Both fonts are the default: no font need be made to copy it, but
      // the change notice goes out as the copy would send it (a label
      // sizes itself to its text on it).
      FontChanged();
    } else {
      Font()->Assign(m_parent->Font());
    }
    // Both branches lead to FontChanged, which clears the flag, so it is restored here.
    m_parentFont = true;
  }
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (m_parentShowHint && m_parent) {
    SetShowHint(m_parent->ShowHint());
    m_parentShowHint = true;
  }
}

// --- painting

void TControl::Invalidate() {
  if (!m_visible) return;
  detail::InvalidateControlArea(*this, !m_style.Contains(csOpaque));
}

void TControl::Update() {
  if (TCustomForm* form = GetParentForm()) form->PaintPending();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// --- mouse

void TControl::SetMouseCapture(bool v) {
  TCustomForm* form = GetParentForm();
  if (!form) return;
  if (v) {
    form->SetCaptureControl(this);
  } else if (form->CaptureControl() == this) {
    // Released only when this control holds the capture, so that one control cannot end another's.
    form->SetCaptureControl(nullptr);
  }
}

bool TControl::MouseCapture() const {
  TCustomForm* form = GetParentForm();
  return form && form->CaptureControl() == this;
}

void TControl::Click() {
  FireEvent(this, OnClick, this);
}

void TControl::DblClick() {
  FireEvent(this, OnDblClick, this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FireEvent(this, OnMouseDown, this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  FireEvent(this, OnMouseMove, this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FireEvent(this, OnMouseUp, this, Button, Shift, X, Y);
}

// `extra` carries what the message flags do not, such as ssDouble for a double click.
void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra) {
  TPoint p = PointFromLParam(m.LParam);
  MouseDown(button, KeysToShiftState(m.WParam) + extra, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
  TPoint p = PointFromLParam(m.LParam);
  MouseUp(button, KeysToShiftState(m.WParam), p.X, p.Y);
}

void TControl::WMMouseMove(TMessage& m) {
  TPoint p = PointFromLParam(m.LParam);
  MouseMove(KeysToShiftState(m.WParam), p.X, p.Y);
}

void TControl::WMLButtonDown(TMessage& m) {
  // With the capture, the release arrives here even when the pointer has left the control. The
  // event handler runs last because it may free the control, and nothing touches the control after
  // it.
  if (m_style.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (m_style.Contains(csClickEvents)) m_state.Include(csClicked);
  if (m_dragMode == dmAutomatic) BeginDrag(false);
  DoMouseDown(m, mbLeft, {});
}

void TControl::WMLButtonUp(TMessage& m) {
  std::weak_ptr<void> alive = AliveToken();
  if (m_style.Contains(csCaptureMouse)) SetMouseCapture(false);
  // A click needs both the press and the release on this control: pressed inside and released
  // outside gives MouseUp without Click. The flag is cleared before Click, so a message handled
  // within OnClick cannot click again. Click comes before MouseUp and may free the control, hence
  // the token.
  if (m_state.Contains(csClicked)) {
    m_state.Exclude(csClicked);
    if (ClientRect().Contains(PointFromLParam(m.LParam))) Click();
    if (alive.expired()) return;
  }
  DoMouseUp(m, mbLeft);
}

// csClicked is not set here, so the release that ends a double click fires MouseUp but no further
// Click.
void TControl::WMLButtonDblClk(TMessage& m) {
  std::weak_ptr<void> alive = AliveToken();
  if (m_style.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (m_style.Contains(csClickEvents)) DblClick();
  if (alive.expired()) return;
  DoMouseDown(m, mbLeft, {ssDouble});
}

void TControl::WMRButtonDown(TMessage& m) { DoMouseDown(m, mbRight, {}); }

void TControl::WMRButtonUp(TMessage& m) {
  std::weak_ptr<void> alive = AliveToken();
  DoMouseUp(m, mbRight);
  if (alive.expired()) return;
  TPoint p = ClientToScreen(PointFromLParam(m.LParam));
  // Sent after OnMouseUp, and only if the control survived it. The point is in screen coordinates,
  // which WMContextMenu passes on to Popup as they are.
  Perform(WM_CONTEXTMENU, m_handle, MakeLParam(p.X, p.Y));
}

void TControl::WMRButtonDblClk(TMessage& m) { DoMouseDown(m, mbRight, {ssDouble}); }
void TControl::WMMButtonDown(TMessage& m) { DoMouseDown(m, mbMiddle, {}); }
void TControl::WMMButtonUp(TMessage& m) { DoMouseUp(m, mbMiddle); }
void TControl::WMMButtonDblClk(TMessage& m) { DoMouseDown(m, mbMiddle, {ssDouble}); }

void TControl::WMContextMenu(TMessage& m) {
  // The nearest popup menu up the parent chain pops up at the point.
  for (TControl* c = this; c; c = c->m_parent) {
    // A menu with AutoPopup off does not end the search; the next ancestor is tried. The popup
    // component is the control that was clicked, not the one that has the menu.
    if (c->m_popupMenu && c->m_popupMenu->AutoPopup()) {
      TPoint p = PointFromLParam(m.LParam);
      c->m_popupMenu->SetPopupComponent(this);
      c->m_popupMenu->Popup(p.X, p.Y);
      m.Result = 1;
      return;
    }
  }
}

}  // namespace qk
