// TqRowClock<Label>: what the segment and dot-matrix clocks share, a label
// showing the time of day, refreshed by an owned TqkTimer.
#pragma once

#include <cstdint>
#include <functional>

#include "quorvelkit/pack/services/ThreadTimer.h"
#include "quorvelkit/rtl/DateTime.h"

namespace qk {

// Not a class of the component model (no QK_CLASS): a clock built on it
// keeps its label as its parent class in the registry and in form files.
//
// Shows the time at construction and again on each tick of its timer (every
// second, also in the designer) that finds the shown time out of date. The
// clock has shortCells cells without seconds and longCells with them.
template <class Label>
class TqRowClock : public Label {
 public:
  using inherited = Label;

  TqRowClock(TComponent* AOwner, int shortCells, int longCells);
  ~TqRowClock() override;

  TThreadPriority Priority() const;
  void SetPriority(TThreadPriority value);
  bool ShowSeconds() const { return m_showSeconds; }
  void SetSek(bool value);
  // The owned timer; its ticks run TimerNu.
  TqkTimer* Timer() const { return m_timer; }

  TNotifyEvent OnTimeChange;
  // Where the clock reads the time of day; empty for the wall clock.
  // Tests and replays set it to drive the display.
  std::function<TDateTime()> TimeSource;

  // The timer's tick: shows the time when it differs from the one shown.
  void TimerNu(TObject* Sender);
  void BeforeDestruction() override;
  // Forgets the timer when it goes elsewhere than through the clock.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Calls OnTimeChange.
  virtual void DoChange();
  bool IsNew() const;
  void Setnow();

 private:
  TDateTime CurrentTime() const { return TimeSource ? TimeSource() : Now(); }
  void FreeTimer();

  TqkTimer* m_timer = nullptr;
  int m_shortCells;
  int m_longCells;
  bool m_showSeconds = false;
  // The time last shown; the hour is kept too, so that a clock set back or
  // forward by whole hours does not keep showing the old hour.
  int m_lastHour = 0;
  std::uint16_t m_lastMinute = 0;
  std::uint16_t m_lastSecond = 0;
};

// Built for the two labels in RowClock.cpp; their headers say so.

}  // namespace qk
