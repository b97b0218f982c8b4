// TWinControl: children and z-order, hit testing, focus and tab order, key
// messages and dialog keys, alignment, background erase, window hooks.
#include "quorvelkit/controls/WinControl.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Application.h"

namespace qk {

namespace detail {

// Keeps a windowed control's children in two lists: m_controls, in z-order with the topmost last,
// and m_tabList, in tab order. InsertControl and RemoveControl change both and call
// ChildrenChanged, which makes the lazily built grid behind ChildrenMeeting stale. Messages run
// through the hooks, newest first, then WindowProc or WndProc, and Dispatch picks the handler;
// dialog keys are offered to the form, focus moves through it too, and it may preview ordinary
// keys. Size changes lead to Realign, which is put off while loading, disabled or already running.
// IsAncestor counts a control as its own ancestor.
bool IsAncestor(const TControl* ancestor, const TControl* c) {
  for (; c; c = c->Parent()) {
    if (c == ancestor) return true;
  }
  return false;
}

}  // namespace detail

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Builds the brush from the current Color and replaces any earlier one. The control owns the
// result, and CMColorChanged keeps its colour up to date afterwards.
TBrush* TWinControl::MakeBrush() const {
  m_brush = std::make_unique<TBrush>();
  m_brush->SetColor(Color());
  return m_brush.get();
}

TWinControl::~TWinControl() {
  // Leaves the parent first, while this control is still whole, so that the parent's lists never
  // hold a dead pointer.
  if (Parent()) Parent()->RemoveControl(this);
  // Child controls go with their parent, as windows do.
  while (!m_controls.empty()) {
    TControl* c = m_controls.back();
    // Unlinking before the delete clears the child's parent, so its own destructor does not call
    // back into this one, and it shortens the list so the loop ends.
    RemoveControl(c);
    delete c;
  }
}

void TWinControl::Publish(TPublisher<TWinControl>&) {}

// The new child goes last in both lists, which puts it on top for hit testing and at the end of
// the tab order. The caller must have taken it out of any earlier parent, as nothing here does.
void TWinControl::InsertControl(TControl* c) {
  c->m_parent = this;
  m_controls.push_back(c);
  if (auto* w = (c)->AsWinControl()) {
    m_tabList.push_back(w);
    c->m_inTabList = true;
  }
  ChildrenChanged();
  detail::InvalidateControlArea(*c, true);
  if (c->Align() != alNone) Realign();
}

namespace {

// Erases one element, searching from the end: children are mostly removed
// last first (an owner frees what it owns in reverse), which makes freeing
// a form linear in its controls.
template <class T>
void EraseFromBack(std::vector<T*>& v, const TControl* c) {
  for (std::size_t i = v.size(); i > 0; --i) {
    if (static_cast<const TControl*>(v[i - 1]) == c) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i - 1));
      return;
    }
  }
}

}  // namespace

void TWinControl::RemoveControl(TControl* c) {
  if (c->m_parent != this) return;
  // The form is told while the child is still linked, before either list changes.
  if (TCustomForm* form = GetParentForm()) form->ControlDestroyed(c);
  // A parent being destroyed neither repaints nor realigns for each child it loses.
  const bool going = ComponentState().Contains(csDestroying);
  if (!going) detail::InvalidateControlArea(*c, true);
  EraseFromBack(m_controls, c);
  // By address: a control being destroyed no longer knows it was windowed.
  if (c->m_inTabList) EraseFromBack(m_tabList, c);
  c->m_inTabList = false;
  c->m_parent = nullptr;
  ChildrenChanged();
  if (c->Align() != alNone && !going) Realign();
}

void TWinControl::ChildrenChanged() {
  // The counter lets code that kept child indices notice, through ChildGeneration, that they may
  // be out of date. The grid also stores indices into m_controls, so it is rebuilt at the next
  // query.
  ++m_childGeneration;
  if (m_childIndex) m_childIndex->dirty = true;
}

