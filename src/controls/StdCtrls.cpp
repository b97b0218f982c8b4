// Labels, buttons and radio buttons.
#include "quorvelkit/controls/StdCtrls.h"

#include <algorithm>
#include <cctype>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/Style3D.h"
#include "quorvelkit/graphics/Bitmap.h"

namespace qk {

// Implements a text label, a push button and a radio button on top of the kit's control base
// classes. Their captions are drawn through DrawCaption, and IsAccel matches their accelerator
// keys. The label measures its text again when caption, font or layout properties change. The
// button turns Enter, Escape, space and its accelerator into Click, with TPressTracker holding the
// pressed state. The radio button sends its input to SetChecked, which unchecks its siblings.
// Taking focus can run a handler that frees the control, which is why several methods hold an
// AliveToken across such a call.
const TTypeInfo* AlignmentType() {
  static const TTypeInfo* t = EnumType("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  return t;
}

// Only the first single ampersand counts, and a doubled one is skipped as literal text. In "A &&
// &B" the pair at index 2 is passed over and the one at index 5 makes B the accelerator. A
// trailing ampersand marks nothing, and writing the bound as i + 1 < size keeps an empty string
// from underflowing.
bool IsAccel(unsigned Key, const std::string& Str) {
  for (std::size_t i = 0; i + 1 < Str.size(); ++i) {
    if (Str[i] != '&') continue;
    if (Str[i + 1] == '&') {
      ++i;
      continue;
    }
    // The cast to unsigned char matters for bytes above 127, which could otherwise reach toupper
    // as negative values, where its behaviour is undefined.
    return std::toupper(static_cast<unsigned char>(Str[i + 1])) ==
           std::toupper(static_cast<int>(Key & 0xFF));
  }
  return false;
}

namespace detail {

// Lends out one bitmap canvas, created on first use and kept for the life of the program, so text
// can be measured without the control having a canvas of its own. The font set here stays for the
// next caller, and a null font keeps whichever was used last.
TCanvas& MeasureCanvas(const TFont* font) {
  static TBitmap* scratch = [] {
    auto* b = new TBitmap();
    b->SetSize(1, 1);
    return b;
  }();
  TCanvas* c = scratch->Canvas();
  // Only a different font is copied: a copy drops the realised font, and
  // labels sizing themselves one after another mostly share theirs.
  if (font && !detail::SameFont(*c->Font(), *font)) c->Font()->Assign(font);
  return *c;
}

// Disabled text is drawn twice: a highlight copy one pixel right and down, then the grey copy over
// it, which gives the etched look. The order matters, since the grey must end on top. The brush is
// cleared so the text does not paint a box over the background, and it is left solid whatever it
// was before.
void DrawCaption(TCanvas& c, const std::string& text, TRect r, unsigned flags, bool enabled) {
  c.Brush()->SetStyle(bsClear);
  if (!enabled) {
    TRect shifted = r.Offset(1, 1);
    c.Font()->SetColor(clBtnHighlight);
    c.DrawText(text, shifted, flags);
    c.Font()->SetColor(clGrayText);
  }
  c.DrawText(text, r, flags);
  c.Brush()->SetStyle(bsSolid);
}

// Fills the background, then places the indicator, caption and focus rectangle. For a 113 x 17
// control with size 12 and gap 5, a left indicator goes to (0, 2) and the text spans 17 to 113; a
// right indicator goes to (101, 2) and the text spans 0 to 96.
void PaintIndicatorControl(TWinControl& control, TCanvas& c, bool indicatorLeft, int size, int gap,
                           const std::function<void(int left, int top)>& indicator) {
  const TRect r = control.ClientRect();
  c.Brush()->SetColor(control.Color());
  c.FillRect(r);
  indicator(indicatorLeft ? 0 : r.Right - size, (r.Height() - size) / 2);
  const TRect text = indicatorLeft ? TRect{size + gap, 0, r.Right, r.Bottom}
                                   : TRect{0, 0, r.Right - size - gap, r.Bottom};
  c.Font()->Assign(control.Font());
  DrawCaption(c, control.Caption(), text, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE,
              control.Enabled());
  if (control.Focused()) {
    // DT_CALCRECT only measures and does not centre vertically, so the top is worked out by hand
    // to match the centred caption. A text height of 13 in a 17 pixel control gives top 2 and a
    // focus rectangle from 1 to 16.
    TRect calc = text;
    c.DrawText(control.Caption(), calc, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
    const int h = calc.Height();
    const int top = (r.Height() - h) / 2;
    c.DrawFocusRect({text.Left - 1, top - 1, calc.Right + 1, top + h + 1});
  }
}

}  // namespace detail

// --- TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque, csReplicatable});
  SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment v) {
  if (v == m_alignment) return;
  m_alignment = v;
  Invalidate();
}

// Turning this off keeps the current size, because AdjustBounds returns at once when auto-sizing
// is off.
void TCustomLabel::SetAutoSize(bool v) {
  if (v == m_autoSize) return;
  m_autoSize = v;
  AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool v) {
  if (v == m_wordWrap) return;
  m_wordWrap = v;
  AdjustBounds();
  // AdjustBounds does nothing without auto-sizing, so the repaint has to be requested separately.
  Invalidate();
}

// csOpaque must stay the opposite of m_transparent: Paint skips the background fill for a
// transparent label, so the label no longer covers its whole area.
void TCustomLabel::SetTransparent(bool v) {
  if (v == m_transparent) return;
  m_transparent = v;
  TControlStyle s = ControlStyle();
  if (v) {
    s.Exclude(csOpaque);
  } else {
    s.Include(csOpaque);
  }
  SetControlStyle(s);
  detail::InvalidateControlArea(*this, true);
}

void TCustomLabel::SetShowAccelChar(bool v) {
  if (v == m_showAccelChar) return;
  m_showAccelChar = v;
  AdjustBounds();
  Invalidate();
}

// The label does not own the target. FreeNotification asks for the opRemove call that lets
// Notification clear the pointer before it dangles.
void TCustomLabel::SetFocusControl(TWinControl* v) {
  m_focusControl = v;
  if (v) v->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == m_focusControl) m_focusControl = nullptr;
}

unsigned TCustomLabel::TextFlags() const {
  // Indexed by the TAlignment value, so the order must stay left, right, centre. AdjustBounds and
  // Paint both take their flags from here, which keeps the measured size in step with the drawn
  // text.
  static constexpr unsigned kAlign[] = {gdi::DT_LEFT, gdi::DT_RIGHT, gdi::DT_CENTER};
  unsigned f = gdi::DT_EXPANDTABS | kAlign[m_alignment];
  if (m_wordWrap) f |= gdi::DT_WORDBREAK;
  if (!m_showAccelChar) f |= gdi::DT_NOPREFIX;
  return f;
}

// AdjustBounds is held back while csLoading is set, so the size is computed here, after the
// inherited call.
void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::AdjustBounds() {
  if (!m_autoSize || ComponentState().Contains(csLoading)) return;
  // With word wrap the current width is the wrapping limit and the height follows from it; without
  // wrap the width starts at zero and comes from the text.
  TRect r{0, 0, m_wordWrap ? Width() : 0, 0};
  // An empty caption is measured as one space, so the label keeps a line's height instead of
  // collapsing.
  std::string text = Caption().empty() ? std::string(" ") : Caption();
  detail::MeasureCanvas(Font()).DrawText(text, r, TextFlags() | gdi::DT_CALCRECT);
  int left = Left();
  // Holds the right edge in place. With Left 100 and Width 65, a new width of 40 moves Left to
  // 125, and the edge stays at 165.
  if (m_alignment == taRightJustify && !m_wordWrap) left += Width() - r.Right;
  SetBounds(left, Top(), r.Right, r.Bottom);
}

void TCustomLabel::CMTextChanged(TMessage& m) {
  TGraphicControl::CMTextChanged(m);
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& m) {
  TGraphicControl::CMFontChanged(m);
  AdjustBounds();
}

// The label passes its accelerator on to the linked control. Result is set only when focus was
// handed over, so otherwise the message remains unhandled here.
void TCustomLabel::CMDialogChar(TMessage& m) {
  if (m_focusControl && Enabled() && m_showAccelChar && IsAccel(static_cast<unsigned>(m.WParam), Caption()) &&
      m_focusControl->CanFocus()) {
    m_focusControl->SetFocus();
    m.Result = 1;
  }
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  if (!m_transparent) {
    c->Brush()->SetColor(Color());
    c->FillRect(r);
  }
  detail::DrawCaption(*c, Caption(), r, TextFlags(), Enabled());
}

void TLabel::Publish(TPublisher<TLabel>& p) {
  publish::Align(p);
  p.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify, AlignmentType());
  p.Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
  publish::Caption(p);
  publish::Color(p, clBtnFace);
  publish::Drag(p);
  publish::Enabled(p);
  p.Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
  publish::Font(p);
  publish::ParentColor(p);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  p.Bool("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true);
  p.Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false);
  publish::Visible(p);
  p.Bool("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
  publish::MouseEvents(p);
}

// --- TButton

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csSetCaption, csDoubleClicks, csCaptureMouse, csClickEvents});
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
}

