// A form loaded from a form file (the text .dfm syntax), shown in a window
// or with --png OUT.png rendered headless to an image.
#include <cstdio>
#include <memory>
#include <string>

#include "quorvelkit/Quorvelkit.h"

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--png")) {
    std::fprintf(stderr, "usage: form_file FORM.dfm [--png OUT.png]\n");
    return 2;
  }
  const std::string png = argc == 4 ? argv[3] : "";
  try {
    qk::host::THost host(png.empty() ? qk::host::THostKind::Auto : qk::host::THostKind::Headless);
    qk::Application->Initialize();
    // Form files name classes: this makes every class of the pack and the
    // standard controls known to the reader.
    qk::RegisterPackClasses();

    qk::TFileStream in(argv[1], qk::fmOpenRead);
    if (in.Size() > qk::kMaxFormFileSize) throw qk::EReadError("form file too large");
    std::string text(static_cast<std::size_t>(in.Size()), '\0');
    in.ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    std::unique_ptr<qk::TComponent> root(qk::ReadComponentText(text));
    auto* form = dynamic_cast<qk::TForm*>(root.get());
    if (!form) throw qk::EReadError("the root object is not a TForm");

    if (!png.empty()) {
      qk::gdi::Surface image;
      form->PaintTo(image);
      qk::gdi::WriteFileBytes(png, qk::gdi::WritePng(image));
      return 0;
    }
    qk::Application->SetMainForm(form);
    form->Show();
    qk::Application->Run();
    qk::Application->SetMainForm(nullptr);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "form_file: %s: %s\n", argv[1], e.what());
    return 1;
  }
}
