// TCustomListBox and TListBox: items, single and multiple selection by
// mouse and keys, scrolling with the border's scroll bars, and the list box
// messages that every change goes through.
//
// Sections: the item view; layout and scroll bars; messages; selection;
// input; painting; the published table.
#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/StdCtrls.h"
#include "quorvelkit/controls/Style3D.h"
#include "quorvelkit/rtl/SysUtils.h"

namespace qk {

namespace {
constexpr int kBorder = 2;
constexpr std::size_t kMaxTabStops = 128;
// The cast through a signed 32-bit value keeps the error negative when it widens to a 64-bit
// LRESULT.
constexpr LRESULT kLbErr = static_cast<LRESULT>(static_cast<std::int32_t>(LB_ERR));
}  // namespace

// --- the item view

int TListBoxStrings::Count() const { return static_cast<int>(m_owner.Perform(LB_GETCOUNT)); }

// Reads the stored line directly, without a message or a copy, so don't hold the reference across
// a change of the items.
const std::string& TListBoxStrings::operator[](int index) const {
  return m_owner.ItemsList()->Strings(index);
}

// LParam carries the address of a std::string, not of characters; the Dispatch cases read it as
// that type. The result is where the line landed, which in a sorted list need not be the end.
int TListBoxStrings::Add(const std::string& s) {
  return static_cast<int>(m_owner.Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&s)));
}

void TListBoxStrings::Insert(int index, const std::string& s) {
  m_owner.Perform(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&s));
}

void TListBoxStrings::Delete(int index) {
  m_owner.Perform(LB_DELETESTRING, static_cast<WPARAM>(index));
}

void TListBoxStrings::Clear() { m_owner.Perform(LB_RESETCONTENT); }

int TListBoxStrings::IndexOf(std::string_view s) const { return m_owner.ItemsList()->IndexOf(s); }

std::string TListBoxStrings::Text() const { return m_owner.ItemsList()->Text(); }

void TListBoxStrings::SetText(std::string_view text) {
  TStringList lines;
  lines.SetText(text);
  Assign(lines);
}

