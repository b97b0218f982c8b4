// TqLed: property table, blinking, and the round and square paint.
#include "quorvelkit/pack/displays/Led.h"

#include <algorithm>
#include <array>

#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/pack/frame/Offscreen.h"
#include "quorvelkit/pack/frame/Steel.h"

namespace qk {

namespace {

// Shows a lamp that is lit or dark and can blink, in a round or a square form. The setters store a
// value and ask for a repaint; Paint then reads the on state, colour, style and steel flag and
// draws into an off-screen canvas. Blinking takes the same path as switching by hand: a timer
// calls DoTheBlink, which flips the state through writeLedOn, so a blink raises OnChange too. The
// timer's handler holds a bare pointer to the control, so FreeTimer has to run before the control
// goes.
struct LedColors {
  TColor lit, dark;
};
constexpr std::array<LedColors, 8> kLedColors = {{
    {clRed, clMaroon},
    {clBlue, clNavy},
    {clLime, clGreen},
    {clYellow, clOlive},
    {clFuchsia, clPurple},
    {clSilver, clBlack},
    {clAqua, clTeal},
    {clWhite, clGray},
}};

}  // namespace

const TTypeInfo* LedColorTypeInfo() {
  static const TTypeInfo* type =
      EnumType("LedColorType", {"lctRed", "lctBlue", "lctGreen", "lctyellow", "lctMangenta",
                                "lctGrey", "lctCyan", "lctWhite"});
  return type;
}

const TTypeInfo* LedStyleTypeInfo() {
  static const TTypeInfo* type = EnumType("LedStyleType", {"lstRound", "lstSquare"});
  return type;
}

TColor LedLitColor(LedColorType c) {
  // The mask keeps the index inside the eight entries for callers that pass an unchecked value: 9
  // & 7 is 1, the blue pair.
  return kLedColors[c & 7].lit;
}
TColor LedDarkColor(LedColorType c) {
  return kLedColors[c & 7].dark;
}

TqLed::TqLed(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 17, 17);
}

TqLed::~TqLed() {
  FreeTimer();
}

void TqLed::BeforeDestruction() {
  // Freed before the inherited teardown starts, so no tick reaches a half-destroyed control.
  // FreeTimer clears m_timer, so the destructor's second call can't free the same timer again.
  FreeTimer();
  inherited::BeforeDestruction();
}

void TqLed::Publish(TPublisher<TqLed>& p) {
  p.Bool("SteelLook", &TqLed::SteelLook, &TqLed::SetSteel, false);
  p.Enum("LedStyle", &TqLed::LedStyle, &TqLed::SetStyle, lstRound, LedStyleTypeInfo());
  publish::Drag(p);
  publish::Align(p);
  publish::ShowHint(p);
  publish::Visible(p);
  p.Inherited("Width").Default(17);
  p.Inherited("Height").Default(17);
  p.Enum("LEDColor", &TqLed::LEDColor, &TqLed::WriteLedColor, lctRed, LedColorTypeInfo())
      .NoDefault();
  // Writing Enabled goes to writeLedOn: it switches the lamp on or off, and a real change raises
  // OnChange.
  p.Bool("Enabled", &TqLed::Enabled, &TqLed::writeLedOn, false);
  p.Event("OnChange", &TqLed::OnChange);
  p.Event("OnPaint", &TqLed::OnPaint);
  p.Bool("Blink", &TqLed::Blink, &TqLed::SetBlink, false);
  p.Integer("BlinkInterval", &TqLed::BlinkInterval, &TqLed::SetInterval, 500);
  publish::OnClick(p);
  publish::OnDblClick(p);
  publish::OnMouseDown(p);
  publish::OnMouseUp(p);
  publish::OnMouseMove(p);
  publish::OnDragDrop(p);
  publish::OnDragOver(p);
  publish::OnEndDrag(p);
  PublishMouseEnterLeave(p);
}

void TqLed::SetSteel(bool value) {
  m_steel = value;
  Invalidate();
}

void TqLed::SetStyle(LedStyleType value) {
  if (value == m_style) return;
  m_style = value;
  Invalidate();
}

void TqLed::WriteLedColor(LedColorType value) {
  // A value read from outside (a form file) may be out of range; the colour
  // table has eight entries.
  m_color = static_cast<LedColorType>(std::min<int>(value, lctWhite));
  Refresh();
}

void TqLed::writeLedOn(bool value) {
  if (value == m_on) return;
  m_on = value;
  // The repaint comes before the event because nothing may touch the control once a handler could
  // have freed it.
  Refresh();
  // A copy runs, so a handler may free the LED (and this handler with it).
  FireEvent(this, OnChange, this);
}

// --- blinking

void TqLed::FreeTimer() {
  // The member is cleared before the object is freed, so code that runs during the free finds no
  // dying timer in m_timer.
  TTimer* timer = m_timer;
  m_timer = nullptr;
  qk::Free(timer);
}

void TqLed::StartTimer() {
  // Overwrites m_timer without freeing what it held, so callers run FreeTimer first.
  m_timer = new TTimer(this);
  // The message-loop timer skips components in the designer; the blink
  // timer runs there as well, so it is not marked as designing.
  m_timer->SetDesigning(false);
  m_timer->SetInterval(m_interval);
  m_timer->SetOnTimer([this](TObject* Sender) { DoTheBlink(Sender); });
}

void TqLed::SetBlink(bool value) {
  if (value == m_blink) return;
  FreeTimer();
  // m_on is not touched here: when blinking stops, the lamp stays as the last tick left it.
  m_blink = value;
  if (m_blink) StartTimer();
  Refresh();
}