void TButton::Publish(TPublisher<TButton>& p) {
  p.Bool("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
  publish::Caption(p);
  p.Bool("Default", &TButton::Default, &TButton::SetDefault, false);
  publish::Drag(p);
  publish::Enabled(p);
  publish::Font(p);
  p.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);
  publish::ParentFont(p);
  publish::ShowHint(p);
  publish::PopupMenu(p);
  publish::Tab(p, true);
  publish::Visible(p);
  publish::MouseEvents(p);
  publish::KeyEvents(p);
}

void TButton::SetDefault(bool v) {
  if (v == m_default) return;
  m_default = v;
  // On a form, m_active is not set here; it is recomputed in CMFocusChanged when the message
  // reaches the button. Without a form there is no focus to weigh, so it follows the property
  // directly.
  if (TCustomForm* form = GetParentForm()) {
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
  } else {
    m_active = v;
  }
  Invalidate();
}

// The form's modal result is set before the inherited Click, so code run by that call can still
// change it.
void TButton::Click() {
  if (m_modalResult != mrNone) {
    if (TCustomForm* form = GetParentForm()) form->SetModalResult(m_modalResult);
  }
  TCustomControl::Click();
}

void TButton::CMDialogKey(TMessage& m) {
  // Mouse buttons are taken out of the state first: Enter with a mouse button held still counts,
  // while Ctrl+Enter does not.
  bool noShift = (KeyboardShiftState() - TShiftState{ssLeft, ssRight, ssMiddle}).Empty();
  if (((m.WParam == VK_RETURN && m_active) || (m.WParam == VK_ESCAPE && m_cancel)) && noShift &&
      CanFocus()) {
    Click();
    m.Result = 1;
  }
}