// Goes through Clear and Add, so the selection and the scroll position are reset as well. The
// update bracket puts off sorting and the scroll bars until the last line is in.
void TListBoxStrings::Assign(const TStringList& source) {
  BeginUpdate();
  try {
    Clear();
    for (int i = 0; i < source.Count(); ++i) Add(source[i]);
  } catch (...) {
    // Ends the update on failure too. Otherwise the count would stay above zero, and later changes
    // would neither sort nor update the scroll bars.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListBoxStrings::BeginUpdate() { m_owner.BeginUpdate(); }
void TListBoxStrings::EndUpdate() { m_owner.EndUpdate(); }

namespace detail {
int NextLineStartingWith(const TStringList& lines, int from, char key) {
  int n = lines.Count();
  // Space and control characters match nothing, and an empty list has to leave here because the
  // loop divides by n.
  if (static_cast<unsigned char>(key) <= ' ' || n == 0) return -1;
  char want = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  for (int step = 1; step <= n; ++step) {
    // The search starts after the given line and wraps, reaching that line last: from 3 of 5 lines
    // it tries 4, 0, 1, 2, 3. Repeating a key therefore walks through the lines with that letter.
    int i = (std::max(0, from) + step) % n;
    const std::string& s = lines[i];
    if (!s.empty() && std::tolower(static_cast<unsigned char>(s[0])) == want) return i;
  }
  return -1;
}
}  // namespace detail

// --- TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), m_items(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 121, 97);
  // Clicks are selections: Click fires when the user changes the selection.
  SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
  SetColor(clWindow);
  SetTabStop(true);
  // The list box keeps its own order (Sorted): the list stays unsorted and
  // keeps every line it is given, equal ones too.
  m_items->SetDuplicates(TDuplicates::dupAccept);
}

TCustomListBox::~TCustomListBox() = default;

// A stored height of 0 means automatic, taken from the font. The result is at least 1 because
// Measure and ItemAtPos divide by it.
int TCustomListBox::ItemHeight() const {
  if (m_itemHeight > 0) return m_itemHeight;
  return std::max(1, detail::MeasureCanvas(Font()).TextHeight("Wg"));
}

void TCustomListBox::SetItemHeight(int v) {
  if (v == m_itemHeight) return;
  m_itemHeight = std::clamp(v, 0, 0x7FFF);
  UpdateScrollBars();
  Invalidate();
}

void TCustomListBox::SetSorted(bool v) {
  if (v == m_sorted) return;
  // Turning sorting on reorders the lines at once; turning it off leaves them in the order they
  // have.
  m_sorted = v;
  if (v) SortItems();
  Invalidate();
}

void TCustomListBox::SetMultiSelect(bool v) {
  if (v == m_multiSelect) return;
  m_multiSelect = v;
  // A single list keeps its selection in m_itemIndex alone, so the marks start afresh on a change
  // of mode, and the current line becomes the one selected line.
  std::fill(m_selected.begin(), m_selected.end(), 0);
  if (v && m_itemIndex >= 0) m_selected[static_cast<std::size_t>(m_itemIndex)] = 1;
  Invalidate();
}

// Measure also calls this to learn which bars the style allows: a bar needs its WS_ bit here as
// well as content that doesn't fit.
void TCustomListBox::CreateParams(TCreateParams& Params) const {
  Params.Style |= WS_VSCROLL;
  if (m_sorted) Params.Style |= LBS_SORT;
  if (m_multiSelect) Params.Style |= m_extendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (!m_tabStops.empty()) Params.Style |= LBS_USETABSTOPS;
}

// --- layout and scroll bars

struct TCustomListBox::Layout {
  // The area for lines, inside the border and without the bars; rows is how many whole lines fit
  // in it, at least 1.
  TRect items;
  bool vbar = false, hbar = false;
  int rows = 1;
};

TCustomListBox::Layout TCustomListBox::Measure() const {
  TCreateParams params;
  CreateParams(params);
  Layout l;
  // The max calls stop the rectangle from turning inside out when the control is smaller than its
  // borders.
  TRect inner{kBorder, kBorder, std::max(kBorder, Width() - kBorder), std::max(kBorder, Height() - kBorder)};
  int bar = Platform().GetSystemMetrics(SM_CXVSCROLL);
  int ih = ItemHeight();
  int count = m_items->Count();
  // A bar takes room the other may then need: settle in two passes.
  for (int pass = 0; pass < 2; ++pass) {
    // Example: 93 pixels inside, lines of 13 and 6 items give 7 rows and no vertical bar. If the
    // first pass turns on a horizontal bar of 16, the second has 77 pixels and 5 rows, so the
    // vertical bar comes on too.
    int w = inner.Width() - (l.vbar ? bar : 0);
    int h = inner.Height() - (l.hbar ? bar : 0);
    l.rows = std::max(1, h / ih);
    l.vbar = (params.Style & WS_VSCROLL) && count > l.rows;
    l.hbar = (params.Style & WS_HSCROLL) && m_horzExtent > w;
  }
  l.items = {inner.Left, inner.Top, inner.Right - (l.vbar ? bar : 0), inner.Bottom - (l.hbar ? bar : 0)};
  l.items.Right = std::max(l.items.Left, l.items.Right);
  l.items.Bottom = std::max(l.items.Top, l.items.Bottom);
  // Counted again from the final area, since the second pass may have turned on the horizontal bar
  // after it worked out the rows.
  l.rows = std::max(1, l.items.Height() / ih);
  return l;
}

TRect TCustomListBox::ItemsRect() const { return Measure().items; }

// Brings both bars and both scroll positions into line with the item count and size. Call it after
// anything that changes either; the list messages do so at the end of Dispatch.
void TCustomListBox::UpdateScrollBars() {
  Layout l = Measure();
  int bar = Platform().GetSystemMetrics(SM_CXVSCROLL);
  int count = m_items->Count();
  m_vbar.SetVisible(l.vbar);
  m_vbar.SetBounds({l.items.Right, l.items.Top, l.items.Right + bar, l.items.Bottom});
  m_vbar.SetRange(0, std::max(0, count - 1), l.rows);
  // Pulls the top line back after deletions or growth so that the last page stays full: 20 items
  // in 7 rows allow tops from 0 to 13.
  m_topIndex = std::clamp(m_topIndex, 0, std::max(0, count - l.rows));
  m_vbar.SetPosition(m_topIndex);
  m_hbar.SetVisible(l.hbar);
  m_hbar.SetBounds({l.items.Left, l.items.Bottom, l.items.Right, l.items.Bottom + bar});
  m_hbar.SetRange(0, std::max(0, m_horzExtent - 1), l.items.Width());
  // Without a horizontal bar the user couldn't scroll back, so the text returns to its left edge.
  m_horzPos = l.hbar ? std::clamp(m_horzPos, 0, m_hbar.MaxPosition()) : 0;
  m_hbar.SetPosition(m_horzPos);
}

void TCustomListBox::Resize() {
  TCustomControl::Resize();
  UpdateScrollBars();
}

int TCustomListBox::VisibleItems() const { return Measure().rows; }

// The index isn't checked, and a line scrolled out of view gets a rectangle outside the items
// area; Paint relies on its clip region for lines only partly in view.
TRect TCustomListBox::ItemRect(int index) const {
  TRect items = ItemsRect();
  int y = items.Top + (index - m_topIndex) * ItemHeight();
  return {items.Left, y, items.Right, y + ItemHeight()};
}

int TCustomListBox::ItemAtPos(TPoint p, bool existing) const {
  TRect items = ItemsRect();
  if (existing && !items.Contains(p)) return -1;
  if (p.Y < items.Top) return existing ? -1 : m_topIndex;
  int index = m_topIndex + (p.Y - items.Top) / ItemHeight();
  if (index < m_items->Count()) return index;
  return existing ? -1 : m_items->Count();
}

void TCustomListBox::SetItemIndex(int v) {
  if (v == m_itemIndex) return;
  // The handler turns an index out of range into -1, no selection. No Click is fired, as the user
  // didn't make the change.
  Perform(LB_SETCURSEL, static_cast<WPARAM>(v));
}

void TCustomListBox::SetTopIndex(int v) { Perform(LB_SETTOPINDEX, static_cast<WPARAM>(v)); }

void TCustomListBox::EnsureVisible(int index) {
  if (index < 0) return;
  int rows = VisibleItems();
  if (index < m_topIndex) SetTopIndex(index);
  else if (index >= m_topIndex + rows) SetTopIndex(index - rows + 1);
}

void TCustomListBox::Scroll(bool vertical, WPARAM request) {
  // Vertical positions count lines and horizontal ones count pixels, so a sideways step is the
  // width of one "x".
  int line = vertical ? 1 : std::max(1, detail::MeasureCanvas(Font()).TextWidth("x"));
  int page = vertical ? std::max(1, VisibleItems()) : std::max(1, ItemsRect().Width());
  int v = ScrollRequest(vertical ? m_vbar : m_hbar, request, vertical ? m_topIndex : m_horzPos, line, page);
  // A negative answer means that there is no new position to go to.
  if (v < 0) return;
  if (vertical) {
    SetTopIndex(v);
  } else if (v != m_horzPos) {
    m_horzPos = v;
    m_hbar.SetPosition(v);
    Invalidate();
  }
}

void TCustomListBox::Loaded() {
  TCustomControl::Loaded();
  // The published Items property is the plain list, which is filled without the list messages. The
  // marks and the current index are therefore fitted to the lines here.
  m_selected.assign(static_cast<std::size_t>(m_items->Count()), 0);
  if (m_itemIndex >= m_items->Count()) m_itemIndex = -1;
  UpdateScrollBars();
}

// Sorts the lines once, carrying each line's selection with it.
void TCustomListBox::SortItems() {
  m_sortPending = false;
  int n = m_items->Count();
  struct Line {
    std::string text;
    void* object;
    char selected;
    bool current;
  };
  std::vector<Line> lines;
  lines.reserve(static_cast<std::size_t>(n));
  // Lines may have come in without marks, and the loop below reads one for each line.
  m_selected.resize(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i)
    lines.push_back({(*m_items)[i], m_items->Objects(i), m_selected[static_cast<std::size_t>(i)], i == m_itemIndex});
  bool caseSensitive = m_items->CaseSensitive();
  std::stable_sort(lines.begin(), lines.end(), [caseSensitive](const Line& a, const Line& b) {
    // SortedPosition must compare in just this way, or its binary search would look in the wrong
    // half. The stable sort keeps equal lines in their order.
    return (caseSensitive ? a.text.compare(b.text) : CompareText(a.text, b.text)) < 0;
  });
  TStringList sorted;
  sorted.SetDuplicates(TDuplicates::dupAccept);
  m_itemIndex = -1;
  for (int i = 0; i < n; ++i) {
    Line& l = lines[static_cast<std::size_t>(i)];
    sorted.AddObject(std::move(l.text), l.object);
    m_selected[static_cast<std::size_t>(i)] = l.selected;
    if (l.current) m_itemIndex = i;
  }
  m_items->Assign(sorted);
  // The old anchor was a line number from before the sort, so a Shift range now starts at the
  // current line.
  m_anchor = m_itemIndex;
  UpdateScrollBars();
}

int TCustomListBox::SortedPosition(const std::string& line) const {
  // After the equal lines already there, so equal lines keep their order.
  bool caseSensitive = m_items->CaseSensitive();
  int lo = 0, hi = m_items->Count();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    // Example: adding "b" to a, b, b, c compares with the second "b", which is equal, so lo
    // becomes 3; then "c" is greater, and 3 is the answer. The lines must already be in order.
    const std::string& at = (*m_items)[mid];
    int c = caseSensitive ? line.compare(at) : CompareText(line, at);
    if (c < 0) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

void TCustomListBox::EndUpdate() {
  // A call without its BeginUpdate is ignored, and in nested updates the outermost call does the
  // work.
  if (m_updateCount == 0) return;
  if (--m_updateCount > 0) return;
  // Sorting comes before the repaint so that lines appended during the update show in their final
  // places.
  if (m_sortPending) SortItems();
  UpdateScrollBars();
  Invalidate();
}

// --- messages

void TCustomListBox::Dispatch(TMessage& m) {
  // Going through the signed pointer-sized type lets -1 arrive as -1. This holds an index just for
  // the messages that pass one in WParam.
  auto index = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
  auto count = [this] { return m_items->Count(); };
  switch (m.Msg) {
    case LB_ADDSTRING: {
      const auto* s = reinterpret_cast<const std::string*>(m.LParam);
      std::string line = s ? *s : std::string();
      int at = count();
      // In a bulk fill the returned index is provisional, since the sort in EndUpdate may move the
      // line. Appending also spares a search for each line.
      if (m_sorted && m_updateCount > 0) {
        m_sortPending = true;  // a bulk fill appends; EndUpdate sorts once
      } else if (m_sorted && !m_sortPending) {
        at = SortedPosition(line);
      }
      m_items->Insert(at, std::move(line));
      // The marks may be fewer than the lines, so the position is limited to their end before it
      // becomes an iterator.
      m_selected.insert(m_selected.begin() + std::min<std::ptrdiff_t>(at, std::ssize(m_selected)), 0);
      if (m_itemIndex >= at) ++m_itemIndex;
      m.Result = at;
      break;
    }
    case LB_INSERTSTRING: {
      // An insert goes where it is asked, sorted or not, as the platform's does.
      const auto* s = reinterpret_cast<const std::string*>(m.LParam);
      // An index out of range, -1 among them, means the end.
      if (index < 0 || index > count()) index = count();
      m_items->Insert(index, s ? *s : std::string());
      m_selected.insert(m_selected.begin() + std::min<std::ptrdiff_t>(index, std::ssize(m_selected)), 0);
      if (m_itemIndex >= index) ++m_itemIndex;
      m.Result = index;
      break;
    }
    case LB_DELETESTRING:
      if (index < 0 || index >= count()) {
        m.Result = kLbErr;
        // Nothing changed, so this returns before the shared update and repaint at the bottom.
        return;
      }
      m_items->Delete(index);
      if (index < std::ssize(m_selected)) m_selected.erase(m_selected.begin() + index);
      // Deleting the current line leaves none current; deleting one above it moves the index up
      // with its text.
      if (m_itemIndex == index) m_itemIndex = -1;
      else if (m_itemIndex > index) --m_itemIndex;
      m.Result = count();
      break;
    case LB_RESETCONTENT:
      m_items->Clear();
      m_selected.clear();
      // Nothing is left to sort, but an open update stays open, as Assign clears inside one.
      m_sortPending = false;
      m_itemIndex = m_anchor = -1;
      m_topIndex = m_horzPos = 0;
      break;
    case LB_SETCURSEL:
      if (index < -1 || index >= count()) index = -1;
      m_itemIndex = index;
      // In a multiple list this message moves just the current line. The marks and the anchor are
      // left to UserSelect, which needs the old anchor to stretch a range.
      if (!m_multiSelect) m_anchor = index;
      EnsureVisible(index);
      // Clearing the selection also answers the error value, even when -1 was what the caller
      // asked for.
      m.Result = index < 0 ? kLbErr : index;
      break;
    case LB_GETCURSEL: m.Result = m_itemIndex; return;
    case LB_GETCOUNT: m.Result = count(); return;
    case LB_GETTEXT:
      if (index < 0 || index >= count()) {
        m.Result = kLbErr;
        return;
      }
      // LParam is a std::string to fill, or null to ask for the length alone.
      if (auto* out = reinterpret_cast<std::string*>(m.LParam)) *out = (*m_items)[index];
      m.Result = static_cast<LRESULT>((*m_items)[index].size());
      return;
    case LB_SETTOPINDEX: {
      int rows = VisibleItems();
      m_topIndex = std::clamp(index, 0, std::max(0, count() - rows));
      m_vbar.SetPosition(m_topIndex);
      break;
    }
    case LB_SETTABSTOPS: {
      // WParam stops in dialog units at LParam; more than the list box keeps
      // are refused (result 0).
      auto n = static_cast<std::size_t>(m.WParam);
      const auto* stops = reinterpret_cast<const int*>(m.LParam);
      // Tested before the old stops are cleared, so a refused request leaves them in force.
      if (n > kMaxTabStops || (n > 0 && !stops)) {
        m.Result = 0;
        return;
      }
      std::uint32_t units = Platform().GetDialogBaseUnits();
      int lo = static_cast<int>(units & 0xFFFF);
      m_tabStops.clear();
      // Four horizontal dialog units make one base unit, so with a base of 8 a stop at 32 lies at
      // 64 pixels. DrawItem uses the pixels as stored, and a count of 0 removes all stops.
      for (std::size_t i = 0; i < n; ++i) m_tabStops.push_back(stops[i] * lo / 4);
      m.Result = 1;
      Invalidate();
      return;
    }
    case LB_SETHORIZONTALEXTENT:
      m_horzExtent = std::clamp(index, 0, 0x7FFF);
      break;
    case LB_GETHORIZONTALEXTENT: m.Result = m_horzExtent; return;
    case WM_HSCROLL:
    case WM_VSCROLL: Scroll(m.Msg == WM_VSCROLL, m.WParam); return;
    // Returns at once because the inherited dispatch can run event handlers, which may free the
    // list.
    default: TCustomControl::Dispatch(m); return;
  }
  // Every change of the lines, the selection or the scroll position lands here.
  if (m_updateCount == 0) UpdateScrollBars();
  Invalidate();
}

// --- selection

bool TCustomListBox::Selected(int Index) const {
  if (Index < 0 || Index >= m_items->Count()) return false;
  if (!m_multiSelect) return Index == m_itemIndex;
  // A line that has no mark yet counts as not selected.
  return static_cast<std::size_t>(Index) < m_selected.size() && m_selected[static_cast<std::size_t>(Index)];
}

void TCustomListBox::SetSelected(int Index, bool Value) {
  if (Index < 0 || Index >= m_items->Count()) return;
  // In a single list, selecting a line replaces the old one, and deselecting has an effect just on
  // the current line.
  if (!m_multiSelect) {
    if (Value) SetItemIndex(Index);
    else if (Index == m_itemIndex) SetItemIndex(-1);
    return;
  }
  m_selected.resize(static_cast<std::size_t>(m_items->Count()), 0);
  m_selected[static_cast<std::size_t>(Index)] = Value ? 1 : 0;
  Invalidate();
}

int TCustomListBox::SelCount() const {
  if (!m_multiSelect) return -1;  // as the platform answers LB_GETSELCOUNT for a single list
  // Counts marks equal to 1, so code that sets them must store exactly 0 or 1.
  return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), 1));
}

