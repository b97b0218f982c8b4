// TTimer, the message-loop timer: a non-visual component that needs only
// the component layer in its header.
#pragma once

#include <memory>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/classes/Events.h"
#include "quorvelkit/classes/Publisher.h"

namespace qk {

// A timer on the message loop: OnTimer fires every Interval milliseconds
// while Enabled. Freeing the timer inside OnTimer is safe.
class TTimer : public TComponent {
  QK_CLASS(TTimer, TComponent)
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  static void Publish(TPublisher<TTimer>& p);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  int Interval() const { return m_interval; }
  void SetInterval(int v);
  const TNotifyEvent& GetOnTimer() const { return m_onTimer; }
  void SetOnTimer(TNotifyEvent v);
  void Loaded() override;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  bool m_enabled = true;
  int m_interval = 1000;
  TNotifyEvent m_onTimer;
  int m_id = 0;
};

}  // namespace qk