void TButton::CMDialogChar(TMessage& m) {
  if (IsAccel(static_cast<unsigned>(m.WParam), Caption()) && CanFocus()) {
    Click();
    m.Result = 1;
  }
}

void TButton::CMFocusChanged(TMessage& m) {
  auto* focused = reinterpret_cast<TWinControl*>(m.LParam);
  // A focused button takes over the active role; when focus is on anything else, or on nothing,
  // the role returns to the default button. With OK as default, focusing Cancel makes Cancel
  // answer Enter, and moving on to an edit field gives Enter back to OK.
  bool active = dynamic_cast<TButton*>(focused) ? focused == this : m_default;
  if (active != m_active) {
    m_active = active;
    Invalidate();
  }
}

// The repaint comes first: the inherited handler fires OnEnter or OnExit,
// whose handler may free the button.
void TButton::CMEnter(TMessage& m) {
  Invalidate();
  TCustomControl::CMEnter(m);
}

void TButton::CMExit(TMessage& m) {
  Invalidate();
  TCustomControl::CMExit(m);
}

void TButton::WMGetDlgCode(TMessage& m) {
  m.Result = DLGC_BUTTON | (m_active ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// --- TPressTracker

bool TPressTracker::MouseDown(TWinControl& c) {
  // The tracker is a member of its button, so it can vanish with it during SetFocus. The token is
  // taken beforehand and checked before any member is touched; false tells the caller to stop at
  // once.
  const std::weak_ptr<void> alive = c.AliveToken();
  if (c.CanFocus() && !c.Focused()) c.SetFocus();
  if (alive.expired()) return false;  // OnEnter freed the control
  m_tracking = m_pressed = true;
  c.Invalidate();
  return true;
}

// While the mouse button is held, the pressed look follows the pointer in and out of the client
// area. Only a crossing causes a repaint.
void TPressTracker::MouseMove(TWinControl& c, TPoint p) {
  if (!m_tracking) return;
  const bool inside = c.ClientRect().Contains(p);
  if (inside == m_pressed) return;
  m_pressed = inside;
  c.Invalidate();
}

// Returns whether the pointer was inside at the last tracked move. A release whose press did not
// start here gives false.
bool TPressTracker::MouseUp(TWinControl& c) {
  if (!m_tracking) return false;
  const bool inside = m_pressed;
  m_tracking = m_pressed = false;
  c.Invalidate();
  return inside;
}

// Key repeat sends further key downs, which the early return ignores. m_tracking stays false, so
// mouse moves do not disturb a press made by the keyboard.
void TPressTracker::SpaceDown(TWinControl& c) {
  if (m_pressed) return;
  m_pressed = true;
  c.Invalidate();
}

// False when no press is showing, so a space that went down in another control and is released
// here does not click.
bool TPressTracker::SpaceUp(TWinControl& c) {
  if (!m_pressed) return false;
  m_pressed = false;
  c.Invalidate();
  return true;
}

// --- TButton input

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && !m_press.MouseDown(*this)) return;
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
  m_press.MouseMove(*this, {X, Y});
  TCustomControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The press ends before the inherited handler runs, and nothing here touches the button after
  // that handler.
  if (Button == mbLeft) m_press.MouseUp(*this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (Key == VK_SPACE) m_press.SpaceDown(*this);
  TCustomControl::KeyDown(Key, Shift);
}

void TButton::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // Key is a reference and is read after the inherited call, so a handler that sets it to 0
  // suppresses the click.
  if (Key == VK_SPACE && m_press.SpaceUp(*this)) Click();
}

