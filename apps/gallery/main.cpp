// quorvelkit-gallery: every component of the pack on forms. Live in a window
// by default; with --png DIR every form is rendered headless to
// DIR/<name>.png and the program exits.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/host/Host.h"

namespace {

using namespace qk;

int Usage() {
  std::fprintf(stderr,
               "usage: quorvelkit-gallery [--png DIR] [--host headless|sdl|auto] [--page NAME]\n"
               "                          [--quit-after MS]\n"
               "pages:");
  for (const gallery::TGalleryPage& page : gallery::GalleryPages())
    std::fprintf(stderr, " %s", page.name.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

bool KnownPage(const std::string& name) {
  for (const gallery::TGalleryPage& page : gallery::GalleryPages())
    if (page.name == name) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pngDir, hostName, pageName;
  long quitAfter = 0;  // milliseconds of live running; 0 runs until closed
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--png" && i + 1 < argc) {
      pngDir = argv[++i];
    } else if (arg == "--host" && i + 1 < argc) {
      hostName = argv[++i];
    } else if (arg == "--page" && i + 1 < argc) {
      pageName = argv[++i];
      if (!KnownPage(pageName)) return Usage();
    } else if (arg == "--quit-after" && i + 1 < argc) {
      char* end = nullptr;
      quitAfter = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || quitAfter <= 0 || quitAfter > 86'400'000) return Usage();
    } else {
      return Usage();
    }
  }
  try {
    const bool still = !pngDir.empty();
    host::THost host(still              ? host::THostKind::Headless
                     : hostName.empty() ? host::THostKind::Auto
                                        : host::ParseHostKind(hostName));
    Application->Initialize();
    Application->SetTitle("Quorvelkit gallery");

    gallery::TPageContext ctx;
    ctx.live = !still;
    std::vector<std::unique_ptr<TForm>> forms;
    for (const gallery::TGalleryPage& page : gallery::GalleryPages())
      if (pageName.empty() || page.name == pageName) forms.push_back(page.make(ctx));

    if (still) {
      std::filesystem::create_directories(pngDir);
      for (auto& f : forms) {
        gdi::Surface client;
        f->PaintTo(client);
        std::string path = (std::filesystem::path(pngDir) / (f->Name() + ".png")).string();
        gdi::WriteFileBytes(path, gdi::WritePng(client));
        std::printf("%s\n", path.c_str());
      }
      return 0;
    }
    // Every page gets a window; closing the first one ends the gallery.
    Application->SetMainForm(forms.front().get());
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) (*it)->Show();
    if (quitAfter > 0)
      Application->SetTimer(static_cast<int>(quitAfter), [] { Application->Terminate(); });
    Application->Run();
    Application->SetMainForm(nullptr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvelkit-gallery: %s\n", e.what());
    return 1;
  }
}