namespace detail {

namespace {

// Below this many children a plain walk is as quick as the grid.
constexpr int kIndexedChildren = 64;
// A child that covers more cells than this is kept in one list of its own.
constexpr long kMaxCellsPerChild = 16;

// Lays a grid of about one cell per child over the union of the children's bounds. For 100
// children over 1000 by 500 pixels, side is 10, cells are 100 by 50, and there are 10 columns and
// 10 rows.
void BuildIndex(TChildIndex& x, const std::vector<TControl*>& children) {
  x.dirty = false;
  x.area = {};
  for (const TControl* c : children) x.area = UnionRect(x.area, c->BoundsRect());
  const int n = static_cast<int>(children.size());
  const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n))), 1, 256);
  const long w = std::max<long>(1, static_cast<long>(x.area.Right) - x.area.Left);
  const long h = std::max<long>(1, static_cast<long>(x.area.Bottom) - x.area.Top);
  // Rounding the cell size up keeps cols and rows from exceeding side; the minimum of 1 avoids a
  // division by zero.
  x.cellW = static_cast<int>(std::max<long>(1, (w + side - 1) / side));
  x.cellH = static_cast<int>(std::max<long>(1, (h + side - 1) / side));
  x.cols = static_cast<int>((w + x.cellW - 1) / x.cellW);
  x.rows = static_cast<int>((h + x.cellH - 1) / x.cellH);
  x.cells.assign(static_cast<std::size_t>(x.cols) * static_cast<std::size_t>(x.rows), {});
  x.large.clear();
  for (int i = 0; i < n; ++i) {
    TRect b = children[static_cast<std::size_t>(i)]->BoundsRect();
    if (b.IsEmpty()) continue;
    const int c0 = static_cast<int>((static_cast<long>(b.Left) - x.area.Left) / x.cellW);
    // Right is exclusive, hence the -1: with cells 100 wide, a child from 0 to 100 lies in column
    // 0 alone.
    const int c1 = static_cast<int>((static_cast<long>(b.Right) - 1 - x.area.Left) / x.cellW);
    const int r0 = static_cast<int>((static_cast<long>(b.Top) - x.area.Top) / x.cellH);
    const int r1 = static_cast<int>((static_cast<long>(b.Bottom) - 1 - x.area.Top) / x.cellH);
    // A child over 4 by 4 cells is still entered in each of them; one over 5 by 4 goes to the
    // large list, which every indexed query returns.
    if (static_cast<long>(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerChild) {
      x.large.push_back(i);
      continue;
    }
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c)
        x.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(x.cols) +
                static_cast<std::size_t>(c)]
            .push_back(i);
    }
  }
}

}  // namespace

// Fills out with the indices of children that may meet r, in ascending order and so from the
// bottom of the z-order up. It is a superset: small parents return all their children, and a
// shared cell is no proof of overlap, so callers must still test the bounds.
void ChildrenMeeting(const TWinControl& w, const TRect& r, std::vector<int>& out) {
  out.clear();
  const auto& children = w.m_controls;
  const int n = static_cast<int>(children.size());
  if (n < kIndexedChildren) {
    for (int i = 0; i < n; ++i) out.push_back(i);
    return;
  }
  if (!w.m_childIndex) w.m_childIndex = std::make_unique<TChildIndex>();
  TChildIndex& x = *w.m_childIndex;
  if (x.dirty) BuildIndex(x, children);
  // Cutting r to the indexed area keeps the cell numbers below within the grid.
  const TRect q = IntersectRect(r, x.area);
  out = x.large;
  if (!q.IsEmpty()) {
    const int c0 = static_cast<int>((static_cast<long>(q.Left) - x.area.Left) / x.cellW);
    const int c1 = static_cast<int>((static_cast<long>(q.Right) - 1 - x.area.Left) / x.cellW);
    const int r0 = static_cast<int>((static_cast<long>(q.Top) - x.area.Top) / x.cellH);
    const int r1 = static_cast<int>((static_cast<long>(q.Bottom) - 1 - x.area.Top) / x.cellH);
    for (int row = r0; row <= r1; ++row) {
      for (int col = c0; col <= c1; ++col) {
        const auto& cell = x.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(x.cols) +
                                   static_cast<std::size_t>(col)];
        out.insert(out.end(), cell.begin(), cell.end());
      }
    }
  }
  // A child spanning several cells was collected once for each. Sorting restores the z-order
  // across cells and the large list, and brings the duplicates together for unique to drop.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