// The path for the user's changes in a single list, and so the one that fires Click. Choosing the
// current line again does nothing. Click comes last because its handler may free the list.
void TCustomListBox::SelectByUser(int index) {
  if (index < 0 || index >= m_items->Count() || index == m_itemIndex) return;
  Perform(LB_SETCURSEL, static_cast<WPARAM>(index));
  Click();
}

// Applies one user choice by mode. A plain multiple list changes marks on toggle only; an extended
// one replaces the selection, toggles a line or stretches a range from the anchor. The current
// line moves in each case.
void TCustomListBox::UserSelect(int index, bool range, bool toggle) {
  if (index < 0 || index >= m_items->Count()) return;
  if (!m_multiSelect) {
    SelectByUser(index);
    return;
  }
  m_selected.resize(static_cast<std::size_t>(m_items->Count()), 0);
  // Kept for the comparison at the end, so that a choice that changes nothing fires no Click.
  std::vector<char> before = m_selected;
  if (!m_extendedSelect) {
    if (toggle) m_selected[static_cast<std::size_t>(index)] ^= 1;
  } else if (range && m_anchor >= 0) {
    // Shift alone replaces the selection with the range; Ctrl with Shift adds the range to it.
    if (!toggle) std::fill(m_selected.begin(), m_selected.end(), 0);
    int a = std::min(m_anchor, index), b = std::max(m_anchor, index);
    std::fill(m_selected.begin() + a, m_selected.begin() + b + 1, 1);
  } else if (toggle) {
    m_selected[static_cast<std::size_t>(index)] ^= 1;
    m_anchor = index;
  } else {
    std::fill(m_selected.begin(), m_selected.end(), 0);
    m_selected[static_cast<std::size_t>(index)] = 1;
    m_anchor = index;
  }
  bool moved = index != m_itemIndex;
  if (moved) Perform(LB_SETCURSEL, static_cast<WPARAM>(index));
  Invalidate();
  if (moved || before != m_selected) Click();
}

