// TMenuItem, TPopupMenu and the popup window that shows a menu.
#include "quorvelkit/controls/Menus.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Application.h"

namespace qk {

namespace {
TPopupMenu* g_activeMenu = nullptr;
constexpr int kItemHeight = 18;
constexpr int kLineHeight = 8;
constexpr int kTextLeft = 20;
}  // namespace

TPopupMenu* ActivePopupMenu() { return g_activeMenu; }

// --- TMenuItem

TMenuItem::~TMenuItem() {
  if (m_parent) m_parent->Remove(this);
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
  if (Item->m_parent) Item->m_parent->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  m_items.insert(m_items.begin() + Index, Item);
  Item->m_parent = this;
}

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
  for (TMenuItem* i : std::vector<TMenuItem*>(m_items)) Proc(i);
}

// --- the popup window

class TPopupWindow : public TCustomForm {
  QK_CLASS(TPopupWindow, TCustomForm)
  explicit TPopupWindow(TComponent* AOwner) : TCustomForm(AOwner) {
    m_popup = true;
    SetBorderStyle(bsNone);
    SetColor(clMenu);
  }
  TPopupMenu* menu = nullptr;
  int hot = -1;

  void Paint() override {
    TCanvas* c = Canvas();
    if (!c || !menu) return;
    TRect r = ClientRect();
    c->Brush()->SetColor(clMenu);
    c->FillRect(r);
    TRect frame = r;
    Frame3D(c, frame, clBtnFace, cl3DDkShadow, 1);
    Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
    TMenuItem* items = menu->Items();
    for (int i = 0; i < items->Count(); ++i) {
      TMenuItem* item = items->Items(i);
      if (!item->Visible()) continue;
      TRect ir = menu->ItemRect(i);
      if (item->IsLine()) {
        int y = ir.Top + ir.Height() / 2 - 1;
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(ir.Left + 1, y);
        c->LineTo(ir.Right - 1, y);
        c->Pen()->SetColor(clBtnHighlight);
        c->MoveTo(ir.Left + 1, y + 1);
        c->LineTo(ir.Right - 1, y + 1);
        continue;
      }
      bool isHot = i == hot && item->Enabled();
      c->Brush()->SetColor(isHot ? clHighlight : clMenu);
      c->FillRect(ir);
      c->Brush()->SetStyle(bsClear);
      TFontStyles style = item->Default() ? TFontStyles{fsBold} : TFontStyles{};
      c->Font()->SetStyle(style);
      c->Font()->SetColor(!item->Enabled() ? clGrayText : isHot ? clHighlightText : clMenuText);
      int ty = ir.Top + (ir.Height() - c->TextHeight("Wg")) / 2;
      TRect tr = ir;
      tr.Left += kTextLeft;
      tr.Top = ty;
      c->DrawText(item->Caption(), tr, gdi::DT_LEFT | gdi::DT_SINGLELINE);
      if (item->Checked()) c->TextOut(ir.Left + 6, ty, "\xE2\x88\x9A");
      c->Brush()->SetStyle(bsSolid);
    }
  }

  void MouseMove(TShiftState Shift, int X, int Y) override {
    TCustomForm::MouseMove(Shift, X, Y);
    int was = hot;
    TMenuItem* item = menu ? menu->ItemAt({X, Y}) : nullptr;
    hot = item ? menu->Items()->IndexOf(item) : -1;
    if (hot != was) Invalidate();
  }

  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomForm::MouseUp(Button, Shift, X, Y);
    if (!menu) return;
    TMenuItem* item = menu->ItemAt({X, Y});
    if (!item || !item->Enabled()) return;
    menu->CloseMenu();
    item->Click();
  }
};

// --- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), m_items(new TMenuItem(nullptr)) {
  m_items->m_menu = this;
}

TPopupMenu::~TPopupMenu() {
  if (g_activeMenu == this) g_activeMenu = nullptr;
  delete m_window;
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

TRect TPopupMenu::ItemRect(int index) const {
  int y = 3;
  int width = m_window ? m_window->ClientWidth() : 0;
  for (int i = 0; i < m_items->Count(); ++i) {
    TMenuItem* item = m_items->Items(i);
    if (!item->Visible()) continue;
    int h = item->IsLine() ? kLineHeight : kItemHeight;
    if (i == index) return {3, y, width - 3, y + h};
    y += h;
  }
  return {};
}

TMenuItem* TPopupMenu::ItemAt(TPoint p) const {
  for (int i = 0; i < m_items->Count(); ++i) {
    TMenuItem* item = m_items->Items(i);
    if (item->Visible() && !item->IsLine() && ItemRect(i).Contains(p)) return item;
  }
  return nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
  if (g_activeMenu && g_activeMenu != this) g_activeMenu->CloseMenu();
  FireEvent(this, OnPopup, this);
  if (!m_window) {
    m_window = new TPopupWindow(nullptr);
    m_window->menu = this;
  }
  int width = 60, height = 6;
  for (int i = 0; i < m_items->Count(); ++i) {
    TMenuItem* item = m_items->Items(i);
    if (!item->Visible()) continue;
    height += item->IsLine() ? kLineHeight : kItemHeight;
    width = std::max(width, static_cast<int>(item->Caption().size()) * 7 + kTextLeft + 24);
  }
  m_window->hot = -1;
  m_window->SetBounds(X, Y, width, height);
  m_window->Show();
  m_window->Invalidate();
  g_activeMenu = this;
}

TCustomForm* TPopupMenu::Window() const { return m_window; }

void TPopupMenu::CloseMenu() {
  if (m_window) m_window->Hide();
  if (g_activeMenu == this) g_activeMenu = nullptr;
}

}  // namespace qk
