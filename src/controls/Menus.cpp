// TMenuItem, TPopupMenu and the popup window that shows a menu.
#include "quorvelkit/controls/Menus.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/StdCtrls.h"

namespace qk {

namespace {
// At most one menu is active: Popup closes the previous one before it opens its own. The pointer
// doesn't own the menu, so the destructor clears it.
TPopupMenu* g_activeMenu = nullptr;
TCustomForm* g_choosing = nullptr;  // the menu window whose click is choosing an item
constexpr int kItemHeight = 18;
constexpr int kLineHeight = 8;
constexpr int kTextLeft = 20;
}  // namespace

TPopupMenu* ActivePopupMenu() { return g_activeMenu; }

// --- TMenuItem

TMenuItem::~TMenuItem() {
  // Leaving the parent's list first keeps it from holding a dead pointer.
  if (m_parent) m_parent->Remove(this);
  // Sub-items are not deleted, only detached, so that their own destructors don't reach back to
  // this item.
  for (TMenuItem* i : m_items) i->m_parent = nullptr;
}

void TMenuItem::Publish(TPublisher<TMenuItem>& p) {
  p.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  p.Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
  p.Bool("Default", &TMenuItem::Default, &TMenuItem::SetDefault, false);
  p.Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
  p.String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  p.Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
  p.Event("OnClick", &TMenuItem::OnClick);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item || Item == this) return;
  // Removal comes before the clamp because a move within the same parent shortens the list: of 3
  // items, one moved to index 3 ends at 2, the last place.
  if (Item->m_parent) Item->m_parent->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  m_items.insert(m_items.begin() + Index, Item);
  Item->m_parent = this;
}

