// A form built in code: an LED and a segment label on a dark panel. Shown in
// a window, or with --png OUT.png rendered headless to an image.
#include <cstdio>
#include <string>

#include "quorvelkit/Quorvelkit.h"

int main(int argc, char** argv) {
  const std::string png = argc == 3 && std::string(argv[1]) == "--png" ? argv[2] : "";
  if (argc != 1 && png.empty()) {
    std::fprintf(stderr, "usage: led_panel [--png OUT.png]\n");
    return 2;
  }
  try {
    qk::host::THost host(png.empty() ? qk::host::THostKind::Auto : qk::host::THostKind::Headless);
    qk::Application->Initialize();

    qk::TForm form(nullptr);
    form.SetCaption("Quorvelkit example");
    form.SetColor(0x302820);
    form.SetClientSize(260, 64);

    auto* led = new qk::TqLed(&form);  // owned and freed by the form
    led->SetParent(&form);
    led->SetBounds(16, 18, 28, 28);
    led->WriteLedColor(qk::lctGreen);
    led->writeLedOn(true);

    auto* label = new qk::TqSegmentLabel(&form);
    label->SetParent(&form);
    label->SetLeft(60);
    label->SetTop(12);
    label->SetElements(8);
    label->SetCaption("12:34 ON");

    if (!png.empty()) {
      qk::gdi::Surface image;
      form.PaintTo(image);
      qk::gdi::WriteFileBytes(png, qk::gdi::WritePng(image));
      return 0;
    }
    qk::Application->SetMainForm(&form);
    form.Show();
    qk::Application->Run();
    qk::Application->SetMainForm(nullptr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "led_panel: %s\n", e.what());
    return 1;
  }
}