void TButton::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  // A pressed button is not passed as default, but DrawButtonFace draws the outer frame for either
  // state. The caption moves one pixel with the press.
  DrawButtonFace(*c, r, m_press.Pressed(), m_active && !m_press.Pressed());
  TRect text = r;
  if (m_press.Pressed()) text = text.Offset(1, 1);
  c->Font()->Assign(Font());
  detail::DrawCaption(*c, Caption(), text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE,
                      Enabled());
  if (Focused()) {
    TRect f{4, 4, r.Right - 4, r.Bottom - 4};
    c->DrawFocusRect(f);
  }
}

// --- TRadioButton

// The classic 12 x 12 round box, pixel by pixel: an outer ring grey at the
// top left and white at the bottom right, an inner ring black and light
// grey, the window-coloured disc, and the dot when checked.
void DrawRadioCircle(TCanvas& c, int left, int top, bool checked, bool enabled) {
  static constexpr const char* kRows[12] = {
      "....oooo....", "..ooiiiioo..", ".oiiffffiio.", ".oiffffffio.",
      "oiffffffffio", "oiffffffffio", "oiffffffffio", "oiffffffffio",
      ".oiffffffio.", ".oiiffffiio.", "..ooiiiioo..", "....oooo....",
  };
  static constexpr const char* kDot[4] = {".xx.", "xxxx", "xxxx", ".xx."};
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      char k = kRows[y][x];
      if (k == '.') continue;
      // Splits the box along its diagonal: (4, 0) sums to 4 and takes the top-left colour, (7, 11)
      // sums to 18 and takes the bottom-right one. Pixels marked '.' are skipped, so the
      // background shows through.
      bool topLeft = x + y < 11;
      TColor color = k == 'o'   ? (topLeft ? clBtnShadow : clBtnHighlight)
                     : k == 'i' ? (topLeft ? cl3DDkShadow : cl3DLight)
                                : (enabled ? clWindow : clBtnFace);
      // The dot covers columns and rows 4 to 7. The range tests must come before the kDot lookup,
      // which would otherwise be indexed out of bounds.
      if (checked && x >= 4 && x < 8 && y >= 4 && y < 8 && kDot[y - 4][x - 4] == 'x')
        color = enabled ? clWindowText : clBtnShadow;
      c.SetPixels(left + x, top + y, color);
    }
  }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csSetCaption, csDoubleClicks, csCaptureMouse, csClickEvents});
  SetBounds(0, 0, 113, 17);
  SetColor(clBtnFace);
}

