// The form reader: parses form text and builds the components it describes.
#include "quorvelkit/classes/FormFile.h"

#include <limits>

#include "FormIO.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/rtl/CodePage.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// Runs f; any library exception other than a positioned EReadError becomes
// one that names the place and the context.
template <class F>
auto Guarded(int line, int column, std::string_view context, F&& f) -> decltype(f()) {
  // A positioned error from further in passes unchanged, since its place is more exact than the
  // one known here.
  try {
    return f();
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& e) {
    formtext::TScanner::ErrorAt(line, column, std::string(context) + ": " + e.Message());
  }
}

// The same with the context built only when something fails.
template <class F>
auto GuardedCreate(int line, int column, const std::string& name, F&& f) -> decltype(f()) {
  // Takes the plain name, so the "creating ..." text costs nothing for the many components that
  // succeed.
  try {
    return f();
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& e) {
    formtext::TScanner::ErrorAt(line, column, "creating " + name + ": " + e.Message());
  }
}

std::string Describe(const TFormValue& v) {
  switch (v.Kind) {
    case TValueKind::vaInteger:
      return "the integer " + std::to_string(v.Int);
    case TValueKind::vaFloat:
      return "the number " + formtext::FormatFloat(v.Float);
    case TValueKind::vaString:
      return "a string";
    case TValueKind::vaIdent:
      return "'" + v.Text + "'";
    case TValueKind::vaSet:
      return "a set";
    case TValueKind::vaList:
      return "a list";
    case TValueKind::vaBinary:
      return "binary data";
  }
  return "a value";
}

std::string NameList(const TTypeInfo& t) {
  std::string out;
  // Lists at most 12 names. Three names give "a, b or c"; with more than 12 the "or" is not
  // reached and ", ..." closes the list.
  std::size_t n = t.Names.size() < 12 ? t.Names.size() : 12;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) out += i + 1 == t.Names.size() ? " or " : ", ";
    out += t.Names[i];
  }
  if (n < t.Names.size()) out += ", ...";
  return out;
}

std::vector<std::string> PropertyNames(const TClassInfo* cls) {
  std::vector<std::string> names;
  for (const TPropInfo& p : cls->Properties()) names.push_back(p.Name);
  return names;
}

[[noreturn]] void UnknownProperty(int line, int column, std::string_view name, const TObject& obj) {
  formtext::TScanner::ErrorAt(line, column,
                              "unknown property " + std::string(name) + " of " + obj.ClassName() +
                                  DidYouMean(name, PropertyNames(obj.ClassType())));
}

// Compares by name and starts with cls itself, so a class matches its own name as well as that of
// an ancestor.
bool ClassChainHas(const TClassInfo* cls, std::string_view name) {
  for (; cls; cls = cls->ClassParent()) {
    if (detail::SameText(cls->ClassName(), name)) return true;
  }
  return false;
}

}  // namespace

TReader::TReader(std::string_view text, const TReadOptions& options)
    : m_scan(text), m_options(options) {}

// Runs in phases: build the tree, resolve references, clear csReading everywhere, then call
// Loaded. Each Loaded can thus rely on the properties and references of the whole form being set,
// not just its own.
TComponent* TReader::Read(TComponent* owner, TComponent* existingRoot) {
  try {
    TComponent* root = ReadObject(nullptr, owner, existingRoot, 0);
    m_scan.SkipSpace();
    // Text after the root's 'end' is an error, so a second root object is refused rather than
    // ignored.
    if (!m_scan.AtEnd()) m_scan.Expected("the end of the file after the final 'end'");
    ResolveFixups();
    for (TComponent* c : m_loaded) c->ExcludeState(csReading);
    // m_loaded and m_loadedAt run in parallel, which lets an error in Loaded point at the line
    // where that object starts. Objects were entered before their children, so an outer object's
    // Loaded comes first.
    for (std::size_t i = 0; i < m_loaded.size(); ++i) {
      TComponent* c = m_loaded[i];
      try {
        c->Loaded();
      } catch (const EReadError&) {
        throw;
      } catch (const Exception& e) {
        formtext::TScanner::ErrorAt(m_loadedAt[i].first, m_loadedAt[i].second,
                                    "Loaded of " + c->Name() + " (" + c->ClassName() +
                                        ") failed: " + e.Message());
      }
      // Repeated here because an override of Loaded may not call the inherited one, which is what
      // clears the flag.
      c->ExcludeState(csLoading);
    }
    return root;
  } catch (...) {
    Cleanup(existingRoot);
    throw;
  }
}

