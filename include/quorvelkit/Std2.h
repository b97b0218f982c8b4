// Unit Std2: the shared steel texture.
#pragma once

#include "quorvelkit/pack/frame/Steel.h"
#include "quorvelkit/pack/services/ThreadTimer.h"
