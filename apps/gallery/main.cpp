// quorvelkit-gallery: forms that show the controls. Live in a window by
// default; with --png DIR every form is rendered headless to DIR/<name>.png.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/ExtCtrls.h"
#include "quorvelkit/controls/Menus.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/host/Host.h"

namespace {

using namespace qk;

template <class C>
C* Put(TWinControl* parent, TComponent* owner, int l, int t, int w, int h) {
  auto* c = new C(owner);
  c->SetParent(parent);
  c->SetBounds(l, t, w, h);
  return c;
}

// The standard controls, each in its usual use.
std::unique_ptr<TForm> StandardControls() {
  auto form = std::make_unique<TForm>(nullptr);
  TForm* f = form.get();
  f->SetName("StandardControls");
  f->SetCaption("Quorvelkit gallery: standard controls");
  f->SetBorderStyle(bsSingle);
  f->SetBounds(80, 60, 10, 10);
  f->SetClientSize(480, 320);

  auto* label = Put<TLabel>(f, f, 12, 14, 40, 13);
  label->SetCaption("&Name:");
  auto* edit = Put<TEdit>(f, f, 64, 10, 160, 21);
  edit->SetText("Quorvelkit");
  label->SetFocusControl(edit);

  auto* panel = Put<TPanel>(f, f, 12, 44, 212, 60);
  panel->SetBevelInner(bvLowered);
  panel->SetCaption("Panel with two bevels");

  auto* list = Put<TListBox>(f, f, 12, 114, 120, 94);
  for (const char* s : {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Black", "White"})
    list->Items().Add(s);
  list->SetItemIndex(1);

  auto* a = Put<TRadioButton>(f, f, 144, 118, 80, 17);
  a->SetCaption("Option &A");
  a->SetChecked(true);
  auto* b = Put<TRadioButton>(f, f, 144, 140, 80, 17);
  b->SetCaption("Option &B");

  auto* circle = Put<TShape>(f, f, 144, 166, 40, 40);
  circle->SetShape(stCircle);
  circle->Brush()->SetColor(clYellow);
  auto* rect = Put<TShape>(f, f, 190, 166, 34, 40);
  rect->SetShape(stRoundRect);
  rect->Brush()->SetColor(clAqua);

  auto* ok = Put<TButton>(f, f, 392, 10, 75, 25);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  auto* cancel = Put<TButton>(f, f, 392, 42, 75, 25);
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  auto* bevel = Put<TBevel>(f, f, 392, 80, 75, 2);
  bevel->SetShape(bsTopLine);

  auto* memo = Put<TMemo>(f, f, 236, 114, 232, 94);
  memo->Lines()->Add("A memo holds several lines of text,");
  memo->Lines()->Add("broken at its width when WordWrap is set.");

  auto* pages = Put<TPageControl>(f, f, 12, 216, 456, 92);
  for (const char* caption : {"General", "Display", "About"}) {
    auto* sheet = new TTabSheet(f);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  auto* inner = Put<TLabel>(pages->Pages(0), f, 8, 8, 300, 13);
  inner->SetCaption("Controls on the first page of a page control.");

  auto* box = Put<TScrollBox>(f, f, 236, 44, 144, 60);
  auto* boxLabel = Put<TLabel>(box, f, 6, 6, 120, 13);
  boxLabel->SetCaption("Inside a scroll box");

  auto* menu = new TPopupMenu(f);
  for (const char* caption : {"&Open", "&Save", "-", "E&xit"}) {
    auto* item = new TMenuItem(f);
    item->SetCaption(caption);
    menu->Items()->Add(item);
  }
  menu->Items()->Items(0)->SetDefault(true);
  menu->Items()->Items(3)->OnClick = [](TObject*) { Application->Terminate(); };
  f->SetPopupMenu(menu);
  ok->OnClick = [](TObject*) { Application->Terminate(); };
  cancel->OnClick = [](TObject*) { Application->Terminate(); };
  ok->SetHint("Closes the gallery");
  ok->SetShowHint(true);
  return form;
}

int Usage() {
  std::fprintf(stderr, "usage: quorvelkit-gallery [--png DIR] [--host headless|sdl]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pngDir, hostName;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--png" && i + 1 < argc) {
      pngDir = argv[++i];
    } else if (arg == "--host" && i + 1 < argc) {
      hostName = argv[++i];
    } else {
      return Usage();
    }
  }
  try {
    host::THost host(pngDir.empty() ? host::ParseHostKind(hostName) : host::THostKind::Headless);
    Application->Initialize();
    Application->SetTitle("Quorvelkit gallery");
    std::vector<std::unique_ptr<TForm>> forms;
    forms.push_back(StandardControls());
    if (!pngDir.empty()) {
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
    Application->SetMainForm(forms.front().get());
    forms.front()->Show();
    Application->Run();
    Application->SetMainForm(nullptr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvelkit-gallery: %s\n", e.what());
    return 1;
  }
}