// Undoes a failed read. An existing root survives, though values already assigned to it stay; only
// the components this read created are freed.
void TReader::Cleanup(TComponent* existingRoot) noexcept {
  for (TComponent* c : m_loaded) {
    // Flags go first, while the pointers are valid; after the frees below some of these components
    // no longer exist.
    c->ExcludeState(csReading);
    c->ExcludeState(csLoading);
  }
  try {
    // The components read were created with the root as owner, so freeing a root made here takes
    // them along. Under an existing root they are freed one by one, newest first.
    if (m_rootCreated) {
      Free(m_root);
    } else {
      for (std::size_t i = m_created.size(); i > 0; --i) Free(m_created[i - 1]);
    }
  } catch (...) {
    // Destruction that raises leaves nothing better to do than carry on.
  }
  (void)existingRoot;
  m_created.clear();
  m_loaded.clear();
  m_loadedAt.clear();
  m_root = nullptr;
}

void TReader::StartLoading(TComponent* comp, int line, int column) {
  // csReading doubles as the mark for "already in m_loaded", so Loaded is called once even for an
  // inherited component that appears twice.
  if (comp->ComponentState().Contains(csReading)) return;  // named twice in one text
  comp->IncludeState(csLoading);
  comp->IncludeState(csReading);
  m_loaded.push_back(comp);
  m_loadedAt.push_back({line, column});
}

