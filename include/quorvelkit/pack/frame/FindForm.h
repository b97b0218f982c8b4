// FindForm and the dialog-unit conversions of unit Mystd.
#pragma once

#include <cstdint>

#include "quorvelkit/controls/Forms.h"

namespace qk {

// The first TForm among the owners of AComponent, starting with its direct
// owner (AComponent itself is not tested). Raises EComponentError "NoForm"
// when no owner in the chain is a form.
TCustomForm* FindForm(TComponent* AComponent);

// Conversions between dialog units and pixels with the platform's dialog
// base units, read afresh on every call (low word horizontal, high word
// vertical); the divisions truncate.
std::int32_t DlgUnitsToPixelsX(std::uint16_t u);
std::int32_t DlgUnitsToPixelsY(std::uint16_t u);
std::int32_t PixelsToDlgUnitsX(std::uint16_t p);
std::int32_t PixelsToDlgUnitsY(std::uint16_t p);

}  // namespace qk