unsigned ChildGeneration(const TWinControl& w) { return w.m_childGeneration; }

}  // namespace detail

bool TWinControl::ContainsControl(const TControl* c) const {
  return c && c != this && detail::IsAncestor(this, c);
}

// Finds the topmost child at pos, which is in the same coordinates as the children's bounds.
// Windowed children are tried first because they lie above all others whatever their list
// position; without allowWin they are passed over.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWin) const {
  auto hits = [&](TControl* c) {
    if (!c->Visible() || (!c->Enabled() && !allowDisabled)) return false;
    if (!c->BoundsRect().Contains(pos)) return false;
    TPoint local{pos.X - c->Left(), pos.Y - c->Top()};
    // The child has the last word, with the point relative to its own corner, so one that is not
    // rectangular can let the point fall through to a sibling below.
    return c->Perform(CM_HITTEST, 0, LParamFromPoint(local)) != 0;
  };
  if (allowWin) {
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
      if ((*it)->AsWinControl() && hits(*it)) return *it;
    }
  }
  for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
    if (!(*it)->AsWinControl() && hits(*it)) return *it;
  }
  return nullptr;
}

// Offers one message to the children in turn until one sets Result, so Result must be zero on
// entry. The loop goes by index and reads the size again each time, because a handler may add or
// remove children.
void TWinControl::Broadcast(TMessage& m) {
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    TControl* c = m_controls[i];
    if (c->WindowProc) {
      c->WindowProc(m);
    } else {
      c->WndProc(m);
    }
    if (m.Result != 0) return;
  }
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Walks a copy so that Proc may change m_controls. The copy holds plain pointers, so Proc must
  // not delete a child that is still to come.
  for (TControl* c : std::vector<TControl*>(m_controls)) {
    if (c->Owner() == Root) Proc(c);
  }
  // As the root (a form), also the components it owns that have no parent
  // (timers, popup menus, services), which no control would list.
  if (Root == this) TComponent::GetChildren(Proc, Root);
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) {
  TControl::Notification(AComponent, Operation);
}

// --- focus and tab order

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->m_tabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int v) {
  if (Parent()) Parent()->UpdateTabOrder(this, v);
}

void TWinControl::UpdateTabOrder(TWinControl* c, int v) {
  // From the end: a form file gives each new control the next number, so
  // the control is the last one and already in place.
  auto rit = std::find(m_tabList.rbegin(), m_tabList.rend(), c);
  if (rit == m_tabList.rend()) return;
  auto it = std::prev(rit.base());
  // Since the control is erased before it is inserted, v is its final position: moving A to 2 in A
  // B C D gives B C A D. Values out of range go to the nearer end.
  v = std::clamp(v, 0, static_cast<int>(m_tabList.size()) - 1);
  if (it - m_tabList.begin() == v) return;
  m_tabList.erase(it);
  m_tabList.insert(m_tabList.begin() + v, c);
}

bool TWinControl::Focused() const {
  TCustomForm* form = GetParentForm();
  return form && form->ActiveControl() == this;
}

