// --classes and --properties: the class registry and the property tables
// read back for a user, who otherwise has them only in the sources.
#include "ClassReference.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/pack/Registration.h"

namespace qk::view {

namespace {

// Takes the half-open range [from, to) and stops early at the end of the list, so a caller may ask
// for six names from a list of three.
std::string Join(const std::vector<std::string>& names, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < names.size(); ++i) {
    if (!out.empty()) out += ", ";
    out += names[i];
  }
  return out;
}

// Writes an ordinal the way its type is read: by name where there is one, otherwise as a number.
// DefaultText uses it for the four ordinal kinds, and integers take the default branch.
std::string OrdinalText(const TTypeInfo& type, std::int64_t v) {
  switch (type.Kind) {
    case TTypeKind::tkEnumeration:
      // Checking for a negative value before the cast matters, since the cast would turn it into a
      // huge index. A value without a name is printed as its number.
      if (v >= 0 && static_cast<std::size_t>(v) < type.Names.size())
        return type.Names[static_cast<std::size_t>(v)];
      return std::to_string(v);
    case TTypeKind::tkSet: {
      std::string out = "[";
      // Bit i stands for element i of the component type, so 5 (binary 101) lists the names at 0
      // and 2. A set without a component type comes out as "[]".
      for (std::size_t i = 0; type.CompType && i < type.CompType->Names.size() && i < 32; ++i) {
        if (!(static_cast<std::uint64_t>(v) & (std::uint64_t{1} << i))) continue;
        // The string starts as "[", so a length above 1 means a name is already there and a comma
        // is due.
        if (out.size() > 1) out += ", ";
        out += type.CompType->Names[i];
      }
      return out + "]";
    }
    case TTypeKind::tkChar:
      // Only visible characters are quoted: 65 gives 'A', while a space gives #32 and the quote
      // itself #39.
      if (v > 32 && v < 127 && v != '\'') return "'" + std::string(1, static_cast<char>(v)) + "'";
      return "#" + std::to_string(v);
    default: {
      std::string ident;
      // A named constant wins over hexadecimal, and hexadecimal over plain decimal.
      if (IntToIdent(type.Name, v, ident)) return ident;
      if (WritesIntegerAsHex(type.Name)) {
        char buf[16];
        // The cast keeps the low 32 bits, so -1 prints as $FFFFFFFF and 255 as $000000FF. Either
        // way it is nine characters and fits the buffer.
        std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(v));
        return buf;
      }
      return std::to_string(v);
    }
  }
}

std::string DefaultText(const TPropInfo& p) {
  switch (p.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
      // The stored ordinal means something only when HasDefault is set, so it is not printed
      // otherwise.
      return p.HasDefault ? OrdinalText(*p.Type, p.DefaultOrd) : "nodefault";
    case TTypeKind::tkFloat: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%Lg", p.DefaultFloat);
      return buf;
    }
    case TTypeKind::tkString: return "'" + p.DefaultStr + "'";
    case TTypeKind::tkComponent:
    case TTypeKind::tkMethod: return "nil";
    case TTypeKind::tkClass:
    case TTypeKind::tkStrings: return "-";
  }
  return "-";
}

std::string ValuesText(const TTypeInfo& type) {
  switch (type.Kind) {
    case TTypeKind::tkInteger: {
      std::string range = std::to_string(type.MinValue) + ".." + std::to_string(type.MaxValue);
      std::vector<std::string> names = IntegerConstNames(type.Name);
      if (names.empty()) return range;
      // At most six names are shown. A seventh turns the tail into ", ...", and the numeric range
      // follows in either case.
      std::string out = "names " + Join(names, 0, 6) + (names.size() > 6 ? ", ..." : "");
      return out + "; or " + range;
    }
    case TTypeKind::tkChar: return "#0..#255";
    case TTypeKind::tkEnumeration: return Join(type.Names, 0, type.Names.size());
    case TTypeKind::tkSet:
      // The limit of 32 matches the loop in OrdinalText, so both columns cover the same elements.
      return type.CompType ? "set of " + Join(type.CompType->Names, 0, 32) : "set";
    case TTypeKind::tkFloat: return "number";
    case TTypeKind::tkString: return "text";
    case TTypeKind::tkClass: return "sub-properties";
    case TTypeKind::tkStrings: return "lines";
    case TTypeKind::tkComponent: return "component name";
    case TTypeKind::tkMethod: return "handler name";
  }
  return {};
}

