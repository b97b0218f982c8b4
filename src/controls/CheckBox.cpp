// TCheckBox, TGroupBox and TRadioGroup.
#include "quorvelkit/controls/CheckBox.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"

namespace qk {

// Implements a check box and two framed containers, one of which fills itself with radio buttons
// made from a string list. The check box feeds mouse and space-bar input through m_press and calls
// Toggle when a press completes; accelerators call Toggle directly, and each route ends in
// SetState, which repaints and then fires Click. The radio group keeps m_buttons in step with
// m_items and holds the chosen line in m_itemIndex. While csLoading is set, setters only store
// values or skip Click, and Loaded later builds the buttons. User handlers may free a control, so
// code after them checks an alive token or touches nothing more.
const TTypeInfo* CheckBoxStateType() {
  static const TTypeInfo* t = EnumType("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
  return t;
}

// Draws a 13 x 13 box whose top left corner is (left, top). Two one-pixel bevels leave the 9 x 9
// interior, and the tick starts 3 pixels in, two for the bevels and one as margin. A pressed box
// takes the face colour, so holding the button down shows before the state changes.
void DrawCheckBoxSquare(TCanvas& c, int left, int top, TCheckBoxState state, bool enabled,
                        bool pressed) {
  TRect r{left, top, left + 13, top + 13};
  Frame3D(&c, r, clBtnShadow, clBtnHighlight, 1);
  Frame3D(&c, r, cl3DDkShadow, cl3DLight, 1);
  bool faceFill = !enabled || pressed || state == cbGrayed;
  c.Brush()->SetColor(faceFill ? clBtnFace : clWindow);
  c.FillRect(r);
  if (state == cbUnchecked) return;
  // The tick, 7 x 7 inside the 9 x 9 interior.
  static constexpr const char* kTick[7] = {"......x", ".....xx", "x...xxx", "xx.xxx.",
                                           "xxxxx..", ".xxx...", "..x...."};
  // A grayed box shows the same tick as a checked one, only in the shadow colour, which a disabled
  // checked box uses too.
  TColor mark = !enabled || state == cbGrayed ? clBtnShadow : clWindowText;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (kTick[y][x] == 'x') c.SetPixels(left + 3 + x, top + 3 + y, mark);
}

// --- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csSetCaption, csDoubleClicks, csCaptureMouse});
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TCheckBox::Publish(TPublisher<TCheckBox>& p) {
  p.Enum("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, taRightJustify,
         AlignmentType());
  p.Bool("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false);
  publish::Caption(p);
  // Checked and State say the same; State alone is stored unless it is grayed.
  p.Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false);
  publish::Color(p, clBtnFace);
  publish::Drag(p);
  publish::Enabled(p);
  publish::Font(p);
  publish::ParentColor(p);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  // The predicate lets State into the stored form only while it is cbGrayed, the one value that
  // the boolean Checked has no way to express.
  p.Enum("State", &TCheckBox::State, &TCheckBox::SetState, cbUnchecked, CheckBoxStateType())
      .Stored([](const TCheckBox& c) { return c.State() == cbGrayed; });
  publish::Tab(p, true);
  publish::Visible(p);
  publish::MouseEvents(p);
  publish::KeyEvents(p);
}

void TCheckBox::SetAlignment(TAlignment v) {
  if (v == m_alignment) return;
  m_alignment = v;
  Invalidate();
}

// Every real change of state comes through here, from code as well as from the user, so assigning
// State also fires Click. Setting the present value does nothing, and loading a stored state stays
// silent. Click is last because its handler may free the control.
void TCheckBox::SetState(TCheckBoxState v) {
  if (v == m_state) return;
  m_state = v;
  Invalidate();
  if (!ComponentState().Contains(csLoading)) Click();
}

// Steps unchecked, checked, grayed and back to unchecked, leaving out grayed unless m_allowGrayed
// is set. A box that is already grayed leaves that state on the next toggle even when
// m_allowGrayed is off.
void TCheckBox::Toggle() {
  switch (m_state) {
    case cbUnchecked:
      SetState(cbChecked);
      break;
    case cbChecked:
      SetState(m_allowGrayed ? cbGrayed : cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbUnchecked);
      break;
  }
}

void TCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // When m_press answers false the method returns at once, without the inherited call or any
  // further use of this object.
  if (Button == mbLeft && !m_press.MouseDown(*this)) return;
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCheckBox::MouseMove(TShiftState Shift, int X, int Y) {
  m_press.MouseMove(*this, {X, Y});
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  // Toggle runs the Click handler, which may destroy this check box, so the token taken beforehand
  // decides whether the inherited call is still possible.
  if (Button == mbLeft && m_press.MouseUp(*this)) Toggle();
  if (!alive.expired()) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCheckBox::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (Key == VK_SPACE) m_press.SpaceDown(*this);
  TCustomControl::KeyDown(Key, Shift);
}

void TCheckBox::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  std::weak_ptr<void> alive = AliveToken();
  // The inherited call goes first and gets Key by reference, so if it changes Key to something
  // other than VK_SPACE, the release no longer toggles the box.
  TCustomControl::KeyUp(Key, Shift);
  if (alive.expired()) return;
  if (Key == VK_SPACE && m_press.SpaceUp(*this)) Toggle();
}

// An accelerator acts as a complete click: it takes the focus and toggles without passing through
// m_press. Result is set to 1 only when the character was used, which leaves it unclaimed for
// other controls otherwise.
void TCheckBox::CMDialogChar(TMessage& m) {
  if (IsAccel(static_cast<unsigned>(m.WParam), Caption()) && CanFocus()) {
    SetFocus();
    Toggle();
    m.Result = 1;
  }
}

void TCheckBox::CMEnter(TMessage& m) {
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMEnter(m);
}

void TCheckBox::CMExit(TMessage& m) {
  // Drops a press still in progress, since its release may never arrive here once the focus has
  // gone.
  m_press.Cancel();
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMExit(m);
}

void TCheckBox::Paint() {
  if (TCanvas* c = Canvas())
    detail::PaintIndicatorControl(
        *this, *c, m_alignment == taRightJustify, 13, 4, [&](int left, int top) {
          DrawCheckBoxSquare(*c, left, top, m_state, Enabled(), m_press.Pressed());
        });
}

// --- TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                   csReplicatable});
  SetBounds(0, 0, 185, 105);
  SetColor(clBtnFace);
}