// Every control from this one up to the form must be visible and enabled. The form itself is not
// tested, so a control can qualify on a form that is not showing.
bool TWinControl::CanFocus() const {
  TCustomForm* form = GetParentForm();
  if (!form) return false;
  for (const TControl* c = this; c && c != form; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm();
  if (form == this) return;
  // CanFocus is also false without a parent form, so form is not null past this line.
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  form->FocusControl(this);
}

// Depth first, each container ahead of its contents, which is the order Tab follows.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* w : m_tabList) {
    list.push_back(w);
    w->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* cur, bool forward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  auto at = std::find(list.begin(), list.end(), cur);
  // When cur is not in the list, the start is chosen so that the first step lands on an end: of 5
  // entries, forward starts at 4 and steps to 0, backward starts at 0 and steps to 4.
  int start = at == list.end() ? (forward ? n - 1 : 0) : static_cast<int>(at - list.begin());
  for (int step = 1; step <= n; ++step) {
    // The second + n is needed because % keeps the sign of a negative operand when stepping
    // backward.
    int i = ((start + (forward ? step : -step)) % n + n) % n;
    TWinControl* c = list[static_cast<std::size_t>(i)];
    if (c == cur) break;
    if ((!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this) && c->CanFocus())
      return c;
  }
  return nullptr;
}

// With tab stops checked, the search enters nested containers; without, it stays among direct
// children. If nothing qualifies, the focus stays where it is.
void TWinControl::SelectNext(TWinControl* cur, bool forward, bool checkTabStop) {
  if (TWinControl* c = FindNextControl(cur, forward, checkTabStop, !checkTabStop)) c->SetFocus();
}

void TWinControl::CMEnter(TMessage&) {
  FireEvent(this, OnEnter, this);
}

void TWinControl::CMExit(TMessage&) {
  FireEvent(this, OnExit, this);
}

void TWinControl::CMEnabledChanged(TMessage& m) {
  if (!Enabled()) {
    TCustomForm* form = GetParentForm();
    // Disabling a container also takes the focus from a control nested in it, or from itself, as
    // IsAncestor includes both cases and answers false for a null ActiveControl.
    if (form && form != this && detail::IsAncestor(this, form->ActiveControl())) form->FocusControl(nullptr);
  }
  TControl::CMEnabledChanged(m);
}

void TWinControl::CMColorChanged(TMessage& m) {
  if (m_brush) m_brush->SetColor(Color());
  TControl::CMColorChanged(m);
  for (std::size_t i = 0; i < m_controls.size(); ++i) m_controls[i]->Perform(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& m) {
  TControl::CMFontChanged(m);
  for (std::size_t i = 0; i < m_controls.size(); ++i) m_controls[i]->Perform(CM_PARENTFONTCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&) {
  for (std::size_t i = 0; i < m_controls.size(); ++i)
    m_controls[i]->Perform(CM_PARENTSHOWHINTCHANGED);
}

// --- keys

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  FireEvent(this, OnKeyDown, this, Key, Shift);
}

void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  FireEvent(this, OnKeyUp, this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  FireEvent(this, OnKeyPress, this, Key);
}

// Returns true when the key is used up, which a handler signals by setting it to 0. With
// KeyPreview the form's handler runs first, and a key it changes reaches this control through
// m.WParam.
bool TWinControl::DoKeyDown(TMessage& m) {
  TCustomForm* form = GetParentForm();
  std::weak_ptr<void> alive = AliveToken();
  if (form && form != this && form->KeyPreview() && form->DoKeyDown(m)) return true;
  // The form's handler may have destroyed this control; no member may be touched then, so the key
  // counts as handled.
  if (alive.expired()) return true;
  std::uint16_t key = static_cast<std::uint16_t>(m.WParam);
  KeyDown(key, KeyboardShiftState());
  m.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m) {
  TCustomForm* form = GetParentForm();
  std::weak_ptr<void> alive = AliveToken();
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(m)) return true;
  if (alive.expired()) return true;
  char key = static_cast<char>(m.WParam);
  KeyPress(key);
  // Going through unsigned char keeps characters above 127 from being sign-extended: 0xE9 stays
  // 233.
  m.WParam = static_cast<unsigned char>(key);
  return key == 0;
}

void TWinControl::WMKeyDown(TMessage& m) {
  if (DoKeyDown(m)) m.Result = 1;
}

void TWinControl::WMKeyUp(TMessage& m) {
  TCustomForm* form = GetParentForm();
  std::uint16_t key = static_cast<std::uint16_t>(m.WParam);
  if (form && form != this && form->KeyPreview()) {
    form->KeyUp(key, KeyboardShiftState());
    if (key == 0) return;
  }
  KeyUp(key, KeyboardShiftState());
}

