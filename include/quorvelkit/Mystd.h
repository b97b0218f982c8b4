// Unit Mystd: the calculator, the mathematical helpers and the other
// classes and functions of this unit, by family.
#pragma once

#include "quorvelkit/pack/services/Calc.h"
#include "quorvelkit/pack/services/MathHelpers.h"
#include "quorvelkit/pack/frame/FindForm.h"