// Keeps aligned children clear of the frame and caption: one text line plus a pixel at the top,
// one pixel on the other sides. With a text height of 13, a 185 x 105 client area becomes {1, 14,
// 184, 104}.
void TCustomGroupBox::AdjustClientRect(TRect& r) const {
  int h = detail::MeasureCanvas(Font()).TextHeight("0");
  r = {r.Left + 1, r.Top + h + 1, r.Right - 1, r.Bottom - 1};
}

void TCustomGroupBox::CMTextChanged(TMessage& m) {
  TCustomControl::CMTextChanged(m);
  Invalidate();
}

void TCustomGroupBox::CMFontChanged(TMessage& m) {
  TCustomControl::CMFontChanged(m);
  // AdjustClientRect depends on the height of the font, so aligned children have to be placed
  // again.
  Realign();
}

void TCustomGroupBox::CMDialogChar(TMessage& m) {
  // The caption's accelerator moves into the group.
  if (IsAccel(static_cast<unsigned>(m.WParam), Caption()) && Enabled() && Showing()) {
    for (int i = 0; i < ControlCount(); ++i) {
      TWinControl* w = Controls(i)->AsWinControl();
      if (w && w->CanFocus() && w->TabStop()) {
        w->SetFocus();
        m.Result = 1;
        return;
      }
    }
    return;
  }
  TCustomControl::CMDialogChar(m);
}

void TCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  c->Font()->Assign(Font());
  TRect all = ClientRect();
  c->Brush()->SetColor(Color());
  c->FillRect(all);
  int h = c->TextHeight("0");
  // The etched frame: white one pixel right and down of the grey.
  TRect r{1, h / 2, all.Right, all.Bottom};
  c->Brush()->SetColor(clBtnHighlight);
  // The top edge lies at half the text height so that it runs through the middle of the caption.
  // For height 13 in a 185 x 105 box, the highlight frame is {1, 6, 185, 105} and the shadow frame
  // {0, 5, 184, 104}.
  c->FrameRect(r);
  r = r.Offset(-1, -1);
  c->Brush()->SetColor(clBtnShadow);
  c->FrameRect(r);
  if (Caption().empty()) return;
  TRect t{8, 0, all.Right - 8, h};
  // DT_CALCRECT draws nothing and shrinks t to the size of the caption; filling t then wipes out
  // just the piece of frame behind the text.
  c->DrawText(Caption(), t, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
  c->Brush()->SetColor(Color());
  c->FillRect(t);
  detail::DrawCaption(*c, Caption(), t, gdi::DT_LEFT | gdi::DT_SINGLELINE, Enabled());
}

void TGroupBox::Publish(TPublisher<TGroupBox>& p) {
  publish::Align(p);
  publish::Caption(p);
  publish::Color(p, clBtnFace);
  publish::Drag(p);
  publish::Enabled(p);
  publish::Font(p);
  publish::ParentColor(p);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  publish::Tab(p, false);
  publish::Visible(p);
  publish::MouseEvents(p);
  publish::OnEnter(p), publish::OnExit(p);
}

// --- TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), m_items(std::make_unique<TStringList>()) {
  // Changes to the lines during loading are ignored, because Loaded builds all the buttons in one
  // go.
  m_items->OnChange = [this] {
    if (!ComponentState().Contains(csLoading)) UpdateButtons();
  };
}

// The buttons are owned by the group: they are gone (and have left
// m_buttons through Notification) before this runs.
TCustomRadioGroup::~TCustomRadioGroup() {
  m_items->OnChange = nullptr;
  m_buttons.clear();
}

