// The steel texture: built during static initialisation of the library (the
// unit's initialisation), released at process exit.
#include "quorvelkit/pack/frame/Steel.h"

#include <memory>

namespace qk {

namespace {

std::unique_ptr<TBitmap> MakeSteel() {
  auto bitmap = std::make_unique<TBitmap>();
  gdi::Surface surface(8, 8, gdi::SurfaceKind::Color, gdi::PixelFromColorRef(clSilver));
  for (int y = 1; y < 8; y += 2) {
    for (int x = 1; x < 8; x += 2) surface.Set(x, y, gdi::PixelFromColorRef(clWhite));
  }
  bitmap->SetImage(std::move(surface));
  return bitmap;
}

TBitmap* SteelInstance() {
  static const std::unique_ptr<TBitmap> steel = MakeSteel();
  return steel.get();
}

// Creates the texture when the library initialises, as the unit does, so
// that no paint pays for it and no thread races to create it.
[[maybe_unused]] const TBitmap* const g_steelAtStartUp = SteelInstance();

}  // namespace

TBitmap* TSteel() {
  return SteelInstance();
}

void FillSteel(TCanvas* canvas, const TRect& r) {
  canvas->Brush()->SetBitmap(TSteel());
  canvas->FillRect(r);
  canvas->Brush()->SetBitmap(nullptr);
}

}  // namespace qk
