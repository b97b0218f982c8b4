// Writes the form fuzzer's seeds and dictionary from what the program has
// registered: every gallery page as form text (corpus/forms/gallery-*.txt)
// and the names of every registered class, property, enumeration value and
// integer identifier (forms.dict). Usage: qk_fuzz_form_seeds FUZZ_HOST_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Gallery.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/host/Host.h"
#include "quorvelkit/pack/Registration.h"

namespace {

using namespace qk;

// A dictionary entry in libFuzzer's syntax: quoted, with \ and " escaped.
std::string Entry(const std::string& word) {
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void AddType(const TTypeInfo& type, std::set<std::string>& words, std::set<const TClassInfo*>& seen);

void AddClass(const TClassInfo* cls, std::set<std::string>& words,
              std::set<const TClassInfo*>& seen) {
  if (!cls || !seen.insert(cls).second) return;
  words.insert(cls->ClassName());
  for (const TPropInfo& p : cls->Properties()) {
    words.insert(p.Name);
    AddType(*p.Type, words, seen);
  }
}

void AddType(const TTypeInfo& type, std::set<std::string>& words,
             std::set<const TClassInfo*>& seen) {
  for (const std::string& n : type.Names) words.insert(n);
  if (type.CompType) AddType(*type.CompType, words, seen);
  for (const std::string& n : IntegerConstNames(type.Name)) words.insert(n);
  // The class of a sub-object (Font, Pen, ...) contributes its own names.
  if (type.Kind == TTypeKind::tkClass) AddClass(type.ClassType, words, seen);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qk_fuzz_form_seeds FUZZ_HOST_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  host::THost host(host::THostKind::Headless, host::TClockMode::Manual);
  Application->Initialize();
  RegisterPackClasses();

  std::filesystem::create_directories(dir / "corpus/forms");
  gallery::TPageContext still;
  still.live = false;
  for (const gallery::TGalleryPage& page : gallery::GalleryPages()) {
    std::unique_ptr<TForm> form = page.make(still);
    std::ofstream(dir / "corpus/forms" / ("gallery-" + page.name + ".txt"))
        << WriteComponentText(form.get());
  }

  std::set<std::string> words = {"object", "inherited", "inline", "end", "True", "False",
                                 " = ",    "'",         "#",      "[",   "]",    "(",
                                 ")",      "{",         "}",      "<",   ">",    "item"};
  std::set<const TClassInfo*> seen;
  for (const TClassInfo* cls : RegisteredClasses())
    for (const TClassInfo* c = cls; c; c = c->ClassParent()) AddClass(c, words, seen);
  std::ofstream dict(dir / "forms.dict");
  dict << "# Class, property and value names of every registered class, written by\n"
          "# qk_fuzz_form_seeds; regenerate rather than edit.\n";
  for (const std::string& w : words) dict << Entry(w) << "\n";
  std::printf("%zu pages, %zu dictionary words\n", gallery::GalleryPages().size(), words.size());
  return 0;
}
