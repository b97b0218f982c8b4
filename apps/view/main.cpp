// quorvelkit-view: shows a form file live, or renders its client area to a
// PNG with the headless host (--png OUT.png) and exits.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ClassReference.h"
#include "Cli.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/host/Host.h"
#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/rtl/Streams.h"

namespace {

constexpr const char* kProgram = "quorvelkit-view";

int Help() {
  std::printf(
      "usage: quorvelkit-view FORM.dfm [--png OUT.png] [--host headless|sdl|auto]\n"
      "       quorvelkit-view --classes | --properties CLASS\n"
      "Shows a form file in a window.\n"
      "  --png OUT.png  render the form's client area headless to OUT.png and exit\n"
      "  --host KIND    the platform: sdl (a window), headless (no window), auto\n"
      "  --classes      list the classes a form file may name\n"
      "  --properties CLASS  the published properties of CLASS (type, default,\n"
      "                 values, whether stored)\n"
      "  --help, --version\n");
  return 0;
}

// The class a form file names for its root ("object Form1: TForm1"), so a
// form saved from an application can be shown as a plain TForm.
std::string RootClassName(const std::string& text) {
  // Only the first colon and the first "object" count, and the word must come before the colon. In
  // "object Form1: TForm1" the colon is at 12 and the result is "TForm1". An empty result tells
  // main to register no alias.
  std::size_t colon = text.find(':');
  std::size_t object = text.find("object");
  if (colon == std::string::npos || object == std::string::npos || object > colon) return {};
  std::size_t start = colon + 1;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  // The name ends at the first character that is not a letter, digit or underscore. The cast to
  // unsigned char is needed because isalnum is undefined for negative values, which bytes of UTF-8
  // text can be.
  std::size_t end = start;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
    ++end;
  return text.substr(start, end - start);
}

// Factory for the alias class in main: whatever name the file gives its root, the object built is
// an ordinary TForm.
qk::TComponent* CreatePlainForm(qk::TComponent* owner) {
  return new qk::TForm(owner);
}

}  // namespace

int main(int argc, char** argv) {
  // Every class of the pack can be named in a form file.
  qk::RegisterPackClasses();
  // This scans all arguments before the loop below, so --classes or --properties takes effect even
  // beside --help or an option the loop would reject.
  if (std::optional<int> status = qk::view::RunClassReference(argc, argv)) return *status;
  std::string formFile, pngOut, hostName;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-h" || a == "--help") return Help();
    if (a == "--version") return qkapp::PrintVersion(kProgram);
    if (a == "--png" || a == "--host") {
      std::string value;
      if (!qkapp::OptionValue(argc, argv, i, value))
        return qkapp::UsageError(kProgram, "option " + a + " needs a value");
      if (a == "--png") {
        pngOut = value;
      } else if (value == "headless" || value == "sdl" || value == "auto") {
        // Only these three words get through, so ParseHostKind below is never handed another one.
        hostName = value;
      } else {
        return qkapp::UsageError(kProgram,
                                 "unknown host " + value + "; hosts: headless, sdl, auto");
      }
    } else if (!a.empty() && a[0] == '-') {
      return qkapp::UsageError(kProgram, "unknown option " + a);
    } else if (formFile.empty()) {
      formFile = a;
    } else {
      return qkapp::UsageError(kProgram, "more than one form file (" + formFile + ", " + a + ")");
    }
  }
  if (formFile.empty()) return qkapp::UsageError(kProgram, "no form file given");
  try {
    // The file first: a file that cannot be read is the error to report,
    // whatever the display.
    qk::TFileStream in(formFile, qk::fmOpenRead);
    // The size is checked before the string is allocated, so an oversized file is refused without
    // taking memory for it.
    if (in.Size() > qk::kMaxFormFileSize) throw qk::EReadError("form file too large");
    std::string text(static_cast<std::size_t>(in.Size()), '\0');
    in.ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    // --png outranks --host: "--png a.png --host sdl" still runs headless. With neither option the
    // choice is automatic.
    const qk::host::THostKind kind = !pngOut.empty()    ? qk::host::THostKind::Headless
                                     : hostName.empty() ? qk::host::THostKind::Auto
                                                        : qk::host::ParseHostKind(hostName);
    // Records whether headless was requested, by option or environment, as opposed to being what
    // the automatic choice ended up with.
    const bool headlessAsked =
        kind == qk::host::THostKind::Headless ||
        (kind == qk::host::THostKind::Auto &&
         qk::host::HostKindFromEnvironment() == qk::host::THostKind::Headless);
    // Declared before the component, so it is destroyed after it: the form's destructor still runs
    // with a live host.
    qk::host::THost host(kind);
    // Without this test a run that found no display would go on to the message loop with nothing
    // to see or close.
    if (pngOut.empty() && host.Headless() && !headlessAsked) {
      std::fprintf(stderr,
                   "%s: no display found (DISPLAY and WAYLAND_DISPLAY are unset or cannot be "
                   "opened)\n  use --png OUT.png to render the form to an image, or --host "
                   "headless to run without a window\n",
                   kProgram);
      return qkapp::kExitError;
    }
    qk::Application->Initialize();

    std::string root = RootClassName(text);
    // RegisterClass gets a bare pointer, so the class information must outlive this block. Being
    // static keeps it alive until the program exits.
    static std::unique_ptr<qk::TClassInfo> alias;
    // A root class that is already registered, such as TForm, is used as it is. Only an unknown
    // one, such as TForm1, gets an alias, and this must happen before the text is read.
    if (!root.empty() && !qk::GetClass(root)) {
      alias = std::make_unique<qk::TClassInfo>(root.c_str(), qk::TForm::ClassInfo(),
                                               &CreatePlainForm, nullptr);
      qk::RegisterClass(alias.get());
    }
    qk::TReadOptions options;
    // The form shown is a plain TForm without the application's own methods, so handler names in
    // the file may have nothing to bind to.
    options.IgnoreMissingHandlers = true;
    // The smart pointer owns the root object, and form below is only a typed view of it that must
    // not be freed separately.
    std::unique_ptr<qk::TComponent> component(qk::ReadComponentText(text, nullptr, options));
    auto* form = dynamic_cast<qk::TCustomForm*>(component.get());
    if (!form) {
      std::fprintf(stderr, "%s: %s: the root object is not a form\n", kProgram, formFile.c_str());
      return qkapp::kExitError;
    }
    // Rendering returns before the form is shown or the message loop starts, so --png needs no
    // user to end it.
    if (!pngOut.empty()) {
      qk::gdi::Surface client;
      form->PaintTo(client);
      qk::gdi::WriteFileBytes(pngOut, qk::gdi::WritePng(client));
      return 0;
    }
    qk::Application->SetMainForm(form);
    form->Show();
    qk::Application->Run();
    // The form is destroyed when this block ends, so the application must let go of its pointer
    // first.
    qk::Application->SetMainForm(nullptr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, formFile.c_str(), e.what());
    return qkapp::kExitError;
  }
}
