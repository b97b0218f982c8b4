// FindForm and the dialog-unit conversions.
#include "quorvelkit/pack/frame/FindForm.h"

namespace qk {

TCustomForm* FindForm(TComponent* AComponent) {
  for (TComponent* c = AComponent ? AComponent->Owner() : nullptr; c; c = c->Owner()) {
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
  }
  throw EComponentError("NoForm");
}

namespace {
// A base unit of 0 (a platform that reports none) would divide by zero;
// the conversions then use the classic 8 x 16 system font cell.
std::int32_t BaseX() {
  std::int32_t v = static_cast<std::int32_t>(Platform().GetDialogBaseUnits() & 0xFFFF);
  return v ? v : 8;
}
std::int32_t BaseY() {
  std::int32_t v = static_cast<std::int32_t>(Platform().GetDialogBaseUnits() >> 16 & 0xFFFF);
  return v ? v : 16;
}
}  // namespace

std::int32_t DlgUnitsToPixelsX(std::uint16_t u) { return BaseX() * u / 4; }
std::int32_t DlgUnitsToPixelsY(std::uint16_t u) { return BaseY() * u / 8; }
std::int32_t PixelsToDlgUnitsX(std::uint16_t p) { return p * 4 / BaseX(); }
std::int32_t PixelsToDlgUnitsY(std::uint16_t p) { return p * 8 / BaseY(); }

}  // namespace qk
