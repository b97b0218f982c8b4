// TqLed (unit Qled): a round or square indicator lamp in one of eight
// colours, lit or dark, with a bevelled rim and a glint; it can blink itself.
#pragma once

#include <cstdint>

#include "quorvelkit/controls/Timer.h"
#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/frame/Conventions.h"

namespace qk {

enum LedColorType : std::uint8_t {
  lctRed,
  lctBlue,
  lctGreen,
  lctyellow,
  lctMangenta,
  lctGrey,
  lctCyan,
  lctWhite
};
enum LedStyleType : std::uint8_t { lstRound, lstSquare };
const TTypeInfo* LedColorTypeInfo();
const TTypeInfo* LedStyleTypeInfo();

// The lit and dark TColor of each LedColorType.
TColor LedLitColor(LedColorType c);
TColor LedDarkColor(LedColorType c);

// The lit state is published as "Enabled"; the control's own enabled state
// (TControl::Enabled, TControl::SetEnabled) is left alone. The blink timer
// exists exactly while Blink is on and runs in the designer too.
class TqLed : public TqMouseEnterLeave<TGraphicControl> {
  QK_CLASS(TqLed, TqMouseEnterLeave<TGraphicControl>)
  explicit TqLed(TComponent* AOwner);
  ~TqLed() override;
  static void Publish(TPublisher<TqLed>& p);

  bool SteelLook() const { return m_steel; }
  void SetSteel(bool value);
  LedStyleType LedStyle() const { return m_style; }
  void SetStyle(LedStyleType value);
  LedColorType LEDColor() const { return m_color; }
  void WriteLedColor(LedColorType value);
  // The lit state (the published Enabled).
  bool Enabled() const { return m_on; }
  void writeLedOn(bool value);
  bool Blink() const { return m_blink; }
  void SetBlink(bool value);
  int BlinkInterval() const { return m_interval; }
  void SetInterval(int value);
  // The border unit b of the paint: Width / 17, at least 1, at most 6.
  static int BorderUnit(int width);
  // The blink timer, or null while not blinking.
  TTimer* BlinkTimer() const { return m_timer; }

  TNotifyEvent OnChange;
  TNotifyEvent OnPaint;

  // The blink timer's OnTimer handler: toggles the lit state.
  virtual void DoTheBlink(TObject* Sender);
  void Paint() override;
  // Frees the blink timer before the owned components go.
  void BeforeDestruction() override;
  // The blink timer is the LED's own business: it is never written to a form.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override { (void)Proc, (void)Root; }

 private:
  void FreeTimer();
  void StartTimer();

  bool m_steel = false;
  LedStyleType m_style = lstRound;
  LedColorType m_color = lctRed;
  bool m_on = false;
  bool m_blink = false;
  int m_interval = 500;
  TTimer* m_timer = nullptr;  // owned (as a component) by the LED
};

}  // namespace qk