std::string StoredText(const TPropInfo& p) {
  // The order decides: read-only hides any storage rule, and a stored function outranks the fixed
  // flag, because its answer depends on an instance and there is none here.
  if (p.ReadOnly) return "read-only";
  if (p.StoredFn) return "stored when needed";
  return p.StoredFlag ? "stored" : "not stored";
}

void PrintClasses() {
  for (const TClassInfo* c : RegisteredClasses()) {
    std::printf("%s", c->ClassName().c_str());
    if (c->ClassParent()) std::printf(" (%s)", c->ClassParent()->ClassName().c_str());
    std::printf("\n");
  }
}

int PrintProperties(std::string_view name) {
  // An unknown name is answered on standard error with close matches from the registry, so
  // standard output stays empty for a script reading it.
  const TClassInfo* cls = GetClass(name);
  if (!cls) {
    std::vector<std::string> names;
    for (const TClassInfo* c : RegisteredClasses()) names.push_back(c->ClassName());
    std::fprintf(stderr, "quorvelkit-view: unknown class %.*s%s; --classes lists them\n",
                 static_cast<int>(name.size()), name.data(), DidYouMean(name, names).c_str());
    return 1;
  }
  std::printf("%s", cls->ClassName().c_str());
  for (const TClassInfo* p = cls->ClassParent(); p; p = p->ClassParent())
    std::printf(" < %s", p->ClassName().c_str());
  std::printf("\n");
  const TPropList& props = cls->Properties();
  // The widths start at the lengths of the headings: Name and Type 4, Default 7, Stored 6. They
  // only grow, so the headings fit even for a class without properties. Changing a heading means
  // changing its number here.
  std::size_t wName = 4, wType = 4, wDefault = 7, wStored = 6;
  // Columns can be aligned only once the longest cell is known, so the list is walked once to
  // measure and again to print. Both passes must build the cells with the same functions.
  for (const TPropInfo& p : props) {
    wName = std::max(wName, p.Name.size());
    wType = std::max(wType, p.Type->Name.size());
    wDefault = std::max(wDefault, DefaultText(p).size());
    wStored = std::max(wStored, StoredText(p).size());
  }
  // The last column is not padded, so long value lists need no measuring and leave no trailing
  // blanks.
  auto row = [&](const std::string& a, const std::string& b, const std::string& c,
                 const std::string& d, const std::string& e) {
    std::printf("  %-*s  %-*s  %-*s  %-*s  %s\n", static_cast<int>(wName), a.c_str(),
                static_cast<int>(wType), b.c_str(), static_cast<int>(wDefault), c.c_str(),
                static_cast<int>(wStored), d.c_str(), e.c_str());
  };
  row("Name", "Type", "Default", "Stored", "Values");
  for (const TPropInfo& p : props)
    row(p.Name, p.Type->Name, DefaultText(p), StoredText(p), ValuesText(*p.Type));
  return 0;
}

}  // namespace

std::optional<int> RunClassReference(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--classes") {
      // The registry has to be filled before it is listed or searched.
      RegisterPackClasses();
      PrintClasses();
      return 0;
    }
    // The first of the two options decides and later arguments are ignored. Whatever follows
    // --properties is taken as the class name, so "--properties --classes" looks up a class called
    // "--classes".
    if (a == "--properties") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "quorvelkit-view: --properties needs a class name\n");
        return 2;
      }
      RegisterPackClasses();
      return PrintProperties(argv[i + 1]);
    }
  }
  return std::nullopt;
}

}  // namespace qk::view