// Reads one object with its nested objects and returns at its 'end'. The component is created,
// named and given its parent before its properties are read, so setters run on a component already
// in place.
TComponent* TReader::ReadObject(TComponent* parent, TComponent* owner, TComponent* existingRoot,
                                int depth) {
  m_scan.SkipSpace();
  const int line = m_scan.Line(), column = m_scan.Column();
  bool isInherited = false;
  if (m_scan.TryKeyword("object")) {
  } else if (m_scan.TryKeyword("inherited")) {
    isInherited = true;
  } else if (!m_scan.TryKeyword("inline")) {
    m_scan.Expected("'object'");
  }
  std::string name, className;
  // Whether this is a name or a class shows only at the next character: "object Button1: TButton"
  // names both, "object TButton" gives the class alone.
  std::string first(m_scan.ReadIdent("a component name or class name"));
  m_scan.SkipSpace();
  int classLine = m_scan.Line(), classColumn = m_scan.Column();
  if (m_scan.Peek() == ':') {
    m_scan.Advance();
    name = std::move(first);
    m_scan.SkipSpace();
    classLine = m_scan.Line();
    classColumn = m_scan.Column();
    className = std::string(m_scan.ReadIdent("a class name after ':'"));
  } else {
    className = std::move(first);
  }
  m_scan.SkipSpace();
  // The index in "[2]" must be an integer, but its value is dropped.
  if (m_scan.Peek() == '[') {  // position among the ancestor's components; not needed here
    m_scan.Advance();
    TFormValue index = m_scan.ReadValue(depth);
    if (index.Kind != TValueKind::vaInteger) {
      formtext::TScanner::ErrorAt(index.Line, index.Column, "expected an integer index");
    }
    m_scan.Expect(']', "']' after the index");
  }

  auto findClass = [&]() -> const TClassInfo* {
    // Forms repeat a few classes many times; remember the last lookup.
    const TClassInfo* cls = nullptr;
    if (m_lastClass && detail::SameText(m_lastClass->ClassName(), className)) {
      cls = m_lastClass;
    } else {
      cls = GetClass(className);
      // Stores a failed lookup as null too, so the next object simply asks the registry again.
      m_lastClass = cls;
    }
    if (!cls) {
      std::vector<std::string> names;
      for (const TClassInfo* c : RegisteredClasses()) names.push_back(c->ClassName());
      formtext::TScanner::ErrorAt(classLine, classColumn,
                                  "unknown class " + className + " (not registered)" +
                                      DidYouMean(className, names));
    }
    if (!cls->CanCreate()) {
      formtext::TScanner::ErrorAt(classLine, classColumn,
                                  "class " + className + " cannot be created");
    }
    return cls;
  };
  // Error messages use the component's name, or its class when the header gives no name.
  const std::string& context = name.empty() ? className : name;

  TComponent* comp = nullptr;
  if (depth == 0) {
    // The class registry is not consulted here, as nothing is created. The text may name the
    // root's own class or an ancestor of it.
    if (existingRoot) {
      if (!ClassChainHas(existingRoot->ClassType(), className)) {
        formtext::TScanner::ErrorAt(classLine, classColumn,
                                    "expected the class of the root (" +
                                        existingRoot->ClassName() + "), found " + className);
      }
      comp = existingRoot;
    } else {
      if (isInherited) {
        formtext::TScanner::ErrorAt(line, column, "an inherited root needs an existing component");
      }
      const TClassInfo* cls = findClass();
      comp = GuardedCreate(line, column, context, [&] { return cls->Create(owner); });
      // Set only once Create has returned; if the constructor throws, there is no root for Cleanup
      // to free.
      m_rootCreated = true;
      m_created.push_back(comp);
    }
    // Must be set before the body is read: nested components take it as their owner, and handler
    // names are looked up on it.
    m_root = comp;
    StartLoading(comp, line, column);
    if (!name.empty()) Guarded(line, column, context, [&] { comp->SetName(name); });
  } else if (isInherited) {
    // Searches all components the root owns, not just those under parent, and leaves the parent as
    // it is. An unnamed entry finds nothing and ends in the error below.
    comp = m_root->FindComponent(name);
    if (!comp || !ClassChainHas(comp->ClassType(), className)) {
      formtext::TScanner::ErrorAt(line, column, "expected an inherited component " + name + ": " +
                                                    className + " in " + m_root->Name());
    }
    StartLoading(comp, line, column);
  } else {
    const TClassInfo* cls = findClass();
    // The root owns components at every depth, while the enclosing object becomes only the parent.
    // This is why one FindComponent on the root can resolve any reference.
    comp = GuardedCreate(line, column, context, [&] { return cls->Create(m_root); });
    // Recorded before naming, so a duplicate or invalid name still leaves the component where
    // Cleanup finds it.
    m_created.push_back(comp);
    StartLoading(comp, line, column);
    Guarded(line, column, context, [&] {
      comp->SetName(name);
      comp->SetParentComponent(parent);
    });
  }

  // The keywords are tested before property names, so the first word of a property line cannot be
  // "end", "object", "inherited" or "inline".
  for (;;) {
    m_scan.SkipSpace();
    if (m_scan.AtEnd()) {
      m_scan.Expected("'end' to close object " + context + " opened at line " +
                      std::to_string(line));
    }
    const std::string_view word = m_scan.PeekWord();
    if (detail::SameText(word, "end")) {
      m_scan.TryKeyword("end");
      break;
    }
    if (detail::SameText(word, "object") || detail::SameText(word, "inherited") ||
        detail::SameText(word, "inline")) {
      // Bounds the recursion of this method. The root is at depth 0, so the deepest object allowed
      // is at kMaxFormDepth - 1.
      if (depth + 1 >= kMaxFormDepth) {
        m_scan.Error("objects nested deeper than " + std::to_string(kMaxFormDepth));
      }
      ReadObject(comp, m_root, nullptr, depth + 1);
    } else {
      ReadProperty(comp);
    }
  }
  return comp;
}

// Reads "Name = value" or a dotted path such as "Font.Name = value". The position of the first
// name is kept for errors about the path; errors about the value use the value's own position.
void TReader::ReadProperty(TComponent* comp) {
  m_scan.SkipSpace();
  const int line = m_scan.Line(), column = m_scan.Column();
  std::vector<std::string_view>& path = m_path;
  // The member vector keeps its capacity between properties. Sharing it is possible because one
  // property is applied in full before the next is read.
  path.clear();
  path.push_back(m_scan.ReadIdent("a property name, 'object' or 'end'"));
  while (m_scan.Peek() == '.') {
    m_scan.Advance();
    path.push_back(m_scan.ReadIdent("a property name after '.'"));
  }
  m_scan.Expect('=', "'=' after the property name");
  TFormValue value = m_scan.ReadValue(0);
  ApplyPath(comp, path, value, line, column);
}

