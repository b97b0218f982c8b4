// quorvelkit-gallery: every component of the pack on pages of one window,
// with the page list on the left (the component palette's pages in palette
// order, then the standard controls). With --png DIR every page is rendered
// headless to DIR/<name>.png, the window to DIR/Gallery.png, and the program
// exits.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Cli.h"
#include "Gallery.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/StdCtrls.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/host/Host.h"

namespace {

using namespace qk;

constexpr const char* kProgram = "quorvelkit-gallery";

// Taken from the registry, so the help text and the unknown-page message follow it when a page is
// added.
std::string PageNames() {
  std::string names;
  for (const gallery::TGalleryPage& page : gallery::GalleryPages())
    names += (names.empty() ? "" : ", ") + page.name;
  return names;
}

int Help() {
  std::printf(
      "usage: %s [--png DIR] [--page NAME] [--host headless|sdl|auto] [--quit-after MS]\n"
      "Shows every component of the pack in one window, a page per family.\n"
      "  --png DIR        render the pages headless to DIR/<page>.png, the window to\n"
      "                   DIR/Gallery.png, and exit\n"
      "  --page NAME      open (or render) this page only\n"
      "  --host KIND      the platform: sdl (a window), headless (no window), auto\n"
      "  --quit-after MS  end a live run after MS milliseconds\n"
      "  --help, --version\n"
      "pages: %s\n",
      kProgram, PageNames().c_str());
  return 0;
}

// The gallery window: the page list on the left, beside it one sheet per
// page holding that page's controls (moved there from the page's form, which
// stays their owner). Choosing a page shows its sheet and fits the window.
class TGalleryWindow {
 public:
  static constexpr int kListWidth = 176;

  // Keeps a reference to the caller's vector, which must outlive the window and keep its order:
  // one index serves the list, m_sheets and m_pages.
  explicit TGalleryWindow(std::vector<std::unique_ptr<TForm>>& pages) : m_pages(pages) {
    m_form.SetName("Gallery");
    m_form.SetBorderStyle(bsSingle);
    m_form.SetBounds(60, 40, 10, 10);
    m_list = new TListBox(&m_form);
    m_list->SetParent(&m_form);
    const auto& registry = gallery::GalleryPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // Searched by name because positions can differ: with --page Calculator that form is
      // pages[0] but the fourth registry entry. The result is used unchecked, so each form's name
      // must be registered.
      const gallery::TGalleryPage& entry = *std::find_if(
          registry.begin(), registry.end(), [&](auto& p) { return p.name == pages[i]->Name(); });
      m_list->Items().Add(entry.palette.empty() ? entry.title : entry.palette + ": " + entry.title);
      m_sheets.push_back(MakeSheet(*pages[i]));
    }
    m_list->OnClick = [this](TObject*) { Select(m_list->ItemIndex()); };
    Select(0);
  }

  // The controls go back to their page forms, which own and free them.
  ~TGalleryWindow() {
    // SetParent takes the control off the sheet, so Controls(0) is a new one each time until none
    // are left. This runs before m_form, the owner of the sheets, is destroyed.
    for (std::size_t i = 0; i < m_sheets.size(); ++i)
      while (m_sheets[i]->ControlCount() > 0) m_sheets[i]->Controls(0)->SetParent(m_pages[i].get());
  }
  // The list's click handler captures this, so a copy would have a handler pointing at the first
  // window.
  TGalleryWindow(const TGalleryWindow&) = delete;
  TGalleryWindow& operator=(const TGalleryWindow&) = delete;

  TForm& Form() { return m_form; }

  void Select(int index) {
    // Also covers a list with nothing selected, which reports -1.
    if (index < 0 || index >= static_cast<int>(m_sheets.size())) return;
    for (TPanel* sheet : m_sheets) sheet->SetVisible(false);
    TPanel* sheet = m_sheets[static_cast<std::size_t>(index)];
    // Short pages still leave the list 240 high. The DotMatrix page, 680 by 428, gives a client
    // area of 176 + 680 = 856 by 428.
    const int height = std::max(sheet->Height(), 240);
    m_form.SetClientSize(kListWidth + sheet->Width(), height);
    m_list->SetBounds(0, 0, kListWidth, height);
    sheet->SetVisible(true);
    m_form.SetCaption(m_pages[static_cast<std::size_t>(index)]->Caption());
    // Keeps the list in step when the call does not come from a click, as in the constructor.
    m_list->SetItemIndex(index);
  }

 private:
  // Changes the parent of the page's controls, not their owner. Colour and font are copied because
  // the controls no longer sit on the form that had them.
  TPanel* MakeSheet(TForm& page) {
    auto* sheet = new TPanel(&m_form);
    sheet->SetParent(&m_form);
    sheet->SetBevelOuter(bvNone);
    sheet->SetCaption("");
    sheet->SetColor(page.Color());
    sheet->Font()->Assign(page.Font());
    sheet->SetBounds(kListWidth, 0, page.ClientWidth(), page.ClientHeight());
    sheet->SetVisible(false);
    while (page.ControlCount() > 0) page.Controls(0)->SetParent(sheet);
    return sheet;
  }