// --- input

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The token expires when the control is destroyed. Handlers called below may do that, so it is
  // tested before members are used again.
  std::weak_ptr<void> alive = AliveToken();
  if (CanFocus() && !Focused()) SetFocus();
  if (alive.expired()) return;  // OnEnter freed the list
  // The bars must have their current places before the press is tested against them.
  UpdateScrollBars();
  if (Button == mbLeft) {
    if (m_vbar.MouseDown({X, Y}) || m_hbar.MouseDown({X, Y})) {
      if (!alive.expired()) TCustomControl::MouseDown(Button, Shift, X, Y);
      return;
    }
    // Below the last line this gives -1, which UserSelect ignores and which starts no drag.
    int index = ItemAtPos({X, Y}, true);
    m_selecting = index >= 0;
    bool toggle = Shift.Contains(ssCtrl) || (m_multiSelect && !m_extendedSelect);
    // The second press of a double click keeps the selection and reports
    // the double click (the list box takes clicks as selections, so the
    // control's own click events are off).
    if (Shift.Contains(ssDouble)) {
      if (index >= 0) DblClick();
    } else {
      UserSelect(index, Shift.Contains(ssShift), toggle);
    }
  }
  if (!alive.expired()) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  bool bars = ForwardScrollMouse(*this, m_vbar, m_hbar, {X, Y}, false);
  if (!bars && m_selecting && Shift.Contains(ssLeft) && MouseCapture()) {
    // Dragging with the button down moves the selection (a multiple one
    // grows from its anchor), scrolling at the edges.
    TRect items = ItemsRect();
    int last = std::max(0, m_items->Count() - 1);
    int index = std::clamp(ItemAtPos({X, Y}, false), 0, last);
    // A pointer past an edge picks the first hidden line there. Making it current scrolls it into
    // view, so each further move brings in one more line.
    if (Y < items.Top) index = std::max(0, m_topIndex - 1);
    if (Y >= items.Bottom) index = std::min(last, m_topIndex + VisibleItems());
    // A plain multiple list ignores dragging, since each line passed would be toggled.
    if (!m_multiSelect) SelectByUser(index);
    else if (m_extendedSelect) UserSelect(index, true, Shift.Contains(ssCtrl));
  }
  if (!alive.expired()) TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  m_selecting = false;
  if (Button == mbLeft) ForwardScrollMouse(*this, m_vbar, m_hbar, {X, Y}, true);
  if (!alive.expired()) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomListBox::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const std::weak_ptr<void> alive = AliveToken();
  // The inherited call comes first so that OnKeyDown can change Key, which is passed by reference,
  // before it is acted on here.
  TCustomControl::KeyDown(Key, Shift);
  if (alive.expired()) return;  // OnKeyDown freed the list
  int last = m_items->Count() - 1;
  if (last < 0) return;
  int cur = m_itemIndex;
  int page = VisibleItems();
  int to;
  switch (Key) {
    case VK_UP: to = std::max(0, cur - 1); break;
    case VK_DOWN: to = std::min(last, cur + 1); break;
    case VK_PRIOR: to = std::max(0, cur - page + 1); break;
    case VK_NEXT: to = std::min(last, std::max(0, cur) + page - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = last; break;
    case VK_LEFT:
    case VK_RIGHT:
      if (m_hbar.Visible()) Scroll(false, Key == VK_LEFT ? SB_LINEUP : SB_LINEDOWN);
      return;
    default: return;
  }
  if (!m_multiSelect) {
    SelectByUser(to);
  } else if (m_extendedSelect) {
    // Arrows move a one-line selection; with Shift they grow the range.
    UserSelect(to, Shift.Contains(ssShift), false);
  } else {
    // A plain multiple list moves the focus only; Space toggles.
    if (to != m_itemIndex) Perform(LB_SETCURSEL, static_cast<WPARAM>(to));
  }
}

