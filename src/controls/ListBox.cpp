// TCustomListBox and TListBox: items, selection by mouse and keys,
// scrolling, and the list box messages that every change goes through.
#include "quorvelkit/controls/StdCtrls.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/Style3D.h"

namespace qk {

namespace {
constexpr int kBorder = 2;
constexpr std::size_t kMaxTabStops = 128;
}  // namespace

// --- the item view

int TListBoxStrings::Count() const { return static_cast<int>(m_owner.Perform(LB_GETCOUNT)); }

const std::string& TListBoxStrings::operator[](int index) const {
  return m_owner.ItemsList()->Strings(index);
}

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

void TListBoxStrings::Assign(const TStringList& source) {
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add(source[i]);
}

// --- TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), m_items(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 121, 97);
  // Clicks are selections: Click fires when the user changes the selection.
  SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
  SetColor(clWindow);
  SetTabStop(true);
}

int TCustomListBox::ItemHeight() const {
  if (m_itemHeight > 0) return m_itemHeight;
  return std::max(1, detail::MeasureCanvas(Font()).TextHeight("Wg"));
}

void TCustomListBox::SetItemHeight(int v) {
  if (v == m_itemHeight) return;
  m_itemHeight = std::max(0, v);
  Invalidate();
}

void TCustomListBox::SetSorted(bool v) {
  if (v == m_sorted) return;
  m_sorted = v;
  m_items->SetSorted(v);
  Invalidate();
}

int TCustomListBox::VisibleItems() const {
  return std::max(1, (Height() - 2 * kBorder) / ItemHeight());
}

TRect TCustomListBox::ItemRect(int index) const {
  int y = kBorder + (index - m_topIndex) * ItemHeight();
  return {kBorder, y, Width() - kBorder, y + ItemHeight()};
}

int TCustomListBox::ItemAtPos(TPoint p, bool existing) const {
  if (p.Y < kBorder) return existing ? -1 : m_topIndex;
  int index = m_topIndex + (p.Y - kBorder) / ItemHeight();
  if (index < m_items->Count()) return index;
  return existing ? -1 : m_items->Count();
}

void TCustomListBox::SetItemIndex(int v) {
  if (v == m_itemIndex) return;
  Perform(LB_SETCURSEL, static_cast<WPARAM>(v));
}

void TCustomListBox::SetTopIndex(int v) { Perform(LB_SETTOPINDEX, static_cast<WPARAM>(v)); }

void TCustomListBox::EnsureVisible(int index) {
  if (index < 0) return;
  if (index < m_topIndex) SetTopIndex(index);
  else if (index >= m_topIndex + VisibleItems()) SetTopIndex(index - VisibleItems() + 1);
}

void TCustomListBox::Loaded() {
  TCustomControl::Loaded();
  if (m_itemIndex >= m_items->Count()) m_itemIndex = -1;
}

void TCustomListBox::Dispatch(TMessage& m) {
  auto index = static_cast<int>(static_cast<std::intptr_t>(m.WParam));
  switch (m.Msg) {
    case LB_ADDSTRING: {
      const auto* s = reinterpret_cast<const std::string*>(m.LParam);
      m.Result = m_items->Add(s ? *s : std::string());
      Invalidate();
      return;
    }
    case LB_INSERTSTRING: {
      const auto* s = reinterpret_cast<const std::string*>(m.LParam);
      if (index < 0 || index > m_items->Count()) index = m_items->Count();
      m_items->Insert(index, s ? *s : std::string());
      if (m_itemIndex >= index) ++m_itemIndex;
      m.Result = index;
      Invalidate();
      return;
    }
    case LB_DELETESTRING:
      if (index < 0 || index >= m_items->Count()) {
        m.Result = static_cast<LRESULT>(static_cast<std::int32_t>(LB_ERR));
        return;
      }
      m_items->Delete(index);
      if (m_itemIndex == index) m_itemIndex = -1;
      else if (m_itemIndex > index) --m_itemIndex;
      m_topIndex = std::clamp(m_topIndex, 0, std::max(0, m_items->Count() - 1));
      m.Result = m_items->Count();
      Invalidate();
      return;
    case LB_RESETCONTENT:
      m_items->Clear();
      m_itemIndex = -1;
      m_topIndex = 0;
      Invalidate();
      return;
    case LB_SETCURSEL:
      if (index < -1 || index >= m_items->Count()) index = -1;
      m_itemIndex = index;
      EnsureVisible(index);
      m.Result = index < 0 ? static_cast<LRESULT>(static_cast<std::int32_t>(LB_ERR)) : index;
      Invalidate();
      return;
    case LB_GETCURSEL: m.Result = m_itemIndex; return;
    case LB_GETCOUNT: m.Result = m_items->Count(); return;
    case LB_GETTEXT:
      if (index < 0 || index >= m_items->Count()) {
        m.Result = static_cast<LRESULT>(static_cast<std::int32_t>(LB_ERR));
        return;
      }
      if (auto* out = reinterpret_cast<std::string*>(m.LParam)) *out = (*m_items)[index];
      m.Result = static_cast<LRESULT>((*m_items)[index].size());
      return;
    case LB_SETTOPINDEX:
      m_topIndex = std::clamp(index, 0, std::max(0, m_items->Count() - 1));
      Invalidate();
      return;
    case LB_SETTABSTOPS: {
      // WParam stops in dialog units at LParam; more than the list box keeps
      // are refused (result 0).
      auto count = static_cast<std::size_t>(m.WParam);
      const auto* stops = reinterpret_cast<const int*>(m.LParam);
      if (count > kMaxTabStops || (count > 0 && !stops)) {
        m.Result = 0;
        return;
      }
      std::uint32_t units = Platform().GetDialogBaseUnits();
      int lo = static_cast<int>(units & 0xFFFF);
      m_tabStops.clear();
      for (std::size_t i = 0; i < count; ++i) m_tabStops.push_back(stops[i] * lo / 4);
      m.Result = 1;
      Invalidate();
      return;
    }
    case LB_SETHORIZONTALEXTENT: m_horzExtent = index; return;
    case LB_GETHORIZONTALEXTENT: m.Result = m_horzExtent; return;
    default: TCustomControl::Dispatch(m); return;
  }
}

