// Event types of the component model. Events are std::function members;
// an empty one is skipped by the code that fires it.
#pragma once

#include <functional>

namespace qk {

class TObject;

// The plain event: the component that fires it passes itself as Sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Fires event with sender when it is assigned; does nothing otherwise.
template <class Event, class... Args>
inline void FireEvent(const Event& event, Args&&... args) {
  if (event) event(std::forward<Args>(args)...);
}

}  // namespace qk
