// TTimer: a component whose OnTimer runs from the message loop.
#include "quorvelkit/controls/Timer.h"

#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/controls/Application.h"

namespace qk {

// Fires OnTimer through a timer registered with Application. The setters and Loaded end in
// UpdateTimer, which drops the old registration and makes a new one only if the component is
// enabled, has a handler and a positive interval, and is neither loading nor designing.
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  if (m_id) Application->KillTimer(m_id);
}

void TTimer::Publish(TPublisher<TTimer>& p) {
  p.Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
  p.Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000, CardinalType());
  p.Event("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
}

void TTimer::SetEnabled(bool v) {
  if (v == m_enabled) return;
  m_enabled = v;
  UpdateTimer();
}

void TTimer::SetInterval(int v) {
  if (v == m_interval) return;
  m_interval = v;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent v) {
  m_onTimer = std::move(v);
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (m_id) Application->KillTimer(m_id);
  // Zero means no timer is registered; the destructor relies on this too.
  m_id = 0;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning)) return;
  if (m_enabled && m_interval > 0 && m_onTimer) {
    // Captured by value, the token keeps a late callback from calling Timer on a destroyed
    // component.
    std::weak_ptr<void> alive = AliveToken();
    m_id = Application->SetTimer(m_interval, [this, alive] {
      if (!alive.expired()) Timer();
    });
  }
}

void TTimer::Timer() {
  FireEvent(this, m_onTimer, this);
}

}  // namespace qk