void TRadioButton::Publish(TPublisher<TRadioButton>& p) {
  p.Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, taRightJustify,
         AlignmentType());
  publish::Caption(p);
  p.Bool("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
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
  publish::KeyEvents(p);
}

void TRadioButton::SetChecked(bool v) {
  if (v == m_checked) return;
  m_checked = v;
  // Only the checked button is a tab stop, so Tab enters a group at its current choice.
  SetTabStop(v);
  // Buttons sharing a parent form one group. When B is checked while A is on, A gets
  // SetChecked(false), which skips this loop, so the calls do not go back and forth.
  if (v && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
      if (other && other != this) other->SetChecked(false);
    }
  }
  Invalidate();
  // The inherited Click is named explicitly because this class's own Click would only re-enter
  // SetChecked and return at the equality test. Unchecking and loading raise no click.
  if (v && !ComponentState().Contains(csLoading)) TCustomControl::Click();
}

void TRadioButton::SetAlignment(TAlignment v) {
  if (v == m_alignment) return;
  m_alignment = v;
  Invalidate();
}

// Clicking a button that is already checked changes nothing and raises no click event.
void TRadioButton::Click() { SetChecked(true); }

void TRadioButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const std::weak_ptr<void> alive = AliveToken();
  if (Button == mbLeft && CanFocus() && !Focused()) SetFocus();
  if (alive.expired()) return;  // OnEnter freed the button
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TRadioButton::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyUp(Key, Shift);
  // The token is tested first because Key handlers may free the button; a handler that zeroes Key
  // also prevents the check.
  if (!alive.expired() && Key == VK_SPACE) SetChecked(true);
}

void TRadioButton::CMDialogChar(TMessage& m) {
  if (IsAccel(static_cast<unsigned>(m.WParam), Caption()) && CanFocus()) {
    SetFocus();
    SetChecked(true);
    m.Result = 1;
  }
}

void TRadioButton::CMEnter(TMessage& m) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::CMEnter(m);
  if (alive.expired()) return;  // OnEnter freed the button
  // Moving onto a radio button with the arrow keys checks it.
  for (int vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
    // A negative result means the key is currently down. Entering by Tab or mouse finds no arrow
    // held and leaves the check alone.
    if (GetKeyState(vk) < 0) {
      SetChecked(true);
      break;
    }
  }
  Invalidate();
}

void TRadioButton::CMExit(TMessage& m) {
  Invalidate();
  TCustomControl::CMExit(m);
}

// taRightJustify refers to the text, so it puts the circle on the left. The 12 must match the box
// size in DrawRadioCircle.
void TRadioButton::Paint() {
  if (TCanvas* c = Canvas())
    detail::PaintIndicatorControl(*this, *c, m_alignment == taRightJustify, 12, 5,
                                  [&](int left, int top) {
                                    DrawRadioCircle(*c, left, top, m_checked, Enabled());
                                  });
}

}  // namespace qk