// Files list a class's properties in table order, so the entry after the
// last one found is nearly always the next one asked for.
const TPropInfo* TReader::FindPropertyHinted(const TClassInfo* cls, std::string_view name) {
  const TPropList& props = cls->Properties();
  // The guess is checked by name, so a wrong hint costs one comparison and falls through to the
  // full lookup.
  if (cls == m_hintClass && m_hintNext < props.size() &&
      detail::SameText(props[m_hintNext].Name, name)) {
    return &props[m_hintNext++];
  }
  const TPropInfo* found = cls->FindProperty(name);
  if (found) {
    m_hintClass = cls;
    // Needs FindProperty to return a pointer into this same list. If the entry at index 4 was
    // found, index 5 is tried next time. A failed lookup leaves the old hint in place.
    m_hintNext = static_cast<std::size_t>(found - props.data()) + 1;
  }
  return found;
}

void TReader::ApplyPath(TComponent* comp, const std::vector<std::string_view>& path,
                        const TFormValue& value, int line, int column) {
  TObject* obj = comp;
  // Walks all parts but the last, moving obj from object to sub-object. For "Font.Name" it runs
  // once, and "Name" is then assigned on the Font object.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const TPropInfo* prop = obj->ClassType()->FindProperty(path[i]);
    if (!prop) UnknownProperty(line, column, path[i], *obj);
    // A string list is written as "Lines.Strings = ( ... )", where "Strings" is part of the
    // notation and not a property to look up.
    if (prop->Kind() == TTypeKind::tkStrings && i + 2 == path.size() &&
        detail::SameText(path[i + 1], "Strings")) {
      TStringList* list = prop->GetStrings(*obj);
      if (value.Kind != TValueKind::vaList) {
        formtext::TScanner::ErrorAt(value.Line, value.Column,
                                    "expected a list of strings ( ... ), found " + Describe(value));
      }
      // All items are checked before Clear, so an item of the wrong kind leaves the old contents
      // untouched.
      for (const TFormValue& item : value.Items) {
        if (item.Kind != TValueKind::vaString) {
          formtext::TScanner::ErrorAt(item.Line, item.Column,
                                      "expected a string in the list, found " + Describe(item));
        }
      }
      if (!list) return;
      Guarded(line, column, path[i], [&] {
        list->BeginUpdate();
        list->Clear();
        for (const TFormValue& item : value.Items) list->Add(item.Text);
        list->EndUpdate();
      });
      return;
    }
    if (prop->Kind() != TTypeKind::tkClass) {
      formtext::TScanner::ErrorAt(line, column,
                                  "property " + std::string(path[i]) + " has no sub-properties");
    }
    obj = prop->GetObject(*obj);
    if (!obj) {
      formtext::TScanner::ErrorAt(line, column,
                                  "property " + std::string(path[i]) + " holds no object");
    }
  }
  const std::string_view last = path.back();
  if (const TPropInfo* prop = FindPropertyHinted(obj->ClassType(), last)) {
    // Passes the component only for its own properties. Event handler names are stored by bare
    // property name, so one from a sub-object could be mistaken for the component's own.
    AssignValue(*obj, *prop, value, obj == comp ? comp : nullptr);
    return;
  }
  // Declared properties take precedence; the names a class defines in DefineProperties are tried
  // only when the table has no match.
  if (ApplyDefined(*obj, last, value)) return;
  UnknownProperty(line, column, last, *obj);
}

