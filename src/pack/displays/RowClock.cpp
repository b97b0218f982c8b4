// TqRowClock: the clock's timer, its tick and the comparison of the time of
// day with the time shown.
#include "quorvelkit/pack/displays/RowClock.h"

#include "quorvelkit/pack/displays/DotLabel.h"
#include "quorvelkit/pack/displays/SegmentLabel.h"

namespace qk {

template <class Label>
TqRowClock<Label>::TqRowClock(TComponent* AOwner, int shortCells, int longCells)
    : inherited(AOwner), m_shortCells(shortCells), m_longCells(longCells) {
  this->SetElements(m_shortCells);
  Setnow();
  m_timer = new TqkTimer(this);
  m_timer->SetOnTimer([this](TObject* Sender) { TimerNu(Sender); });
}

template <class Label>
TqRowClock<Label>::~TqRowClock() {
  FreeTimer();
}

template <class Label>
void TqRowClock<Label>::BeforeDestruction() {
  // The timer stops before the label beneath it goes, so that no tick finds
  // the clock half destroyed.
  FreeTimer();
  inherited::BeforeDestruction();
}

template <class Label>
void TqRowClock<Label>::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent == m_timer) m_timer = nullptr;
  inherited::Notification(AComponent, Operation);
}

template <class Label>
void TqRowClock<Label>::FreeTimer() {
  TqkTimer* timer = m_timer;
  m_timer = nullptr;
  qk::Free(timer);
}

template <class Label>
TThreadPriority TqRowClock<Label>::Priority() const {
  return m_timer ? m_timer->Priority() : tpNormal;
}

template <class Label>
void TqRowClock<Label>::SetPriority(TThreadPriority value) {
  if (m_timer) m_timer->SetPriority(value);
}

template <class Label>
void TqRowClock<Label>::SetSek(bool value) {
  if (value == m_showSeconds) return;
  m_showSeconds = value;
  this->SetElements(value ? m_longCells : m_shortCells);
}

template <class Label>
void TqRowClock<Label>::TimerNu(TObject* Sender) {
  (void)Sender;
  if (IsNew()) Setnow();
}

template <class Label>
bool TqRowClock<Label>::IsNew() const {
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(CurrentTime(), hour, minute, second, msec);
  if (hour != m_lastHour || minute != m_lastMinute) return true;
  return m_showSeconds && second != m_lastSecond;
}

template <class Label>
void TqRowClock<Label>::Setnow() {
  const TDateTime now = CurrentTime();
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(now, hour, minute, second, msec);
  m_lastHour = hour;
  m_lastMinute = static_cast<std::uint16_t>(minute);
  m_lastSecond = static_cast<std::uint16_t>(second);
  this->SetCaption(TimeToStr(now));
  DoChange();
}

template <class Label>
void TqRowClock<Label>::DoChange() {
  // A copy runs, so a handler may free the clock (and this handler with it).
  FireEvent(this, OnTimeChange, this);
}

template class TqRowClock<TqCustomSegmentLabel>;
template class TqRowClock<TqkCustomDotLabel>;

}  // namespace qk
