// Check boxes and groups: TCheckBox (checked, unchecked, and grayed when
// AllowGrayed), TGroupBox (an etched frame with a caption around other
// controls) and TRadioGroup (a group box that makes one radio button per
// line of Items and keeps ItemIndex).
#pragma once

#include "quorvelkit/controls/StdCtrls.h"

namespace qk {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
const TTypeInfo* CheckBoxStateType();

// The classic 13 x 13 check box square at (left, top).
void DrawCheckBoxSquare(TCanvas& c, int left, int top, TCheckBoxState state, bool enabled, bool pressed);

// A check box. A click or Space steps Unchecked, Checked, then Grayed
// (with AllowGrayed) and back; every change of State fires OnClick, also
// when the program sets it, as the class library's check box does.
class TCheckBox : public TCustomControl {
  QK_CLASS(TCheckBox, TCustomControl)
  explicit TCheckBox(TComponent* AOwner);
  static void Publish(TPublisher<TCheckBox>& p);

  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);
  bool AllowGrayed() const { return m_allowGrayed; }
  void SetAllowGrayed(bool v) { m_allowGrayed = v; }
  bool Checked() const { return m_state == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return m_state; }
  void SetState(TCheckBoxState v);
  // The user's step to the next state.
  virtual void Toggle();

  void Paint() override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
  void CMDialogChar(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_BUTTON; }

 private:
  TAlignment m_alignment = taRightJustify;
  bool m_allowGrayed = false;
  TCheckBoxState m_state = cbUnchecked;
  TPressTracker m_press;
};

// A frame with a caption that holds other controls; its client area
// starts below the caption.
class TCustomGroupBox : public TCustomControl {
  QK_CLASS(TCustomGroupBox, TCustomControl)
  explicit TCustomGroupBox(TComponent* AOwner);
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;

 protected:
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
  QK_CLASS(TGroupBox, TCustomGroupBox)
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
  static void Publish(TPublisher<TGroupBox>& p);
};

// A group of radio buttons made from Items, laid out in Columns; the
// checked one is ItemIndex (-1: none). Choosing one by mouse or keys sets
// ItemIndex and fires OnClick. The buttons belong to the group and are not
// stored in form files; Items and ItemIndex are.
class TCustomRadioGroup : public TCustomGroupBox {
  QK_CLASS(TCustomRadioGroup, TCustomGroupBox)
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;

  TStringList* Items() const { return m_items.get(); }
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int v);
  int Columns() const { return m_columns; }
  void SetColumns(int v);
  // The button made for a line of Items.
  TRadioButton* Buttons(int index) const { return m_buttons.at(static_cast<std::size_t>(index)); }
  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void Resize() override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;

 private:
  void UpdateButtons();
  void ArrangeButtons();
  void ButtonClicked(int index);
  std::unique_ptr<TStringList> m_items;
  std::vector<TRadioButton*> m_buttons;
  int m_itemIndex = -1;
  int m_columns = 1;
  bool m_updating = false;
};

class TRadioGroup : public TCustomRadioGroup {
  QK_CLASS(TRadioGroup, TCustomRadioGroup)
  explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
  static void Publish(TPublisher<TRadioGroup>& p);
};

}  // namespace qk
