// The span types are public (the device context takes them); this header
// keeps the short include path for the rasteriser's sources.
#pragma once

#include "quorvelkit/gdi/Spans.h"