void TWinControl::WMChar(TMessage& m) {
  if (DoKeyPress(m)) m.Result = 1;
}

// Result 1 tells the sender that the key was consumed. The mask is what the control must claim in
// WM_GETDLGCODE to keep the key: Tab on a control without DLGC_WANTTAB goes to the form as
// CM_DIALOGKEY, and Result drops back to 0 only if the form declines. Keys without a mask are
// never offered.
void TWinControl::CNKeyDown(TMessage& m) {
  m.Result = 1;
  LRESULT mask = 0;
  switch (m.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
  }
  TCustomForm* form = GetParentForm();
  if (mask && form && (Perform(WM_GETDLGCODE) & mask) == 0 &&
      form->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0)
    return;
  m.Result = 0;
}

void TWinControl::CNChar(TMessage& m) {
  m.Result = 1;
  TCustomForm* form = GetParentForm();
  if (form && (Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0 &&
      form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0)
    return;
  m.Result = 0;
}

// --- layout

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int w = Width(), h = Height();
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Compares with the size actually stored, which may differ from the one asked for. A mere move
  // needs no realigning, as child positions are relative to this control.
  if (w != Width() || h != Height()) Realign();
}

void TWinControl::Loaded() {
  // The inherited call comes first, because Realign only postpones itself again while csLoading is
  // set.
  TControl::Loaded();
  if (m_alignPending) Realign();
}

void TWinControl::EnableAlign() {
  // Disabling nests; only the call that brings the count back to zero runs a postponed alignment.
  if (m_alignDisabled > 0 && --m_alignDisabled == 0 && m_alignPending) Realign();
}

void TWinControl::Realign() {
  // Aligning sets the children's bounds, which can lead back here; m_aligning turns such a call
  // into a note in m_alignPending instead of a recursion.
  if (m_alignDisabled > 0 || m_aligning || ComponentState().Contains(csLoading)) {
    m_alignPending = true;
    return;
  }
  m_alignPending = false;
  m_aligning = true;
  TRect r = ClientRect();
  AdjustClientRect(r);
  try {
    AlignControls(nullptr, r);
  } catch (...) {
    // Left set, the flag would block every later alignment.
    m_aligning = false;
    throw;
  }
  m_aligning = false;
}

void TWinControl::AlignControls(TControl* AControl, TRect& rect) {
  // One walk first: children mostly have no alignment, and on a form of
  // thousands five walks (one for each kind) are what aligning costs.
  if (std::none_of(m_controls.begin(), m_controls.end(),
                   [](const TControl* c) { return c->Align() != alNone; }))
    return;
  // The order decides who gets the corners. In 200 by 100, a top child 20 high takes the full
  // width, a left child 50 wide then gets 80 of height, and the client child is left with 150 by
  // 80.
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(kind, AControl, rect);
}

void TWinControl::DoAlign(TAlign kind, TControl* AControl, TRect& rect) {
  std::vector<TControl*> list;
  for (TControl* c : m_controls) {
    if (c->Align() == kind && c->Visible()) list.push_back(c);
  }
  auto key = [kind](const TControl* c) -> std::int64_t {
    switch (kind) {
      case alTop: return c->Top();
      // Negated so that the child nearest the edge sorts first: bottoms at 90 and 100 give -90 and
      // -100, and the one at 100 keeps the edge. The sum is made in 64 bits because Top plus
      // Height can exceed int.
      case alBottom: return -(std::int64_t{c->Top()} + c->Height());
      case alLeft: return c->Left();
      case alRight: return -(std::int64_t{c->Left()} + c->Width());
      default: return 0;
    }
  };
  std::stable_sort(list.begin(), list.end(), [&](const TControl* a, const TControl* b) {
    const std::int64_t ka = key(a), kb = key(b);
    if (ka != kb) return ka < kb;
    // On a tie AControl goes first; otherwise the stable sort keeps the order of m_controls.
    return a == AControl && b != AControl;
  });
  for (TControl* c : list) {
    switch (kind) {
      case alTop:
        c->SetBounds(rect.Left, rect.Top, rect.Width(), c->Height());
        rect.Top = SatAdd(rect.Top, c->Height());
        break;
      case alBottom:
        c->SetBounds(rect.Left, SatSub(rect.Bottom, c->Height()), rect.Width(), c->Height());
        rect.Bottom = SatSub(rect.Bottom, c->Height());
        break;
      case alLeft:
        c->SetBounds(rect.Left, rect.Top, c->Width(), rect.Height());
        rect.Left = SatAdd(rect.Left, c->Width());
        break;
      case alRight:
        c->SetBounds(SatSub(rect.Right, c->Width()), rect.Top, c->Width(), rect.Height());
        rect.Right = SatSub(rect.Right, c->Width());
        break;
      case alClient:
        // The rectangle is not reduced here, so several alClient children all cover the same area.
        c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
        break;
      default: break;
    }
  }
}

