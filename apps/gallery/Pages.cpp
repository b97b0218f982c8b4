// The page registry and the helpers that give every page the same look.
#include "Gallery.h"

#include "quorvelkit/controls/Application.h"

namespace gallery {

using namespace qk;

// Built on the first call and shared from then on. An entry's name must equal the name its factory
// gives the form, because the gallery window finds the entry by form name. An empty palette leaves
// the palette prefix out of the list text.
const std::vector<TGalleryPage>& GalleryPages() {
  static const std::vector<TGalleryPage> pages = {
      {"Leds", "Quorvelland", "LEDs", LedPage},
      {"Segments", "Quorvelland", "Segment displays", SegmentPage},
      {"DotMatrix", "Quorvelland", "Dot matrix, meters", DotMatrixPage},
      {"Calculator", "Quorvelland II", "Calculator", CalculatorPage},
      {"StandardControls", "", "Standard controls", StandardPage},
      {"MoreControls", "", "More standard controls", StandardPage2},
  };
  return pages;
}

std::unique_ptr<TForm> NewPanelForm(const std::string& name, const std::string& caption, int left,
                                    int top, int width, int height) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName(name);
  form->SetCaption(caption);
  form->SetBorderStyle(bsSingle);
  form->SetColor(kPanelFace);
  form->Font()->SetColor(kCaptionText);
  // Only the position counts here; SetClientSize replaces the 10 by 10 size, so width and height
  // measure the area inside the border.
  form->SetBounds(left, top, 10, 10);
  form->SetClientSize(width, height);
  return form;
}

// Controls are owned by their form, the top of the parent chain.
static TComponent* FormOf(TWinControl* parent) {
  while (parent->Parent()) parent = parent->Parent();
  // The loop stops at the control without a parent. A panel must therefore be on its form before
  // captions are put on it, or the panel itself would become their owner.
  return parent;
}

TLabel* Caption(TWinControl* parent, int l, int t, const std::string& text) {
  auto* label = Put<TLabel>(parent, FormOf(parent), l, t, 10, 13);
  label->SetTransparent(true);
  label->SetCaption(text);
  label->Font()->SetColor(kCaptionText);
  return label;
}

TLabel* Heading(TWinControl* parent, int l, int t, const std::string& text) {
  TLabel* label = Caption(parent, l, t, text);
  label->Font()->SetStyle(TFontStyles{fsBold});
  // Replaces the colour that Caption has just set, so it has to come after that call.
  label->Font()->SetColor(kHeadingText);
  return label;
}

TPanel* Bezel(TWinControl* parent, int l, int t, int w, int h) {
  auto* bezel = Put<TPanel>(parent, FormOf(parent), l, t, w, h);
  bezel->SetBevelOuter(bvLowered);
  bezel->SetColor(kBezel);
  bezel->SetCaption("");
  return bezel;
}

}  // namespace gallery
