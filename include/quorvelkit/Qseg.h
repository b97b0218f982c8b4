// Unit Qseg: segment and dot-matrix digits, labels and clocks.
#pragma once

#include "quorvelkit/pack/displays/Segment.h"
#include "quorvelkit/pack/displays/SegmentLabel.h"
#include "quorvelkit/pack/displays/DotSegment.h"
#include "quorvelkit/pack/displays/DotLabel.h"
#include "quorvelkit/pack/displays/PeakMeter.h"
