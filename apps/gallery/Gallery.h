// The gallery's pages: each page is one form that shows a family of
// components, built by a factory that knows whether it runs live.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quorvelkit/controls/ExtCtrls.h"
#include "quorvelkit/rtl/DateTime.h"

namespace gallery {

// How a page is shown. Live pages animate (timers, blinking); still pages
// are rendered once to an image and must look the same on every run, so
// they show fixed values and a fixed time of day.
struct TPageContext {
  bool live = true;
  qk::TDateTime stillTime = qk::EncodeTime(10, 42, 37, 0);
};

// One page of the registry: the form's name (also its image file name and
// the --page argument), the component palette page its components are on,
// the title in the page list, and the factory that builds the form with all
// its components owned by it.
struct TGalleryPage {
  std::string name;
  std::string palette;
  std::string title;
  std::function<std::unique_ptr<qk::TForm>(const TPageContext&)> make;
};

// Every page, in the order the gallery lists them: the component palette's
// pages in palette order, then the standard controls.
const std::vector<TGalleryPage>& GalleryPages();

// The page factories, one per source file.
std::unique_ptr<qk::TForm> StandardPage(const TPageContext& ctx);
std::unique_ptr<qk::TForm> StandardPage2(const TPageContext& ctx);
std::unique_ptr<qk::TForm> LedPage(const TPageContext& ctx);
std::unique_ptr<qk::TForm> SegmentPage(const TPageContext& ctx);
std::unique_ptr<qk::TForm> DotMatrixPage(const TPageContext& ctx);
std::unique_ptr<qk::TForm> CalculatorPage(const TPageContext& ctx);

// --- helpers shared by the pages

// The instrument-panel colours (TColor, 0x00BBGGRR).
inline constexpr qk::TColor kPanelFace = 0x3A3530;  // the form: dark slate
inline constexpr qk::TColor kBezel = 0x141210;      // recessed display bezels
inline constexpr qk::TColor kCaptionText = 0xE8E0D8;
inline constexpr qk::TColor kHeadingText = 0x60C8FF;  // amber

// Creates a control owned by owner, placed on parent at the given bounds.
template <class C>
C* Put(qk::TWinControl* parent, qk::TComponent* owner, int l, int t, int w, int h) {
  auto* c = new C(owner);
  c->SetParent(parent);
  c->SetBounds(l, t, w, h);
  return c;
}

// A new form with the panel look, the given client size and caption.
std::unique_ptr<qk::TForm> NewPanelForm(const std::string& name, const std::string& caption,
                                        int left, int top, int width, int height);
// A caption in light text naming a component (or a look of it).
qk::TLabel* Caption(qk::TWinControl* parent, int l, int t, const std::string& text);
// A section heading: bold amber text.
qk::TLabel* Heading(qk::TWinControl* parent, int l, int t, const std::string& text);
// A recessed, dark bezel that displays sit on.
qk::TPanel* Bezel(qk::TWinControl* parent, int l, int t, int w, int h);

// Lit and unlit colours of the classic display tubes, shared by the pages
// that show segment and dot-matrix displays.
struct Tube {
  qk::TColor lit, unlit;
};
constexpr Tube kGreen = {0x00FF00, 0x002000};
constexpr Tube kRed = {0x2020FF, 0x000038};
constexpr Tube kAmber = {0x00B0FF, 0x002038};
constexpr Tube kBlue = {0xFFC040, 0x382000};
constexpr Tube kCyan = {0xFFFF00, 0x303000};

}  // namespace gallery