void TCustomRadioGroup::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGroupBox::Notification(AComponent, Operation);
  // Forgets a button that is being destroyed, whoever frees it, so m_buttons holds no dangling
  // pointer.
  if (Operation == opRemove) std::erase(m_buttons, AComponent);
}

// During loading the buttons may not exist yet, so the raw value is kept for Loaded. Afterwards it
// is clamped: with three buttons, 7 becomes 2 and -5 becomes -1, and with none everything becomes
// -1.
void TCustomRadioGroup::SetItemIndex(int v) {
  if (ComponentState().Contains(csLoading)) {
    m_itemIndex = v;
    return;
  }
  v = std::clamp(v, -1, ButtonCount() - 1);
  if (v == m_itemIndex) return;
  // While this is set, ButtonClicked ignores whatever clicks SetChecked raises, so a change made
  // from code does not fire the group's Click.
  m_updating = true;
  if (m_itemIndex >= 0 && m_itemIndex < ButtonCount()) Buttons(m_itemIndex)->SetChecked(false);
  m_itemIndex = v;
  if (v >= 0) Buttons(v)->SetChecked(true);
  m_updating = false;
}

void TCustomRadioGroup::SetColumns(int v) {
  // The lower limit of 1 also protects ArrangeButtons, which divides by m_columns.
  v = std::clamp(v, 1, 16);
  if (v == m_columns) return;
  m_columns = v;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  int want = m_itemIndex;
  // Resetting to -1 makes SetItemIndex see a change and check the button instead of returning
  // early. It also clamps the stored value, so 5 with three items ends as 2. SetItemIndex merely
  // stores while csLoading is set, so that state must have ended by now.
  m_itemIndex = -1;
  UpdateButtons();
  SetItemIndex(want);
}

void TCustomRadioGroup::ButtonClicked(int index) {
  if (m_updating) return;
  m_itemIndex = index;
  Click();
}

void TCustomRadioGroup::UpdateButtons() {
  int n = m_items->Count();
  // Surplus buttons go from the end, which keeps the index captured by each remaining button's
  // OnClick correct. Each one leaves m_buttons before Free, so Notification finds nothing to
  // erase.
  while (ButtonCount() > n) {
    TRadioButton* b = m_buttons.back();
    m_buttons.pop_back();
    b->OnClick = nullptr;
    b->Free();
  }
  while (ButtonCount() < n) {
    auto* b = new TRadioButton(this);
    int index = ButtonCount();
    b->OnClick = [this, index](TObject*) { ButtonClicked(index); };
    b->SetParent(this);
    m_buttons.push_back(b);
  }
  m_updating = true;
  for (int i = 0; i < n; ++i) {
    Buttons(i)->SetCaption((*m_items)[i]);
    Buttons(i)->SetEnabled(Enabled());
    Buttons(i)->SetChecked(i == m_itemIndex);
  }
  m_updating = false;
  if (m_itemIndex >= n) m_itemIndex = -1;
  ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
  int n = ButtonCount();
  if (n == 0) return;
  int h = detail::MeasureCanvas(Font()).TextHeight("0");
  // Rounds up, and the buttons then fill column by column. Five buttons in two columns give three
  // per column; in a 185 x 105 group with text height 13, width is 87, room 87, height 29 and
  // topMargin 14, so button 4 lands at left 95, top 43. The early return for n == 0 keeps
  // perColumn from being a zero divisor.
  int perColumn = (n + m_columns - 1) / m_columns;
  int width = std::max(0, (Width() - 10) / m_columns);
  int room = std::max(0, Height() - h - 5);
  int height = room / perColumn;
  int topMargin = h + 1 + (room % perColumn) / 2;
  for (int i = 0; i < n; ++i) {
    Buttons(i)->SetBounds((i / perColumn) * width + 8, (i % perColumn) * height + topMargin, width,
                          height);
  }
}

void TCustomRadioGroup::Resize() {
  TCustomGroupBox::Resize();
  ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& m) {
  TCustomGroupBox::CMEnabledChanged(m);
  // The buttons are controls of their own, so the group's enabled state has to be copied to them.
  for (TRadioButton* b : m_buttons) b->SetEnabled(Enabled());
}

void TCustomRadioGroup::CMFontChanged(TMessage& m) {
  TCustomGroupBox::CMFontChanged(m);
  ArrangeButtons();
}

void TRadioGroup::Publish(TPublisher<TRadioGroup>& p) {
  publish::Align(p);
  publish::Caption(p);
  publish::Color(p, clBtnFace);
  p.Integer("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 1);
  publish::Drag(p);
  publish::Enabled(p);
  publish::Font(p);
  p.Integer("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, -1);
  p.Strings("Items", [](const TRadioGroup& g) { return g.Items(); });
  publish::ParentColor(p);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  publish::Tab(p, true);
  publish::Visible(p);
  publish::MouseEvents(p);
  publish::OnEnter(p), publish::OnExit(p);
}

}  // namespace qk
