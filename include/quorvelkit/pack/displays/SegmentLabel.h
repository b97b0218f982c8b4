// TqCustomSegmentLabel (unit Qseg): a row of TqSegment digits showing a
// caption, points and colons folded onto the digit before them;
// TqSegmentLabel publishes it, TqSegmentClock shows the time of day.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/displays/Segment.h"
#include "quorvelkit/pack/services/ThreadTimer.h"
#include "quorvelkit/rtl/DateTime.h"

namespace qk {

// Owns up to 255 digits, laid out side by side, and always snaps its size to
// the row. The digits' mouse events are relayed as the label's own (label as
// Sender, the digit's coordinates). A relayed handler may rebuild the row:
// the old digits stay alive, detached, until the event has been delivered,
// and are freed from the message loop.
class TqCustomSegmentLabel : public TCustomControl {
  QK_CLASS(TqCustomSegmentLabel, TCustomControl)
  explicit TqCustomSegmentLabel(TComponent* AOwner);
  ~TqCustomSegmentLabel() override;
  // Publishes Width and Height, both snapping to the row.
  static void Publish(TPublisher<TqCustomSegmentLabel>& p);

  const std::string& Caption() const { return m_caption; }
  // Stores without comparing (an empty text as one space) and maps it.
  void SetCaption(const std::string& value);
  TColor Color() const { return TControl::Color(); }
  void SetColor(TColor value);
  bool ParentColor() const { return TControl::ParentColor(); }
  void SetParentColor(bool value);
  bool Visible() const { return TControl::Visible(); }
  void SetVisible(bool value);
  TColor LitColor() const { return m_litColor; }
  void SetLitColor(TColor value);
  TColor UnLitColor() const { return m_unLitColor; }
  void SetUnLitColor(TColor value);
  int NumberOfChars() const { return m_count; }
  // Values outside 0 to 255 are taken as the nearest of the two.
  void SetElements(int value);
  int Size() const { return m_size; }
  void SetSize(int value);
  // Any request other than the current value snaps to the row's size.
  void SetWidth(int value);
  void SetHeight(int value);

  // The digit at index i, or null past NumberOfChars.
  TqSegment* Digit(int i) const;

  // The label's own events, fed by the digits.
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnDblClick, OnClick;

  // Maps the caption onto the digits.
  virtual void DoCaption();
  // Rebuilds the digits with the current count.
  virtual void DoUpdate();

  void BeforeDestruction() override;
  // The digits are built by the label, never written to a form.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override { (void)Proc, (void)Root; }

 protected:
  void SetCount(int n);
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void WMSize(TMessage& Message) override;

 private:
  void FreeDigits();
  void RetireDigits();
  void FreeRetired();
  void WireDigit(TqSegment* digit);

  std::array<TqSegment*, 256> m_digits{};
  std::vector<TqSegment*> m_retired;  // replaced digits awaiting their free
  bool m_freePosted = false;
  int m_relaying = 0;  // depth of relayed mouse events in progress
  int m_count = 0;
  int m_size = 1;
  TColor m_litColor = clLime;
  TColor m_unLitColor = 0x002000;
  std::string m_caption;
};

// A segment label with its caption and digit count published.
class TqSegmentLabel : public TqCustomSegmentLabel {
  QK_CLASS(TqSegmentLabel, TqCustomSegmentLabel)
  explicit TqSegmentLabel(TComponent* AOwner);
  static void Publish(TPublisher<TqSegmentLabel>& p);
};

// The time of day on four digits (hours and minutes) or six (with seconds),
// refreshed by an owned TqkTimer ticking every second, also in the designer.
class TqSegmentClock : public TqCustomSegmentLabel {
  QK_CLASS(TqSegmentClock, TqCustomSegmentLabel)
  explicit TqSegmentClock(TComponent* AOwner);
  ~TqSegmentClock() override;
  static void Publish(TPublisher<TqSegmentClock>& p);

  TThreadPriority Priority() const;
  void SetPriority(TThreadPriority value);
  bool ShowSeconds() const { return m_showSeconds; }
  void SetSek(bool value);
  TqkTimer* Timer() const { return m_timer; }

  TNotifyEvent OnTimeChange;
  // Where the clock reads the time of day; empty for the wall clock.
  // Tests and replays set it to drive the display.
  std::function<TDateTime()> TimeSource;

  // The timer's tick: shows the time when it differs from the one shown.
  void TimerNu(TObject* Sender);
  // Calls OnTimeChange.
  virtual void DoChange();
  void BeforeDestruction() override;

 protected:
  bool IsNew() const;
  void Setnow();

 private:
  void FreeTimer();

  TqkTimer* m_timer = nullptr;
  bool m_showSeconds = false;
  // The time last shown, as seconds since midnight (the minute and second
  // alone would miss a change of whole hours).
  int m_shownSeconds = -1;
  std::uint16_t m_lastMinute = 0;
  std::uint16_t m_lastSecond = 0;
};

}  // namespace qk