void TCustomListBox::KeyPress(char& Key) {
  std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyPress(Key);
  if (alive.expired()) return;
  // Space toggles here and must return, so that it isn't also taken as a search character.
  if (Key == ' ' && m_multiSelect && m_itemIndex >= 0) {
    UserSelect(m_itemIndex, false, true);
    return;
  }
  // A character jumps to the next line that starts with it.
  int i = detail::NextLineStartingWith(*m_items, m_itemIndex, Key);
  // With neither range nor toggle, a plain multiple list just moves its current line; the other
  // modes select the line found.
  if (i >= 0) UserSelect(i, false, false);
}

void TCustomListBox::WMMouseWheel(TMessage& m) {
  int delta = static_cast<std::int16_t>(HiWord(m.WParam));
  SetTopIndex(m_topIndex - delta / 120 * 3);
}

void TCustomListBox::CMEnter(TMessage& m) {
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMEnter(m);
}

void TCustomListBox::CMExit(TMessage& m) {
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMExit(m);
}

// --- painting

void TCustomListBox::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  DrawSunkenFrame(*c, r);
  Layout l = Measure();
  c->Font()->Assign(Font());
  {
    // The scope ends before the bars are painted, as they lie outside the clip region set here for
    // the lines.
    TCanvasSaver saver(*c);
    c->Handle()->IntersectClipRect(l.items.Left, l.items.Top, l.items.Right, l.items.Bottom);
    c->Brush()->SetColor(Color());
    c->FillRect(l.items);
    for (int i = m_topIndex; i < m_items->Count(); ++i) {
      TRect ir = ItemRect(i);
      // Stops at the first line that starts below the area, so a last line partly in view is still
      // drawn.
      if (ir.Top >= l.items.Bottom) break;
      bool selected = Selected(i);
      c->Brush()->SetColor(selected ? clHighlight : Color());
      c->Font()->SetColor(selected ? clHighlightText : Font()->Color());
      c->FillRect(ir);
      c->Brush()->SetStyle(bsClear);
      // Just the text's left edge moves with the horizontal scroll; the highlight and the focus
      // rectangle keep the full visible width.
      DrawItem(*c, i, {ir.Left - m_horzPos, ir.Top, ir.Right, ir.Bottom}, selected);
      c->Brush()->SetStyle(bsSolid);
      if (i == m_itemIndex && Focused()) c->DrawFocusRect(ir);
    }
  }
  m_vbar.Paint(*c);
  m_hbar.Paint(*c);
  if (l.vbar && l.hbar) {
    // The square where the two bars meet.
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({m_hbar.Bounds().Right, m_vbar.Bounds().Bottom, m_vbar.Bounds().Right, m_hbar.Bounds().Bottom});
  }
}

