// The form writer, and the public entry points of FormFile.h.
#include "quorvelkit/classes/FormFile.h"

#include <cstdio>

#include "FormIO.h"
#include "quorvelkit/rtl/CodePage.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/Streams.h"

namespace qk {

namespace {

// Turns an ordinal into the most readable form its type offers and falls back to a number where no
// name fits.
std::string OrdinalText(const TPropInfo& prop, std::int64_t v) {
  const TTypeInfo& type = *prop.Type;
  switch (type.Kind) {
    case TTypeKind::tkInteger: {
      std::string ident;
      // A registered name wins over hexadecimal, and hexadecimal over decimal.
      if (IntToIdent(type.Name, v, ident)) return ident;
      if (WritesIntegerAsHex(type.Name)) {
        char buf[24];
        // The cast keeps the low 32 bits, so the result has exactly eight digits: 255 gives
        // $000000FF and -1 gives $FFFFFFFF.
        std::snprintf(buf, sizeof buf, "$%08X", static_cast<std::uint32_t>(v));
        return buf;
      }
      return std::to_string(v);
    }
    case TTypeKind::tkChar: {
      std::string s;
      // The ordinal is a Windows-1252 byte and QuoteString expects UTF-8, so it is converted
      // first: 233 becomes é and is written as #233.
      AppendUtf8(s, Cp1252ToUnicode(static_cast<std::uint8_t>(v)));
      return formtext::QuoteString(s);
    }
    case TTypeKind::tkEnumeration:
      if (v >= 0 && static_cast<std::size_t>(v) < type.Names.size()) {
        return type.Names[static_cast<std::size_t>(v)];
      }
      return std::to_string(v);
    case TTypeKind::tkSet: {
      std::string out = "[";
      bool first = true;
      const auto& names = type.CompType->Names;
      // Bit i stands for name i, so the value 5 lists the first and third names. At most 32 names
      // are considered.
      for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
        if (!(static_cast<std::uint64_t>(v) & (std::uint64_t{1} << i))) continue;
        if (!first) out += ", ";
        out += names[i];
        first = false;
      }
      return out + "]";
    }
    default:
      return std::to_string(v);
  }
}

}  // namespace

std::string TWriter::Write() {
  m_out.clear();
  WriteObject(m_root, 0);
  return std::move(m_out);
}

// Only the first line of text is indented here. Lists and binary data bring their own line breaks
// and indents.
void TWriter::Line(int indent, const std::string& text) {
  m_out.append(static_cast<std::size_t>(indent), ' ');
  m_out += text;
  m_out += '\n';
}

// Writes the header, the properties, the children and then "end", calling itself for each child.
// Two columns are added per level, so indent / 2 is the nesting level: an indent of 6 means level
// 3.
void TWriter::WriteObject(TComponent* comp, int indent) {
  if (indent / 2 >= kMaxFormDepth) {
    throw EWriteError("Components nested deeper than " + std::to_string(kMaxFormDepth));
  }
  comp->IncludeState(csWriting);
  try {
    // An unnamed component gets its class alone, as in "object TButton" against "object Button1:
    // TButton".
    Line(indent, comp->Name().empty() ? "object " + comp->ClassName()
                                      : "object " + comp->Name() + ": " + comp->ClassName());
    WriteProperties(*comp, std::string(), indent + 2, 0);
    comp->GetChildren([&](TComponent* child) { WriteObject(child, indent + 2); }, m_root);
    Line(indent, "end");
  } catch (...) {
    // csWriting has to be cleared on failure too. An error in a child passes through this handler
    // in each enclosing call, so no ancestor keeps the flag.
    comp->ExcludeState(csWriting);
    throw;
  }
  comp->ExcludeState(csWriting);
}

// An empty result means that the property has no text form here, and WriteProperties then leaves
// out the line. An empty string property is different: it yields two quotes.
std::string TWriter::ValueText(const TObject& obj, const TPropInfo& prop, int indent) {
  switch (prop.Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
      return OrdinalText(prop, prop.GetOrd(obj));
    case TTypeKind::tkFloat:
      return formtext::FormatFloat(prop.GetFloat(obj));
    case TTypeKind::tkString:
      return formtext::QuoteString(prop.GetStr(obj));
    case TTypeKind::tkComponent: {
      auto* target = dynamic_cast<TComponent*>(prop.GetObject(obj));
      if (!target) return "nil";
      // Only the root and components it owns can be referred to by name; for others the result is
      // empty. The test of m_root matters when GetPropText passes no root, since a target without
      // an owner would otherwise match null.
      if (target == m_root || (target->Owner() == m_root && m_root)) return target->Name();
      return {};
    }
    case TTypeKind::tkMethod: {
      // Handler names are asked from the component itself, so an event on a sub-object that is no
      // TComponent gives no text.
      auto* comp = dynamic_cast<const TComponent*>(&obj);
      return comp ? comp->EventHandlerName(prop.Name) : std::string();
    }
    case TTypeKind::tkStrings: {
      TStringList* list = prop.GetStrings(obj);
      TFormValue v;
      v.Kind = TValueKind::vaList;
      // Wraps the strings in a list value so that FormatValue does the quoting and layout. A null
      // list is treated as empty.
      for (int i = 0; list && i < list->Count(); ++i) {
        TFormValue item;
        item.Kind = TValueKind::vaString;
        item.Text = (*list)[i];
        v.Items.push_back(std::move(item));
      }
      return formtext::FormatValue(v, indent + 2);
    }
    case TTypeKind::tkClass:
      return {};
  }
  return {};
}

