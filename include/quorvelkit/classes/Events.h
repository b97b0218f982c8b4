// Event types of the component model. Events are std::function members;
// an empty one is skipped. Every event is fired through FireEvent
// (Object.h), which survives a handler that frees the firing object.
#pragma once

#include <functional>

namespace qk {

class TObject;

// The plain event: the component that fires it passes itself as Sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace qk
