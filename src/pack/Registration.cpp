// The registration of every pack class.
#include "quorvelkit/pack/Registration.h"

#include <mutex>

#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/controls/Forms.h"
#include "quorvelkit/pack/displays/DotLabel.h"
#include "quorvelkit/pack/displays/DotSegment.h"
#include "quorvelkit/pack/displays/Led.h"
#include "quorvelkit/pack/displays/PeakMeter.h"
#include "quorvelkit/pack/displays/Segment.h"
#include "quorvelkit/pack/displays/SegmentLabel.h"
#include "quorvelkit/pack/services/Calc.h"
#include "quorvelkit/pack/services/ThreadTimer.h"

namespace qk {

void RegisterPackClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterStandardControls();
    RegisterClasses({
        // displays
        TqLed::ClassInfo(),
        TqSegment::ClassInfo(),
        TqSegmentLabel::ClassInfo(),
        TqSegmentClock::ClassInfo(),
        TqkDotSegment::ClassInfo(),
        TqkDotLabel::ClassInfo(),
        TqkDotClock::ClassInfo(),
        TqkPeakOmeter::ClassInfo(),
        // services
        TqCalc::ClassInfo(),
        TqkTimer::ClassInfo(),
    });
  });
}

}  // namespace qk

// The symbol the pack library's link options name as undefined, so that
// this object file (and with it the initialiser below) is part of every
// program that links the pack, whether or not it includes a pack header.
extern "C" const bool qk_pack_classes_registered = (qk::RegisterPackClasses(), true);