void TCustomListBox::DrawItem(TCanvas& c, int Index, TRect Rect, bool Selected) {
  (void)Selected;
  int x = Rect.Left + 2;
  if (m_tabStops.empty()) {
    c.TextOut(x, Rect.Top, (*m_items)[Index]);
  } else {
    // The last x is where tab stops are counted from, so the columns move with the text when it
    // scrolls sideways.
    c.TabbedTextOut(x, Rect.Top, (*m_items)[Index], m_tabStops, x);
  }
}

void TListBox::Publish(TPublisher<TListBox>& p) {
  publish::Align(p);
  publish::Color(p, clWindow);
  publish::Drag(p);
  publish::Enabled(p);
  p.Bool("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, true);
  publish::Font(p);
  // The getter gives the height in use, measured if need be and at least 1, so comparing it with 0
  // wouldn't tell whether a height was set.
  p.Integer("ItemHeight", [](const TListBox& l) { return l.ItemHeight(); }, &TListBox::SetItemHeight, 0)
      .NoDefault();
  p.Strings("Items", [](const TListBox& l) { return l.ItemsList(); });
  p.Bool("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  p.Bool("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false);
  publish::Tab(p, true);
  publish::Visible(p);
  publish::MouseEvents(p);
  publish::KeyEvents(p);
}

}  // namespace qk
