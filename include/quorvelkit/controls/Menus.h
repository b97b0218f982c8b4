// Menu items and the popup menu.
// TPopupMenu::Popup shows the items in a popup window and returns at once;
// the chosen item's OnClick fires when the user clicks it, as the class
// library's popup menus deliver their command after the menu closes.
// Items with sub-items open a submenu beside their window (when the
// pointer rests on them, or by Right or Enter); separators ("-") are
// skipped, disabled items show grey and are never chosen, checked items
// carry a tick. While a menu is open it takes the keyboard: Up and Down
// move the highlight, Right and Enter open a submenu, Left and Escape
// close one level, Enter chooses, an item's accelerator ('&') chooses it.
#pragma once

#include <vector>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/rtl/Types.h"

namespace qk {

class TPopupWindow;
class TCustomForm;

// One item of a menu, with its sub-items. The item owns nothing; items
// are owned by the form like other components and nested by parent.
class TMenuItem : public TComponent {
  QK_CLASS(TMenuItem, TComponent)
  explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
  ~TMenuItem() override;
  static void Publish(TPublisher<TMenuItem>& p);

  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& v) { m_caption = v; }
  bool Checked() const { return m_checked; }
  void SetChecked(bool v) { m_checked = v; }
  // The default item is drawn bold and is what a double click chooses.
  bool Default() const { return m_default; }
  void SetDefault(bool v) { m_default = v; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v) { m_enabled = v; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool v) { m_visible = v; }
  const std::string& Hint() const { return m_hint; }
  void SetHint(const std::string& v) { m_hint = v; }
  bool IsLine() const { return m_caption == "-"; }

  int Count() const { return static_cast<int>(m_items.size()); }
  TMenuItem* Items(int i) const { return m_items.at(static_cast<std::size_t>(i)); }
  TMenuItem* Parent() const { return m_parent; }
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  int IndexOf(const TMenuItem* Item) const;

  TNotifyEvent OnClick;
  // Fires OnClick when the item is enabled.
  virtual void Click();

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 private:
  friend class TPopupMenu;
  std::string m_caption, m_hint;
  bool m_checked = false, m_default = false, m_enabled = true, m_visible = true;
  std::vector<TMenuItem*> m_items;
  TMenuItem* m_parent = nullptr;
  TComponent* m_menu = nullptr;  // the menu whose root holds this item
};

// A menu that pops up at a point, by itself on a right click (AutoPopup)
// over a control whose PopupMenu it is, or when Popup is called.
class TPopupMenu : public TComponent {
  QK_CLASS(TPopupMenu, TComponent)
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  static void Publish(TPublisher<TPopupMenu>& p);

  TMenuItem* Items() const { return m_items; }
  bool AutoPopup() const { return m_autoPopup; }
  void SetAutoPopup(bool v) { m_autoPopup = v; }
  TComponent* PopupComponent() const { return m_popupComponent; }
  void SetPopupComponent(TComponent* v) { m_popupComponent = v; }
  TNotifyEvent OnPopup;

  // Shows the menu with its top-left at the screen point (moved to stay
  // on the screen).
  virtual void Popup(int X, int Y);
  void CloseMenu();
  // The window showing a level of the menu (0: the items, 1: the open
  // submenu, ...); null when that level never opened.
  TCustomForm* Window(int level = 0) const;
  // How many levels are open now (0 when the menu is closed).
  int OpenLevels() const { return m_open; }
  // The highlighted item of an open level, or null.
  TMenuItem* HotItem(int level) const;
  // The item at a client point of a level's window, or null (lines and
  // hidden items never).
  TMenuItem* ItemAt(TPoint client, int level = 0) const;
  // Where an item (an index into that level's items) sits in the level's
  // window's client area.
  TRect ItemRect(int index, int level = 0) const;
  // The keyboard while the menu is open; both answer whether the menu
  // used the key (it takes every key while open).
  bool HandleKey(std::uint16_t Key);
  bool HandleChar(char Key);

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 private:
  TMenuItem* m_items;
  bool m_autoPopup = true;
  TComponent* m_popupComponent = nullptr;
  friend class TPopupWindow;
  // Opens `source`'s items as `level` at a screen point, closing deeper levels.
  void OpenLevel(int level, TMenuItem* source, TPoint at);
  void CloseLevels(int from);
  void OpenSubmenu(int level);
  void Choose(TMenuItem* item);
  std::vector<TPopupWindow*> m_levels;
  int m_open = 0;
};

// The popup menu that is open now, or null.
TPopupMenu* ActivePopupMenu();

}  // namespace qk