// Detaches without deleting; null, or an item that isn't here, changes nothing.
void TMenuItem::Remove(TMenuItem* Item) {
  std::erase(m_items, Item);
  if (Item && Item->m_parent == this) Item->m_parent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(m_items.begin(), m_items.end(), Item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void TMenuItem::Click() {
  if (!m_enabled) return;
  FireEvent(this, OnClick, this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // Each menu has a hidden root item. Items directly under it name the menu as their parent, and
  // SetParentComponent turns a menu back into that root.
  if (m_parent && m_parent->m_menu && m_parent->m_menu != m_parent) return m_parent->m_menu;
  return m_parent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (auto* menu = dynamic_cast<TPopupMenu*>(Value)) {
    menu->Items()->Add(this);
  } else if (auto* item = dynamic_cast<TMenuItem*>(Value)) {
    item->Add(this);
  }
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent*) {
  // Walks a copy, so Proc may add, move or remove items without upsetting the loop.
  for (TMenuItem* i : std::vector<TMenuItem*>(m_items)) Proc(i);
}

// --- the popup window

namespace {

// Disabled items count as selectable: they can be highlighted, and code that acts on an item tests
// Enabled itself.
bool Selectable(const TMenuItem* item) { return item->Visible() && !item->IsLine(); }

// The tick of a checked item, 7 x 7.
void DrawTick(TCanvas& c, int left, int top, TColor color) {
  static constexpr const char* kTick[7] = {"......x", ".....xx", "x...xxx", "xx.xxx.",
                                           "xxxxx..", ".xxx...", "..x...."};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (kTick[y][x] == 'x') c.SetPixels(left + x, top + y, color);
}

// The arrow of an item with a submenu: a triangle pointing right, 4 x 7.
void DrawSubmenuArrow(TCanvas& c, int left, int top, TColor color) {
  c.Brush()->SetColor(color);
  // The columns are 7, 5, 3 and 1 pixels high, centred on the same row.
  for (int i = 0; i < 4; ++i) c.FillRect({left + i, top + i, left + i + 1, top + 7 - i});
}

}  // namespace

// One level of an open menu: the items of `source`, one highlighted.
class TPopupWindow : public TCustomForm {
  QK_CLASS(TPopupWindow, TCustomForm)
  explicit TPopupWindow(TComponent* AOwner) : TCustomForm(AOwner) {
    m_popup = true;
    SetBorderStyle(bsNone);
    SetColor(clMenu);
  }
  // Not owned. The menu's destructor sets this and source to null when the window has to outlive
  // it, so the handlers test both.
  TPopupMenu* menu = nullptr;
  TMenuItem* source = nullptr;
  int level = 0;
  // An index into source, counting hidden items and lines; -1 when nothing is highlighted.
  int hot = -1;

  // Adds up the visible items from 3 pixels down, so after an item and a line the next item spans
  // 29 to 47. OpenLevel must add the same heights for the window to fit. A hidden item gives an
  // empty rectangle.
  TRect ItemRectAt(int index) const {
    int y = 3;
    int width = ClientWidth();
    for (int i = 0; source && i < source->Count(); ++i) {
      TMenuItem* item = source->Items(i);
      if (!item->Visible()) continue;
      int h = item->IsLine() ? kLineHeight : kItemHeight;
      if (i == index) return {3, y, width - 3, y + h};
      y += h;
    }
    return {};
  }

  TMenuItem* ItemAtPoint(TPoint p) const {
    for (int i = 0; source && i < source->Count(); ++i) {
      TMenuItem* item = source->Items(i);
      if (Selectable(item) && ItemRectAt(i).Contains(p)) return item;
    }
    return nullptr;
  }

  void SetHot(int index) {
    if (index == hot) return;
    hot = index;
    Invalidate();
  }

  void Paint() override {
    TCanvas* c = Canvas();
    if (!c || !source) return;
    TRect r = ClientRect();
    c->Brush()->SetColor(clMenu);
    c->FillRect(r);
    TRect frame = r;
    Frame3D(c, frame, clBtnFace, cl3DDkShadow, 1);
    Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
    for (int i = 0; i < source->Count(); ++i) {
      TMenuItem* item = source->Items(i);
      if (!item->Visible()) continue;
      TRect ir = ItemRectAt(i);
      if (item->IsLine()) {
        // A dark row over a light one makes the line look engraved.
        int y = ir.Top + ir.Height() / 2 - 1;
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(ir.Left + 1, y);
        c->LineTo(ir.Right - 1, y);
        c->Pen()->SetColor(clBtnHighlight);
        c->MoveTo(ir.Left + 1, y + 1);
        c->LineTo(ir.Right - 1, y + 1);
        continue;
      }
      bool isHot = i == hot;
      c->Brush()->SetColor(isHot ? clHighlight : clMenu);
      c->FillRect(ir);
      // OpenLevel measures with the same style, so a bold caption fits the width.
      c->Font()->SetStyle(item->Default() ? TFontStyles{fsBold} : TFontStyles{});
      TColor text = !item->Enabled() ? clGrayText : isHot ? clHighlightText : clMenuText;
      int ty = ir.Top + (ir.Height() - c->TextHeight("Wg")) / 2;
      TRect tr{ir.Left + kTextLeft, ty, ir.Right, ir.Bottom};
      c->Brush()->SetStyle(bsClear);
      if (!item->Enabled() && !isHot) {
        // Disabled: embossed, white below and right of the grey.
        TRect shadow = tr.Offset(1, 1);
        c->Font()->SetColor(clBtnHighlight);
        c->DrawText(item->Caption(), shadow, gdi::DT_LEFT | gdi::DT_SINGLELINE);
      }
      c->Font()->SetColor(text);
      c->DrawText(item->Caption(), tr, gdi::DT_LEFT | gdi::DT_SINGLELINE);
      c->Brush()->SetStyle(bsSolid);
      int mid = ir.Top + (ir.Height() - 7) / 2;
      if (item->Checked()) DrawTick(*c, ir.Left + 6, mid, text);
      if (item->Count() > 0) DrawSubmenuArrow(*c, ir.Right - 12, mid, text);
    }
  }

  void MouseMove(TShiftState Shift, int X, int Y) override {
    TCustomForm::MouseMove(Shift, X, Y);
    if (!menu || !source) return;
    TMenuItem* item = ItemAtPoint({X, Y});
    // Over a line or the border the highlight and any open submenu stay as they are.
    if (!item) return;
    int index = source->IndexOf(item);
    if (index == hot && menu->OpenLevels() > level + 1) return;
    // Must come first: OpenSubmenu opens whatever item is highlighted.
    SetHot(index);
    // Resting on an item with sub-items opens them; on another item, the
    // deeper levels close.
    if (item->Count() > 0 && item->Enabled()) menu->OpenSubmenu(level);
    else menu->CloseLevels(level + 1);
  }

  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomForm::MouseUp(Button, Shift, X, Y);
    if (!menu) return;
    TMenuItem* item = ItemAtPoint({X, Y});
    // An item with sub-items isn't chosen by a click; moving onto it has already opened them.
    if (!item || !item->Enabled() || item->Count() > 0) return;
    // Tells the menu's destructor that this window is still running a method and can't be deleted
    // yet.
    g_choosing = this;
    menu->Choose(item);  // may free the menu: touch nothing after it
    g_choosing = nullptr;
  }
};

// --- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), m_items(new TMenuItem(nullptr)) {
  // Marks the hidden root, by which its items find the menu in GetParentComponent.
  m_items->m_menu = this;
}

TPopupMenu::~TPopupMenu() {
  if (g_activeMenu == this) g_activeMenu = nullptr;
  // A window handling the very click whose handler frees this menu goes
  // once that message is done; the others go now.
  for (TPopupWindow* w : m_levels) {
    if (w != g_choosing) {
      delete w;
      continue;
    }
    // Cut off from the menu, the window ignores paint and mouse messages that reach it before it
    // is released.
    w->menu = nullptr;
    w->source = nullptr;
    w->Hide();
    w->Release();
  }
  // Items owned by the form stay; they only leave this menu.
  while (m_items->Count() > 0) m_items->Remove(m_items->Items(m_items->Count() - 1));
  delete m_items;
}

void TPopupMenu::Publish(TPublisher<TPopupMenu>& p) {
  p.Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true);
  p.Event("OnPopup", &TPopupMenu::OnPopup);
}

void TPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  m_items->GetChildren(Proc, Root);
}

TRect TPopupMenu::ItemRect(int index, int level) const {
  // Tests against the windows made so far, not the levels open: closed levels keep a hidden window
  // for reuse.
  if (level < 0 || level >= static_cast<int>(m_levels.size())) return {};
  return m_levels[static_cast<std::size_t>(level)]->ItemRectAt(index);
}

TMenuItem* TPopupMenu::ItemAt(TPoint p, int level) const {
  if (level < 0 || level >= static_cast<int>(m_levels.size())) return nullptr;
  return m_levels[static_cast<std::size_t>(level)]->ItemAtPoint(p);
}

TMenuItem* TPopupMenu::HotItem(int level) const {
  // Tests m_open instead, since a closed level's window still holds its old source and highlight.
  if (level < 0 || level >= m_open) return nullptr;
  TPopupWindow* w = m_levels[static_cast<std::size_t>(level)];
  return w->hot >= 0 && w->hot < w->source->Count() ? w->source->Items(w->hot) : nullptr;
}

TCustomForm* TPopupMenu::Window(int level) const {
  if (level < 0 || level >= static_cast<int>(m_levels.size())) return nullptr;
  return m_levels[static_cast<std::size_t>(level)];
}

// Shows source in the window for this level and closes anything deeper. The level above must
// already have its window, as a submenu may be placed against it.
void TPopupMenu::OpenLevel(int level, TMenuItem* source, TPoint at) {
  CloseLevels(level);
  while (static_cast<int>(m_levels.size()) <= level) {
    auto* w = new TPopupWindow(nullptr);
    w->menu = this;
    w->level = static_cast<int>(m_levels.size());
    m_levels.push_back(w);
  }
  TPopupWindow* w = m_levels[static_cast<std::size_t>(level)];
  w->source = source;
  w->hot = -1;
  // As wide as the widest caption, with room for the tick and the arrow.
  TCanvas& c = detail::MeasureCanvas(w->Font());
  // The height starts at 6 for the 3 pixels above and below the items, as ItemRectAt has it.
  int width = 60, height = 6;
  for (int i = 0; i < source->Count(); ++i) {
    TMenuItem* item = source->Items(i);
    if (!item->Visible()) continue;
    height += item->IsLine() ? kLineHeight : kItemHeight;
    c.Font()->SetStyle(item->Default() ? TFontStyles{fsBold} : TFontStyles{});
    TRect calc{0, 0, 0, 0};
    c.DrawText(item->Caption(), calc, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
    // A caption of 50 pixels gives 94: 20 on the left for the tick and 24 on the right for the
    // arrow and margins.
    width = std::max(width, calc.Right + kTextLeft + 24);
  }
  c.Font()->SetStyle({});
  // Stay on the screen: a submenu that would leave it on the right opens
  // to the left of its parent instead.
  TSize screen = Platform().ScreenSize();
  if (at.X + width > screen.cx) {
    if (level > 0) {
      TPopupWindow* parent = m_levels[static_cast<std::size_t>(level - 1)];
      // Overlaps the parent by 3 pixels, as a submenu on the right does.
      at.X = parent->Left() - width + 3;
    } else {
      at.X = screen.cx - width;
    }
  }
  if (at.Y + height > screen.cy) at.Y = screen.cy - height;
  // Last, so that a menu larger than the screen still shows its top left corner.
  at.X = std::max(0, at.X), at.Y = std::max(0, at.Y);
  w->SetBounds(at.X, at.Y, width, height);
  w->Show();
  w->Invalidate();
  m_open = level + 1;
}

void TPopupMenu::CloseLevels(int from) {
  for (int i = std::max(0, from); i < static_cast<int>(m_levels.size()); ++i) {
    if (m_levels[static_cast<std::size_t>(i)]->Visible()) m_levels[static_cast<std::size_t>(i)]->Hide();
  }
  // Only lowers the count: with 3 levels open, closing from 1 leaves 1, and closing from 5 leaves
  // 3.
  m_open = std::min(m_open, std::max(0, from));
}

void TPopupMenu::OpenSubmenu(int level) {
  TMenuItem* item = HotItem(level);
  if (!item || item->Count() == 0 || !item->Enabled()) return;
  TPopupWindow* w = m_levels[static_cast<std::size_t>(level)];
  // The submenu is already showing, and opening it again would lose its highlight.
  if (m_open > level + 1 && m_levels[static_cast<std::size_t>(level) + 1]->source == item) return;
  TRect ir = w->ItemRectAt(w->hot);
  // Going up by 3, the space above a window's first item, puts the first sub-item level with its
  // parent item.
  TPoint at = w->ClientToScreen({w->ClientWidth() - 3, ir.Top - 3});
  OpenLevel(level + 1, item, at);
}

void TPopupMenu::Choose(TMenuItem* item) {
  // Closing comes first because the click handler may free this menu or open another; no member is
  // used after Click.
  CloseMenu();
  item->Click();
}

void TPopupMenu::Popup(int X, int Y) {
  if (g_activeMenu && g_activeMenu != this) g_activeMenu->CloseMenu();
  // OnPopup runs before anything is measured, so its handler can still change the items. If the
  // call answers false, no member is touched again.
  if (!FireEvent(this, OnPopup, this)) return;
  OpenLevel(0, m_items, {X, Y});
  g_activeMenu = this;
}

void TPopupMenu::CloseMenu() {
  CloseLevels(0);
  if (g_activeMenu == this) g_activeMenu = nullptr;
}

// Keys go to the deepest open level. While a menu is open the answer is true even for keys it has
// no use for.
bool TPopupMenu::HandleKey(std::uint16_t Key) {
  if (m_open == 0) return false;
  int level = m_open - 1;
  TPopupWindow* w = m_levels[static_cast<std::size_t>(level)];
  TMenuItem* source = w->source;
  int n = source->Count();
  // The next selectable item from `from` in direction `step`, wrapping.
  auto next = [&](int from, int step) {
    for (int k = 1; k <= n; ++k) {
      // The extra + n is there because % keeps the sign: from 0 upwards in 5 items, -1 becomes 4.
      // With no items the loop doesn't run, so n is not 0 here.
      int i = ((from + step * k) % n + n) % n;
      if (Selectable(source->Items(i))) return i;
    }
    return -1;
  };
  switch (Key) {
    case VK_DOWN: w->SetHot(next(w->hot < 0 ? -1 : w->hot, 1)); break;
    // With nothing highlighted, Up starts from 0 and wraps to the last selectable item; Down
    // starts from -1 and reaches the first.
    case VK_UP: w->SetHot(next(w->hot < 0 ? 0 : w->hot, -1)); break;
    case VK_HOME: w->SetHot(next(-1, 1)); break;
    case VK_END: w->SetHot(next(0, -1)); break;
    case VK_RIGHT:
    case VK_RETURN: {
      TMenuItem* item = HotItem(level);
      if (!item) break;
      if (item->Count() > 0) {
        OpenSubmenu(level);
        // True if the submenu opened. A key then highlights its first selectable item, which
        // opening by mouse doesn't do.
        if (m_open > level + 1) {
          TPopupWindow* sub = m_levels[static_cast<std::size_t>(level) + 1];
          for (int i = 0; i < item->Count(); ++i) {
            if (Selectable(item->Items(i))) {
              sub->SetHot(i);
              break;
            }
          }
        }
      } else if (Key == VK_RETURN && item->Enabled()) {
        // The handler may free the menu, so nothing but the return follows.
        Choose(item);
      }
      break;
    }
    case VK_LEFT:
      if (level > 0) CloseLevels(level);
      break;
    case VK_ESCAPE:
      if (level > 0) CloseLevels(level);
      else CloseMenu();
      break;
    default: break;
  }
  return true;
}

bool TPopupMenu::HandleChar(char Key) {
  if (m_open == 0) return false;
  int level = m_open - 1;
  TPopupWindow* w = m_levels[static_cast<std::size_t>(level)];
  TMenuItem* source = w->source;
  for (int i = 0; i < source->Count(); ++i) {
    TMenuItem* item = source->Items(i);
    // The first enabled item with the matching accelerator wins; later ones with the same letter
    // aren't reached.
    if (!Selectable(item) || !item->Enabled() || !IsAccel(static_cast<unsigned char>(Key), item->Caption()))
      continue;
    // Must precede the next step, as the Right key acts on the highlighted item.
    w->SetHot(i);
    if (item->Count() > 0) HandleKey(VK_RIGHT);
    else Choose(item);
    // The loop has to end here: Choose may have freed the menu and the items it walks.
    break;
  }
  return true;
}

}  // namespace qk