  std::vector<std::unique_ptr<TForm>>& m_pages;
  // Owns the list and the sheets, so the raw pointers below are valid as long as it is and are not
  // deleted separately.
  TForm m_form{nullptr};
  TListBox* m_list = nullptr;
  std::vector<TPanel*> m_sheets;
};

}  // namespace

int main(int argc, char** argv) {
  std::string pngDir, hostName, pageName;
  long quitAfter = 0;  // milliseconds of live running; 0 runs until closed
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string value;
    if (arg == "--help" || arg == "-h") return Help();
    if (arg == "--version") return qkapp::PrintVersion(kProgram);
    if (arg == "--png" || arg == "--host" || arg == "--page" || arg == "--quit-after") {
      // OptionValue moves i onto the value, so the loop does not take it for another option.
      if (!qkapp::OptionValue(argc, argv, i, value))
        return qkapp::UsageError(kProgram, "option " + arg + " needs a value");
    } else {
      return qkapp::UsageError(kProgram, "unknown option " + arg);
    }
    if (arg == "--png") {
      pngDir = value;
    } else if (arg == "--host") {
      if (value != "headless" && value != "sdl" && value != "auto")
        return qkapp::UsageError(kProgram,
                                 "unknown host " + value + "; hosts: headless, sdl, auto");
      hostName = value;
    } else if (arg == "--page") {
      const auto& pages = gallery::GalleryPages();
      // Checking here means the filter further down leaves at least one page, which the window
      // needs to show a first sheet.
      if (std::none_of(pages.begin(), pages.end(), [&](auto& p) { return p.name == value; }))
        return qkapp::UsageError(kProgram, "unknown page " + value + "; pages: " + PageNames());
      pageName = value;
    } else if (!qkapp::ParseLong(value, 1, 86'400'000, quitAfter)) {
      // The lower limit of 1 keeps 0 free to mean no limit, and the upper one fits an int, as the
      // cast for SetTimer needs.
      return qkapp::UsageError(kProgram,
                               "bad --quit-after " + value + " (milliseconds, 1 to 86400000)");
    }
  }
  try {
    const bool still = !pngDir.empty();
    // --png comes first, so --png out --host sdl still runs headless.
    const host::THostKind kind = still              ? host::THostKind::Headless
                                 : hostName.empty() ? host::THostKind::Auto
                                                    : host::ParseHostKind(hostName);
    // Tells a headless run that was asked for, by option or environment, from one that auto fell
    // back to; the second ends with the error below.
    const bool headlessAsked = kind == host::THostKind::Headless ||
                               (kind == host::THostKind::Auto &&
                                host::HostKindFromEnvironment() == host::THostKind::Headless);
    // Declared before the pages and the window, so it is destroyed after them.
    host::THost host(kind);
    if (!still && host.Headless() && !headlessAsked) {
      std::fprintf(stderr,
                   "%s: no display found (DISPLAY and WAYLAND_DISPLAY are unset or cannot be "
                   "opened)\n  use --png DIR to write the pages as images, or --host headless "
                   "to run without a window\n",
                   kProgram);
      return qkapp::kExitError;
    }
    Application->Initialize();
    Application->SetTitle("Quorvelkit gallery");

    gallery::TPageContext ctx;
    ctx.live = !still;
    std::vector<std::unique_ptr<TForm>> pages;
    for (const gallery::TGalleryPage& page : gallery::GalleryPages())
      if (pageName.empty() || page.name == pageName) pages.push_back(page.make(ctx));

    auto write = [&](TCustomForm& form, const std::string& name) {
      gdi::Surface client;
      form.PaintTo(client);
      std::string path = (std::filesystem::path(pngDir) / (name + ".png")).string();
      gdi::WriteFileBytes(path, gdi::WritePng(client));
      std::printf("%s\n", path.c_str());
    };
    // Must come before the window is built: its constructor moves the controls off the page forms,
    // which would then be painted empty.
    if (still) {
      std::filesystem::create_directories(pngDir);
      for (auto& page : pages) write(*page, page->Name());
    }
    // The window as a live run opens it; in a still run its image comes
    // last, as Gallery.png.
    TGalleryWindow window(pages);
    if (still) {
      write(window.Form(), "Gallery");
      return 0;
    }
    Application->SetMainForm(&window.Form());
    window.Form().Show();
    if (quitAfter > 0)
      Application->SetTimer(static_cast<int>(quitAfter), [] { Application->Terminate(); });
    Application->Run();
    // The window is a local about to be destroyed, so Application must not keep its address.
    Application->SetMainForm(nullptr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    return qkapp::kExitError;
  }
}
