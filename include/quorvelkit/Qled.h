// Unit Qled: the LED.
#pragma once

#include "quorvelkit/pack/displays/Led.h"
