// What every component of the pack shares: the mouse enter and leave
// events, repainting on a system-colour change, and the OnPaint-last rule.
//
//   class TqLed : public TqMouseEnterLeave<TGraphicControl> { ... };
//   void TqLed::Publish(TPublisher<TqLed>& p) { ...; PublishMouseEnterLeave(p); }
#pragma once

#include "quorvelkit/controls/WinControl.h"

namespace qk {

// Adds OnMouseEnter and OnMouseLeave to a control base. The handlers run the
// inherited handler first, then the event with the component as Sender. As
// with every event of the pack, a copy of the handler runs, so a handler may
// free the component.
template <class Base>
class TqMouseEnterLeave : public Base {
 public:
  using Base::Base;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void CMMouseEnter(TMessage& Message) override {
    Base::CMMouseEnter(Message);
    if (TNotifyEvent handler = OnMouseEnter) handler(this);
  }
  void CMMouseLeave(TMessage& Message) override {
    Base::CMMouseLeave(Message);
    if (TNotifyEvent handler = OnMouseLeave) handler(this);
  }
};

// Adds the system-colour rule: CM_SYSCOLORCHANGE invalidates the control, so
// colours taken from system colours are painted anew.
template <class Base>
class TqSysColorRepaint : public Base {
 public:
  using Base::Base;

 protected:
  void CMSysColorChange(TMessage& Message) override {
    (void)Message;
    this->Invalidate();
  }
};

// Publishes OnMouseEnter and OnMouseLeave (TNotifyEvent) of a class built on
// TqMouseEnterLeave, in that order, at the place of the call.
template <class C>
void PublishMouseEnterLeave(TPublisher<C>& p) {
  p.Event("OnMouseEnter", &C::OnMouseEnter);
  p.Event("OnMouseLeave", &C::OnMouseLeave);
}

// The last step of a Paint that publishes OnPaint: the component's own
// drawing is already on its Canvas, so the handler draws over it.
inline void DoOnPaint(TObject* Sender, const TNotifyEvent& OnPaint) {
  FireEvent(Sender, OnPaint, Sender);
}

}  // namespace qk