// Finds a reader by running the object's DefineProperties with this reader as the filer: each
// definition calls back into DefineProperty or DefineBinaryProperty, which keep the one whose name
// matches. Returns false if none does.
bool TReader::ApplyDefined(TObject& obj, std::string_view name, const TFormValue& value) {
  auto* persistent = dynamic_cast<TPersistent*>(&obj);
  if (!persistent) return false;
  m_defineName = name;
  m_defineFound = false;
  m_defineRead = nullptr;
  m_defineReadBinary = nullptr;
  persistent->DefineProperties(*this);
  m_defineName = {};
  if (!m_defineFound) return false;
  // Moved to locals, so the members hold nothing over for the next lookup. The callback runs after
  // DefineProperties has returned and therefore must not refer to that method's local variables.
  auto read = std::move(m_defineRead);
  auto readBinary = std::move(m_defineReadBinary);
  const std::string context(name);
  if (readBinary) {
    if (value.Kind != TValueKind::vaBinary) {
      formtext::TScanner::ErrorAt(value.Line, value.Column,
                                  "expected binary data { ... } for " + context + ", found " +
                                      Describe(value));
    }
    TMemoryStream data;
    if (!value.Text.empty()) {
      data.WriteBuffer(value.Text.data(), static_cast<std::int64_t>(value.Text.size()));
    }
    // Writing left the position at the end, and the callback expects to read from the start.
    data.SetPosition(0);
    Guarded(value.Line, value.Column, context, [&] { readBinary(data); });
  } else if (read) {
    Guarded(value.Line, value.Column, context, [&] { read(value); });
  } else {
    // Reached when the name was defined with an empty read function.
    formtext::TScanner::ErrorAt(value.Line, value.Column, context + " cannot be read");
  }
  return true;
}

void TReader::DefineProperty(const std::string& Name,
                             std::function<void(const TFormValue&)> ReadData,
                             std::function<TFormValue()> WriteData, bool HasData) {
  (void)WriteData;
  (void)HasData;
  // HasData plays no part in reading: a value present in the text is read whatever the object
  // would write. If a name is defined twice, the first definition counts.
  if (m_defineFound || !detail::SameText(Name, m_defineName)) return;
  m_defineFound = true;
  m_defineRead = std::move(ReadData);
}

void TReader::DefineBinaryProperty(const std::string& Name, std::function<void(TStream&)> ReadData,
                                   std::function<void(TStream&)> WriteData, bool HasData) {
  (void)WriteData;
  (void)HasData;
  // Shares m_defineFound with DefineProperty, so a name defined both ways is also settled by
  // whichever comes first.
  if (m_defineFound || !detail::SameText(Name, m_defineName)) return;
  m_defineFound = true;
  m_defineReadBinary = std::move(ReadData);
}

