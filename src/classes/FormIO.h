// The form reader and writer behind FormFile.h. Both are TFilers, so that
// DefineProperties overrides can stream their own data through them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FormText.h"
#include "quorvelkit/classes/FormFile.h"

namespace qk {

// Reads one form text. Not reusable: one reader per text.
class TReader : public TFiler {
 public:
  TReader(std::string_view text, const TReadOptions& options);

  // Reads the whole text; creates the root (owned by owner) unless
  // existingRoot is given. On failure frees what it created and rethrows.
  TComponent* Read(TComponent* owner, TComponent* existingRoot);

  // Assigns one parsed value to prop of obj (comp is the component that
  // holds obj, for event names). Used for properties and by SetPropText.
  void AssignValue(TObject& obj, const TPropInfo& prop, const TFormValue& value, TComponent* comp);
  void ResolveFixups();
  void SetRoot(TComponent* root) { m_root = root; }

  void DefineProperty(const std::string& Name, std::function<void(const TFormValue&)> ReadData,
                      std::function<TFormValue()> WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, std::function<void(TStream&)> ReadData,
                            std::function<void(TStream&)> WriteData, bool HasData) override;
  TComponent* Root() const override { return m_root; }

  formtext::TScanner& Scanner() { return m_scan; }

 private:
  struct Fixup {
    TObject* obj;
    const TPropInfo* prop;
    std::string name;
    int line;
    int column;
  };

  TComponent* ReadObject(TComponent* parent, TComponent* owner, TComponent* existingRoot,
                         int depth);
  void ReadProperty(TComponent* comp);
  void ApplyPath(TComponent* comp, const std::vector<std::string_view>& path,
                 const TFormValue& value, int line, int column);
  const TPropInfo* FindPropertyHinted(const TClassInfo* cls, std::string_view name);
  bool ApplyDefined(TObject& obj, std::string_view name, const TFormValue& value);
  void StartLoading(TComponent* comp, int line, int column);
  void Cleanup(TComponent* existingRoot) noexcept;

  formtext::TScanner m_scan;
  TReadOptions m_options;
  TComponent* m_root = nullptr;
  bool m_rootCreated = false;
  std::vector<TComponent*> m_loaded;   // every component read, in creation order
  std::vector<std::pair<int, int>> m_loadedAt;  // where each one's object starts
  std::vector<TComponent*> m_created;  // the ones this read created
  std::vector<Fixup> m_fixups;
  const TClassInfo* m_lastClass = nullptr;
  std::vector<std::string_view> m_path;  // reused by ReadProperty
  const TClassInfo* m_hintClass = nullptr;
  std::size_t m_hintNext = 0;

  // Lookup of a defined property by name during ApplyDefined.
  std::string_view m_defineName;
  bool m_defineFound = false;
  std::function<void(const TFormValue&)> m_defineRead;
  std::function<void(TStream&)> m_defineReadBinary;
};

// Writes components as form text.
class TWriter : public TFiler {
 public:
  explicit TWriter(TComponent* root) : m_root(root) {}
  std::string Write();

  // The form text of one property value; empty when it cannot be written
  // (a reference outside the root, an event without a handler name).
  std::string ValueText(const TObject& obj, const TPropInfo& prop, int indent);

  void DefineProperty(const std::string& Name, std::function<void(const TFormValue&)> ReadData,
                      std::function<TFormValue()> WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, std::function<void(TStream&)> ReadData,
                            std::function<void(TStream&)> WriteData, bool HasData) override;
  TComponent* Root() const override { return m_root; }

 private:
  void WriteObject(TComponent* comp, int indent);
  void WriteProperties(TObject& obj, const std::string& prefix, int indent, int depth);
  void Line(int indent, const std::string& text);

  TComponent* m_root;
  std::string m_out;
  // Where DefineProperties output goes while a class writes its data.
  std::string m_definePrefix;
  int m_defineIndent = 0;
};

}  // namespace qk
