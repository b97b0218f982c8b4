// quorvelkit-view: shows a form file live, or renders its client area to a
// PNG with the headless host (--png OUT.png) and exits.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ClassReference.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/host/Host.h"
#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/rtl/Streams.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: quorvelkit-view FORM.dfm [--png OUT.png] [--host headless|sdl]\n"
               "       quorvelkit-view --classes | --properties CLASS\n"
               "  shows the form in a window; with --png renders its client area headless;\n"
               "  --classes lists the classes a form may name, --properties the published\n"
               "  properties of one (type, default, values, whether stored).\n");
  return 2;
}

// The class a form file names for its root ("object Form1: TForm1"), so a
// form saved from an application can be shown as a plain TForm.
std::string RootClassName(const std::string& text) {
  std::size_t colon = text.find(':');
  std::size_t object = text.find("object");
  if (colon == std::string::npos || object == std::string::npos || object > colon) return {};
  std::size_t start = colon + 1;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  std::size_t end = start;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
    ++end;
  return text.substr(start, end - start);
}

qk::TComponent* CreatePlainForm(qk::TComponent* owner) { return new qk::TForm(owner); }

}  // namespace

int main(int argc, char** argv) {
  // Every class of the pack can be named in a form file.
  qk::RegisterPackClasses();
  if (std::optional<int> status = qk::view::RunClassReference(argc, argv)) return *status;
  std::string formFile, pngOut, hostName;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--png" && i + 1 < argc) {
      pngOut = argv[++i];
    } else if (a == "--host" && i + 1 < argc) {
      hostName = argv[++i];
    } else if (a == "-h" || a == "--help") {
      return Usage();
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "quorvelkit-view: unknown option %s\n", a.c_str());
      return Usage();
    } else if (formFile.empty()) {
      formFile = a;
    } else {
      return Usage();
    }
  }
  if (formFile.empty()) return Usage();
  try {
    qk::host::THostKind kind = pngOut.empty() ? qk::host::ParseHostKind(hostName)
                                              : qk::host::THostKind::Headless;
    qk::host::THost host(kind);
    qk::Application->Initialize();

    qk::TFileStream in(formFile, qk::fmOpenRead);
    if (in.Size() > qk::kMaxFormFileSize) throw qk::EReadError("form file too large");
    std::string text(static_cast<std::size_t>(in.Size()), '\0');
    in.ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    std::string root = RootClassName(text);
    static std::unique_ptr<qk::TClassInfo> alias;
    if (!root.empty() && !qk::GetClass(root)) {
      alias = std::make_unique<qk::TClassInfo>(root.c_str(), qk::TForm::ClassInfo(), &CreatePlainForm,
                                               nullptr);
      qk::RegisterClass(alias.get());
    }
    qk::TReadOptions options;
    options.IgnoreMissingHandlers = true;
    std::unique_ptr<qk::TComponent> component(qk::ReadComponentText(text, nullptr, options));
    auto* form = dynamic_cast<qk::TCustomForm*>(component.get());
    if (!form) {
      std::fprintf(stderr, "quorvelkit-view: %s: the root object is not a form\n", formFile.c_str());
      return 1;
    }
    if (!pngOut.empty()) {
      qk::gdi::Surface client;
      form->PaintTo(client);
      qk::gdi::WriteFileBytes(pngOut, qk::gdi::WritePng(client));
      return 0;
    }
    qk::Application->SetMainForm(form);
    form->Show();
    qk::Application->Run();
    qk::Application->SetMainForm(nullptr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvelkit-view: %s: %s\n", formFile.c_str(), e.what());
    return 1;
  }
}