// Checks the value's kind against the property's type and converts it before calling the setter,
// so a value refused here leaves the property unchanged. References to components are only noted,
// and ResolveFixups must run before they take effect.
void TReader::AssignValue(TObject& obj, const TPropInfo& prop, const TFormValue& value,
                          TComponent* comp) {
  const TTypeInfo& type = *prop.Type;
  // "expected X for Prop, found Y", then what may help: the nearest names
  // for a misspelt identifier and, for integer types with names (colours),
  // what the type accepts.
  auto fail = [&](const std::string& expected, const std::string& help = std::string()) {
    formtext::TScanner::ErrorAt(value.Line, value.Column,
                                "expected " + expected + " for " + prop.Name + ", found " +
                                    Describe(value) + help);
  };
  auto misspelt = [&](const std::vector<std::string>& names) {
    return value.Kind == TValueKind::vaIdent ? DidYouMean(value.Text, names) : std::string();
  };
  auto guarded = [&](auto&& f) { Guarded(value.Line, value.Column, prop.Name, f); };

  switch (type.Kind) {
    case TTypeKind::tkInteger: {
      std::int64_t x = 0;
      if (value.Kind == TValueKind::vaInteger) {
        // A Text of "$" marks a value written in hex. $8000000F is 2147483663; less 2 to the power
        // 32 it becomes -2147483633. Decimal input is not wrapped, nor are types without negative
        // values or with a maximum beyond 32 bits.
        x = value.Int;
        // 32-bit hex such as $8000000F (a system colour) names a negative Integer.
        if (value.Text == "$" && type.MinValue < 0 &&
            type.MaxValue <= std::numeric_limits<std::int32_t>::max() &&
            x > std::numeric_limits<std::int32_t>::max() &&
            x <= static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
          x -= std::int64_t{1} << 32;
        }
      } else if (value.Kind == TValueKind::vaIdent) {
        if (!IdentToInt(type.Name, value.Text, x)) {
          // A type without named constants gets the plain message, since suggesting names would
          // mislead.
          if (!HasIntegerConsts(type.Name)) fail("an integer");
          std::string hint = IntegerConstHint(type.Name);
          fail("an integer or a " + type.Name + " name",
               misspelt(IntegerConstNames(type.Name)) + (hint.empty() ? "" : "; " + hint));
        }
      } else if (HasIntegerConsts(type.Name)) {
        std::string hint = IntegerConstHint(type.Name);
        fail("an integer or a " + type.Name + " name", hint.empty() ? "" : "; " + hint);
      } else {
        fail("an integer");
      }
      // Tested after wrapping and name lookup, so hex values and constants must fit the type as
      // well.
      if (x < type.MinValue || x > type.MaxValue) {
        formtext::TScanner::ErrorAt(value.Line, value.Column,
                                    "number out of range: " + prop.Name + " takes " +
                                        std::to_string(type.MinValue) + " to " +
                                        std::to_string(type.MaxValue) + ", found " +
                                        std::to_string(x));
      }
      guarded([&] { prop.SetOrd(obj, x); });
      return;
    }
    case TTypeKind::tkChar: {
      std::int64_t code = -1;
      if (value.Kind == TValueKind::vaString) {
        std::size_t pos = 0;
        char32_t cp = DecodeUtf8(value.Text, pos);
        // The decoder having consumed the whole text means that it holds exactly one character;
        // "ab" stops at 1 of 2 and is refused.
        if (!value.Text.empty() && pos == value.Text.size()) {
          std::uint8_t byte = cp < 128 ? static_cast<std::uint8_t>(cp) : UnicodeToCp1252(cp);
          // A '?' result counts as "not in the code page" unless the text really was "?". The euro
          // sign, for example, gives 128 and is accepted.
          if (byte != '?' || cp == '?') code = byte;
        }
      } else if (value.Kind == TValueKind::vaInteger && value.Int >= 0 && value.Int <= 255) {
        code = value.Int;
      }
      if (code < 0) fail("a single character");
      guarded([&] { prop.SetOrd(obj, code); });
      return;
    }
    case TTypeKind::tkEnumeration: {
      // The ordinal is the position in the type's name list, so the third name is stored as 2.
      // Plain integers are not accepted.
      int index = value.Kind == TValueKind::vaIdent ? type.IndexOfName(value.Text) : -1;
      if (index < 0) fail(NameList(type), misspelt(type.Names));
      guarded([&] { prop.SetOrd(obj, index); });
      return;
    }
    case TTypeKind::tkSet: {
      if (value.Kind != TValueKind::vaSet) fail("a set [...] of " + NameList(*type.CompType));
      std::uint32_t bits = 0;
      for (const TFormValue& item : value.Items) {
        int index = type.CompType->IndexOfName(item.Text);
        // The set is kept in a 32-bit mask, so a name at position 32 or beyond has no bit.
        if (index < 0 || index >= 32) {
          formtext::TScanner::ErrorAt(item.Line, item.Column,
                                      "expected " + NameList(*type.CompType) + " in the set for " +
                                          prop.Name + ", found '" + item.Text + "'" +
                                          DidYouMean(item.Text, type.CompType->Names));
        }
        // Names at positions 0 and 2 give 1 | 4 = 5. Repeating a name changes nothing, and an
        // empty set gives 0.
        bits |= std::uint32_t{1} << index;
      }
      guarded([&] { prop.SetOrd(obj, bits); });
      return;
    }
    case TTypeKind::tkFloat: {
      long double f = 0;
      if (value.Kind == TValueKind::vaFloat) {
        f = value.Float;
      } else if (value.Kind == TValueKind::vaInteger) {
        // Whole numbers may be written without a decimal point.
        f = static_cast<long double>(value.Int);
      } else if (value.Kind == TValueKind::vaIdent && detail::SameText(value.Text, "INF")) {
        f = std::numeric_limits<long double>::infinity();
      } else if (value.Kind == TValueKind::vaIdent && detail::SameText(value.Text, "-INF")) {
        f = -std::numeric_limits<long double>::infinity();
      } else if (value.Kind == TValueKind::vaIdent && detail::SameText(value.Text, "NAN")) {
        f = std::numeric_limits<long double>::quiet_NaN();
      } else {
        fail("a number");
      }
      guarded([&] { prop.SetFloat(obj, f); });
      return;
    }
    case TTypeKind::tkString:
      if (value.Kind != TValueKind::vaString) fail("a string");
      guarded([&] { prop.SetStr(obj, value.Text); });
      return;
    case TTypeKind::tkComponent:
      if (value.Kind != TValueKind::vaIdent) fail("a component name");
      if (detail::SameText(value.Text, "nil")) {
        guarded([&] { prop.SetObject(obj, nullptr); });
      } else {
        // The target may appear later in the text, so the name is kept with its position. obj and
        // prop are held as plain pointers and must stay valid until ResolveFixups.
        m_fixups.push_back({&obj, &prop, value.Text, value.Line, value.Column});
      }
      return;
    case TTypeKind::tkMethod: {
      if (value.Kind != TValueKind::vaIdent) fail("an event handler name");
      if (detail::SameText(value.Text, "nil")) {
        // Clears both the handler and its recorded name; leaving the name would make the event
        // look assigned.
        guarded([&] { prop.SetMethod(obj, nullptr); });
        if (comp) comp->SetEventHandlerName(prop.Name, std::string());
        return;
      }
      // Handlers are looked up on the root alone, whichever component the event belongs to.
      const std::any* handler = m_root ? m_root->FindHandler(value.Text) : nullptr;
      if (!handler && !m_options.IgnoreMissingHandlers) {
        formtext::TScanner::ErrorAt(value.Line, value.Column,
                                    "expected the name of an event handler registered on " +
                                        (m_root ? m_root->Name() : std::string("the root")) +
                                        " for " + prop.Name + ", found '" + value.Text + "'");
      }
      if (handler) {
        bool fits = false;
        guarded([&] { fits = prop.SetMethod(obj, handler); });
        // SetMethod reports a handler of the wrong signature by returning false rather than by
        // throwing.
        if (!fits) {
          formtext::TScanner::ErrorAt(value.Line, value.Column,
                                      "handler " + value.Text + " does not fit " + prop.Name +
                                          " (" + type.Name + ")");
        }
      }
      // Recorded even when a missing handler was tolerated, so the name from the text is not lost
      // although nothing is connected.
      if (comp) comp->SetEventHandlerName(prop.Name, value.Text);
      return;
    }
    case TTypeKind::tkClass:
      // Reached when the path stops at the object itself, as in "Font = 3". Such a property has no
      // value of its own, so the message shows the form that works.
      fail("sub-properties such as " + prop.Name + ".Name = value");
      return;
    case TTypeKind::tkStrings:
      fail(prop.Name + ".Strings = ( ... )");
      return;
  }
}

void TReader::ResolveFixups() {
  for (const Fixup& f : m_fixups) {
    TComponent* target = nullptr;
    // The root is not among its own components, so FindComponent would not find it and its name is
    // compared first.
    if (m_root && detail::SameText(f.name, m_root->Name())) {
      target = m_root;
    } else if (m_root) {
      target = m_root->FindComponent(f.name);
    }
    if (!target) {
      formtext::TScanner::ErrorAt(f.line, f.column,
                                  "expected the name of a component of " +
                                      (m_root ? m_root->Name() : std::string("the form")) +
                                      " for " + f.prop->Name + ", found '" + f.name + "'");
    }
    bool fits = false;
    Guarded(f.line, f.column, f.prop->Name, [&] { fits = f.prop->SetObject(*f.obj, target); });
    // SetObject returns false when the target's class does not suit the property.
    if (!fits) {
      formtext::TScanner::ErrorAt(f.line, f.column,
                                  f.name + " is not a " + f.prop->Type->Name + " for " +
                                      f.prop->Name);
    }
  }
  // Emptied so that a further call does not assign the same references again.
  m_fixups.clear();
}

}  // namespace qk