void TqLed::SetInterval(int value) {
  if (value == m_interval) return;
  FreeTimer();
  m_interval = value;
  if (m_blink && !ComponentState().Contains(csDesigning)) StartTimer();
  Refresh();
}

void TqLed::DoTheBlink(TObject* Sender) {
  (void)Sender;
  writeLedOn(!m_on);
}

// --- paint

int TqLed::BorderUnit(int width) {
  // Integer division, so the unit grows in steps: width 17 gives 1, width 40 gives 2, and 102 or
  // more gives 6. Anything narrower than 34 stays at 1.
  return std::clamp(width / 17, 1, 6);
}

void TqLed::Paint() {
  const int W = Width();
  const int H = Height();
  const int b = BorderUnit(W);
  const int h = std::max(b / 2, 1);

  TqOffscreenPaint off(*this);
  TCanvas* c = off.Canvas();

  if (m_steel) {
    FillSteel(c, {0, 0, W, H});
  } else {
    // The control is marked opaque, so Paint must cover the whole rectangle itself. The parent's
    // colour makes the corners outside the round lamp blend in.
    c->Brush()->SetColor(Parent() ? Parent()->Brush()->Color() : clBtnFace);
    c->FillRect({0, 0, W, H});
  }

  const TColor ledColor = m_on ? LedLitColor(m_color) : LedDarkColor(m_color);
  c->Brush()->SetColor(ledColor);
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetWidth(b);

  if (m_style == lstRound) {
    c->Ellipse(0, 0, W, H);
    c->Pen()->SetColor(clSilver);
    c->Ellipse(b, b, W - b, H - b);
    c->Pen()->SetColor(clGray);
    // Turns half of the silver ring gray, between the bottom-left and top-right directions, which
    // makes it look bevelled.
    c->Arc(b, b, W - b, H - b, b, H - b, W - b, b);
    c->Pen()->SetColor(clBlack);
    c->Ellipse(2 * b, 2 * b, W - 2 * b, H - 2 * b);
    // Notches that cut the bevel ring into four segments.
    const int cx = W / 2, cy = H / 2;
    c->Arc(b, b, W - b, H - b, cx + 3 * b, b, cx - 3 * b, b);
    c->Arc(b, b, W - b, H - b, cx - 3 * b, H - b, cx + 3 * b, H - b);
    c->Arc(b, b, W - b, H - b, b, cy - 3 * b, b, cy + 3 * b);
    c->Arc(b, b, W - b, H - b, W - b, cy + 3 * b, W - b, cy - 3 * b);
    // Shadow and glint; only the end of the white arc stays visible.
    c->Pen()->SetWidth(h);
    c->Pen()->SetColor(clGray);
    c->Arc(4 * b, 4 * b, W - 4 * b, H - 4 * b, W - 4 * b, H - 2 * b, W - 4 * b, H - 9 * b);
    c->Pen()->SetColor(clWhite);
    c->Arc(4 * b, 4 * b, W - 4 * b, H - 4 * b, 8 * b, 0, 7 * b, 9 * b);
    // Starts where the white arc starts but ends a little earlier (8b instead of 9b), so it must
    // be drawn after the white one to leave just its tip.
    c->Pen()->SetColor(clSilver);
    c->Arc(4 * b, 4 * b, W - 4 * b, H - 4 * b, 8 * b, 0, 7 * b, 8 * b);
  } else {
    // Fills the whole control with the lamp colour, so the steel or parent background shows only
    // in the round style.
    c->FillRect({0, 0, W, H});
    const TPoint outer[] = {
        {b - 1, b - 1}, {W - 1, b - 1}, {W - 1, H - 1}, {b - 1, H - 1}, {b - 1, b - 1}};
    c->Polyline(outer);
    // For W = H = 17 and b = 1 the outer frame runs from 0 to 16, the light and shade lines lie at
    // 1 and 15, and this frame runs from 2 to 14. Polyline doesn't close a figure, hence the
    // repeated first point.
    const TPoint inner[] = {{3 * b - 1, 3 * b - 1},
                            {W - 1 - 2 * b, 3 * b - 1},
                            {W - 1 - 2 * b, H - 1 - 2 * b},
                            {3 * b - 1, H - 1 - 2 * b},
                            {3 * b - 1, 3 * b - 1}};
    c->Polyline(inner);
    c->Pen()->SetColor(clSilver);
    const TPoint light[] = {
        {2 * b - 1, H - b - 1}, {2 * b - 1, 2 * b - 1}, {W - 2 * b + 1, 2 * b - 1}};
    c->Polyline(light);
    c->Pen()->SetColor(clGray);
    const TPoint shade[] = {{W - b - 1, 3 * b - 1}, {W - b - 1, H - b - 1}, {2 * b - 1, H - b - 1}};
    c->Polyline(shade);
    // The shadow dashes mirror the highlight dashes through the centre. They
    // are given with their corners in order, so exactly the columns
    // W-6b .. W-4b and W-9b .. W-7b (right edges excluded) are filled.
    c->Brush()->SetColor(clGray);
    c->FillRect({W - 6 * b, H - 5 * b, W - 4 * b, H - 4 * b});
    c->FillRect({W - 9 * b, H - 5 * b, W - 7 * b, H - 4 * b});
    c->Brush()->SetColor(clWhite);
    c->Pen()->SetColor(clWhite);
    c->FillRect({4 * b, 4 * b, 6 * b, 5 * b});
    c->Brush()->SetColor(clSilver);
    c->Pen()->SetColor(clSilver);
    c->FillRect({7 * b, 4 * b, 9 * b, 5 * b});
  }

  off.Flush();
  // Runs after the flush, so a handler's drawing lands on top of the finished lamp.
  DoOnPaint(this, OnPaint);
}

}  // namespace qk