void TCustomListBox::SelectByUser(int index) {
  if (index < 0 || index >= m_items->Count() || index == m_itemIndex) return;
  Perform(LB_SETCURSEL, static_cast<WPARAM>(index));
  Click();
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  if (CanFocus() && !Focused()) SetFocus();
  if (alive.expired()) return;  // OnEnter freed the list
  if (Button == mbLeft) SelectByUser(ItemAtPos({X, Y}, true));
  if (!alive.expired()) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
  // Dragging with the button down moves the selection, scrolling at the edges.
  if (Shift.Contains(ssLeft) && MouseCapture()) {
    int index = std::clamp(ItemAtPos({X, Y}, false), 0, std::max(0, m_items->Count() - 1));
    if (Y < 0) index = std::max(0, m_topIndex - 1);
    const std::weak_ptr<void> alive = AliveToken();
    SelectByUser(index);
    if (alive.expired()) return;  // OnClick freed the list
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListBox::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyDown(Key, Shift);
  if (alive.expired()) return;  // OnKeyDown freed the list
  int last = m_items->Count() - 1;
  if (last < 0) return;
  int cur = m_itemIndex;
  int page = VisibleItems();
  switch (Key) {
    case VK_UP: SelectByUser(std::max(0, cur - 1)); break;
    case VK_DOWN: SelectByUser(std::min(last, cur + 1)); break;
    case VK_PRIOR: SelectByUser(std::max(0, cur - page + 1)); break;
    case VK_NEXT: SelectByUser(std::min(last, std::max(0, cur) + page - 1)); break;
    case VK_HOME: SelectByUser(0); break;
    case VK_END: SelectByUser(last); break;
    default: break;
  }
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

void TCustomListBox::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  DrawSunkenFrame(*c, r);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  c->Font()->Assign(Font());
  for (int i = m_topIndex; i < m_items->Count(); ++i) {
    TRect ir = ItemRect(i);
    if (ir.Top >= r.Bottom) break;
    ir = IntersectRect(ir, r);
    bool selected = i == m_itemIndex;
    c->Brush()->SetColor(selected ? clHighlight : Color());
    c->Font()->SetColor(selected ? clHighlightText : Font()->Color());
    c->FillRect(ir);
    c->Brush()->SetStyle(bsClear);
    if (m_tabStops.empty()) {
      c->TextOut(ir.Left + 2, ir.Top, (*m_items)[i]);
    } else {
      c->TabbedTextOut(ir.Left + 2, ir.Top, (*m_items)[i], m_tabStops, ir.Left + 2);
    }
    c->Brush()->SetStyle(bsSolid);
    if (selected && Focused()) c->DrawFocusRect(ir);
  }
}

void TListBox::Publish(TPublisher<TListBox>& p) {
  publish::Align(p);
  publish::Color(p, clWindow);
  publish::Drag(p);
  publish::Enabled(p);
  publish::Font(p);
  p.Integer("ItemHeight", [](const TListBox& l) { return l.ItemHeight(); }, &TListBox::SetItemHeight, 0)
      .NoDefault();
  p.Strings("Items", [](const TListBox& l) { return l.ItemsList(); });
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