// Flattens sub-objects into dotted names at the same indent: within "Font." a property Size is
// written as "Font.Size = 8". depth counts these sub-objects separately from component nesting and
// also stops a chain that leads back to itself.
void TWriter::WriteProperties(TObject& obj, const std::string& prefix, int indent, int depth) {
  if (depth >= kMaxFormDepth) {
    throw EWriteError("Sub-properties nested deeper than " + std::to_string(kMaxFormDepth));
  }
  for (const TPropInfo& prop : obj.ClassType()->Properties()) {
    if (!prop.IsStored(obj)) continue;
    switch (prop.Kind()) {
      case TTypeKind::tkClass:
        if (TObject* sub = prop.GetObject(obj)) {
          WriteProperties(*sub, prefix + prop.Name + ".", indent, depth + 1);
        }
        break;
      case TTypeKind::tkStrings: {
        TStringList* list = prop.GetStrings(obj);
        if (list && list->Count() > 0) {
          Line(indent, prefix + prop.Name + ".Strings = " + ValueText(obj, prop, indent));
        }
        break;
      }
      case TTypeKind::tkMethod: {
        std::string handler = ValueText(obj, prop, indent);
        if (!handler.empty()) Line(indent, prefix + prop.Name + " = " + handler);
        break;
      }
      default: {
        // Values equal to the default are omitted, so reading the text back relies on the object
        // starting with the same defaults.
        if (prop.IsDefaultValue(obj)) break;
        std::string text = ValueText(obj, prop, indent);
        if (!text.empty()) Line(indent, prefix + prop.Name + " = " + text);
        break;
      }
    }
  }
  if (auto* persistent = dynamic_cast<TPersistent*>(&obj)) {
    // DefineProperties calls back into DefineProperty and DefineBinaryProperty, which receive only
    // a bare name. These two fields give them the prefix and indent of the current object, and the
    // outer values return afterwards.
    std::string savePrefix = m_definePrefix;
    int saveIndent = m_defineIndent;
    m_definePrefix = prefix;
    m_defineIndent = indent;
    persistent->DefineProperties(*this);
    m_definePrefix = savePrefix;
    m_defineIndent = saveIndent;
  }
}

void TWriter::DefineProperty(const std::string& Name,
                             std::function<void(const TFormValue&)> ReadData,
                             std::function<TFormValue()> WriteData, bool HasData) {
  (void)ReadData;
  // WriteData is called only when there is data to write; a writer has no use for ReadData.
  if (!HasData || !WriteData) return;
  TFormValue v = WriteData();
  Line(m_defineIndent,
       m_definePrefix + Name + " = " + formtext::FormatValue(v, m_defineIndent + 2));
}

void TWriter::DefineBinaryProperty(const std::string& Name, std::function<void(TStream&)> ReadData,
                                   std::function<void(TStream&)> WriteData, bool HasData) {
  (void)ReadData;
  if (!HasData || !WriteData) return;
  TMemoryStream data;
  WriteData(data);
  // Built with an explicit length, so zero bytes in the data are kept.
  std::string bytes(reinterpret_cast<const char*>(data.Memory()),
                    static_cast<std::size_t>(data.Size()));
  Line(m_defineIndent,
       m_definePrefix + Name + " = " + formtext::HexBytes(bytes, m_defineIndent + 2));
}

TComponent* ReadComponentText(std::string_view text, TComponent* owner,
                              const TReadOptions& options) {
  TReader reader(text, options);
  return reader.Read(owner, nullptr);
}

void ReadComponentTextInto(std::string_view text, TComponent* root, const TReadOptions& options) {
  if (!root) throw EReadError("No component to read into");
  TReader reader(text, options);
  reader.Read(nullptr, root);
}

namespace {

std::string LoadText(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  std::int64_t size = file.Size();
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFormFileSize) {
    throw EReadError("Form file " + fileName + " is larger than " +
                     std::to_string(kMaxFormFileSize) + " bytes");
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  if (size > 0) file.ReadBuffer(text.data(), size);
  return text;
}

}  // namespace

TComponent* ReadComponentFile(const std::string& fileName, TComponent* owner,
                              const TReadOptions& options) {
  // Loaded outside the try block because the size error already contains the file name and would
  // otherwise show it twice.
  std::string text = LoadText(fileName);
  try {
    return ReadComponentText(text, owner, options);
  } catch (const EReadError& e) {
    throw EReadError(fileName + ": " + e.Message());
  }
}

std::string WriteComponentText(TComponent* root) {
  if (!root) throw EWriteError("No component to write");
  TWriter writer(root);
  return writer.Write();
}

void WriteComponentFile(const std::string& fileName, TComponent* root) {
  // The whole text is built before the file is opened, so a failure while writing the components
  // never touches the file.
  std::string text = WriteComponentText(root);
  TFileStream file(fileName, fmCreate);
  file.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

std::string GetPropText(const TObject& obj, const TPropInfo& prop, const TComponent* root) {
  // The cast only satisfies the constructor: ValueText compares root with other pointers and reads
  // its name. root may be null, in which case component references give an empty result.
  TWriter writer(const_cast<TComponent*>(root));
  return writer.ValueText(obj, prop, 0);
}

void SetPropText(TObject& obj, const TPropInfo& prop, std::string_view text, TComponent* root) {
  TReader reader(text, TReadOptions{});
  reader.SetRoot(root);
  formtext::TScanner& scan = reader.Scanner();
  TFormValue value = scan.ReadValue(0);
  scan.SkipSpace();
  // Exactly one value is allowed. Both syntax checks come before AssignValue, so malformed text
  // leaves the property as it was.
  if (!scan.AtEnd()) scan.Expected("the end of the value");
  reader.AssignValue(obj, prop, value, dynamic_cast<TComponent*>(&obj));
  reader.ResolveFixups();
}

}  // namespace qk