// --- painting and hooks

void TWinControl::WMEraseBkgnd(TMessage& m) {
  if (gdi::Dc* dc = PaintDc()) dc->FillRect(ClientRect(), Brush()->GetLogBrush());
  m.Result = 1;
}

// Ids only grow and are not reused, so the id order in m_hooks is the order of hooking and a stale
// id cannot remove a newer hook.
int TWinControl::HookWindowProc(THookProc Proc) {
  int id = ++m_nextHook;
  m_hooks[id] = std::move(Proc);
  return id;
}

void TWinControl::UnhookWindowProc(int Id) { m_hooks.erase(Id); }

void TWinControl::CallWindowProc(TMessage& m) { CallHook(m, INT_MAX); }

// Runs the hook with the highest id below belowId, or the window procedure when none is left. With
// hooks 1, 2 and 3, INT_MAX selects 3, whose continuation selects 2, then 1. Looking up by id at
// each step lets hooks come and go meanwhile, and a hook that does not call its continuation stops
// the message.
void TWinControl::CallHook(TMessage& m, int belowId) {
  auto it = m_hooks.lower_bound(belowId);
  if (it == m_hooks.begin()) {
    if (WindowProc) {
      WindowProc(m);
    } else {
      WndProc(m);
    }
    return;
  }
  --it;
  int id = it->first;
  THookProc proc = it->second;  // a hook may unhook itself while it runs
  proc(m, [this, id](TMessage& next) { CallHook(next, id); });
}

void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_ENTER: CMEnter(m); break;
    case CM_EXIT: CMExit(m); break;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(m); break;
    case WM_ERASEBKGND: WMEraseBkgnd(m); break;
    case WM_PAINT: PaintWindow(Canvas()); break;
    case WM_GETDLGCODE: WMGetDlgCode(m); break;
    case WM_SETFOCUS: WMSetFocus(m); break;
    case WM_KILLFOCUS: WMKillFocus(m); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: WMKeyDown(m); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(m); break;
    case WM_CHAR: WMChar(m); break;
    case CN_KEYDOWN: CNKeyDown(m); break;
    case CN_CHAR: CNChar(m); break;
    default: TControl::Dispatch(m); break;
  }
}

// --- the painted bases

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const {
  // Created on first use; the cast is needed because the canvas takes a non-const control while
  // this getter is const.
  if (!m_canvas) m_canvas = std::make_unique<TControlCanvas>(const_cast<TGraphicControl*>(this));
  return m_canvas.get();
}

void TGraphicControl::Dispatch(TMessage& m) {
  if (m.Msg == WM_PAINT) {
    Paint();
    return;
  }
  TControl::Dispatch(m);
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() const {
  if (!m_canvas) m_canvas = std::make_unique<TControlCanvas>(const_cast<TCustomControl*>(this));
  return m_canvas.get();
}

// The argument can be ignored, as Dispatch passes this control's own Canvas().
void TCustomControl::PaintWindow(TCanvas*) { Paint(); }

}  // namespace qk
