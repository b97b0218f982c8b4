// TComboBox: a line of text with a list to choose it from. csDropDown
// edits the text and drops the list in a popup; csDropDownList only
// chooses (the text is the chosen line); csSimple shows the list below the
// edit all the time.
#pragma once

#include "quorvelkit/controls/StdCtrls.h"

namespace qk {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
const TTypeInfo* ComboBoxStyleType();

class TComboPopup;
class TComboEdit;
class TComboList;

// Keys: Up and Down choose the previous or next line (also while closed),
// Alt+Down or F4 opens and closes the list, Enter chooses the line under
// the highlight and closes, Escape closes without choosing.
class TComboBox : public TCustomControl {
  QK_CLASS(TComboBox, TCustomControl)
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  static void Publish(TPublisher<TComboBox>& p);

  TComboBoxStyle Style() const { return m_style; }
  void SetStyle(TComboBoxStyle v);
  TStringList* Items() const { return m_items.get(); }
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int v);
  int DropDownCount() const { return m_dropDownCount; }
  void SetDropDownCount(int v) { m_dropDownCount = std::clamp(v, 1, 100); }
  bool Sorted() const { return m_sorted; }
  void SetSorted(bool v);
  int MaxLength() const;
  void SetMaxLength(int v);
  bool DroppedDown() const;
  void SetDroppedDown(bool v);
  // The edit of csDropDown and csSimple (null for csDropDownList).
  TEdit* EditControl() const { return m_edit; }
  // The list: the popup's while dropped, or the one below a csSimple edit.
  TListBox* ListControl() const;

  TNotifyEvent OnChange, OnDropDown;

  void Paint() override;
  void Loaded() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  virtual void Change();
  virtual void DropDown();
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void CMTextChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  friend class TComboList;
  friend class TComboEdit;
  // A key from the combo or its edit; true when it was used.
  bool HandleKey(std::uint16_t key, TShiftState shift);
  void Choose(int index);
  void CloseUp(bool choose);
  void Rebuild();
  void LayoutParts();
  int EditHeight() const;
  TRect ButtonRect() const;
  void SortItems();

  TComboBoxStyle m_style = csDropDown;
  std::unique_ptr<TStringList> m_items;
  int m_itemIndex = -1;
  int m_dropDownCount = 8;
  bool m_sorted = false;
  int m_maxLength = 0;
  TEdit* m_edit = nullptr;
  TComboList* m_simpleList = nullptr;
  TComboPopup* m_popup = nullptr;
  bool m_syncing = false;
};

}  // namespace qk
