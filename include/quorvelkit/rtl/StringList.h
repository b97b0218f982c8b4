// TStringList: an ordered list of UTF-8 strings, each with an optional
// object pointer, with the class library's text forms (Text, CommaText,
// Name=Value pairs), optional sorting and change notification.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

class TStream;

enum class TDuplicates { dupIgnore, dupAccept, dupError };

// The largest text LoadFromStream and LoadFromFile accept, in bytes.
inline constexpr std::int64_t kMaxTextSize = std::int64_t{256} << 20;

// Index errors raise EStringListError "List index out of bounds (i)".
// Comparisons (IndexOf, Find, sorting, names) ignore ASCII case as the class
// library's default does, unless CaseSensitive is set.
//
// Events: OnChanging fires before and OnChange after every modification
// (once per BeginUpdate/EndUpdate bracket). They take no sender: the list
// cannot name the component model's TObject from this layer, so an owner
// that needs one captures it in the function it assigns.
// Copies and Assign take the strings and objects, never the events.
class TStringList {
 public:
  using TNotify = std::function<void()>;

  TStringList() = default;
  TStringList(std::initializer_list<std::string> items);
  TStringList(const TStringList& other);
  TStringList& operator=(const TStringList& other);

  int Count() const { return static_cast<int>(m_items.size()); }
  const std::string& operator[](int index) const;
  const std::string& Strings(int index) const { return (*this)[index]; }
  void Put(int index, std::string value);
  void* Objects(int index) const;
  void PutObject(int index, void* object);

  int Add(std::string value) { return AddObject(std::move(value), nullptr); }
  int AddObject(std::string value, void* object);
  void AddStrings(const TStringList& other);
  void Insert(int index, std::string value) { InsertObject(index, std::move(value), nullptr); }
  void InsertObject(int index, std::string value, void* object);
  void Delete(int index);
  void Move(int curIndex, int newIndex);
  void Exchange(int index1, int index2);
  void Clear();
  void Assign(const TStringList& source);

  int IndexOf(std::string_view value) const;
  int IndexOfObject(const void* object) const;
  // Binary search of a sorted list: true when found; index is the match or
  // the place where value would be inserted.
  bool Find(std::string_view value, int& index) const;

  // Lines joined with LineBreak after each line (also the last). Setting
  // splits at CR, LF or CR LF; a final line break adds no empty line.
  std::string Text() const;
  void SetText(std::string_view text);
  const std::string& LineBreak() const { return m_lineBreak; }
  void SetLineBreak(std::string lineBreak) { m_lineBreak = std::move(lineBreak); }

  // Comma-separated form; items that are empty or hold a space, control
  // character, comma or double quote are quoted with doubled inner quotes.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);

  // Name=Value items.
  std::string Names(int index) const;
  std::string Values(std::string_view name) const;
  void SetValue(std::string_view name, std::string_view value);
  int IndexOfName(std::string_view name) const;

  bool Sorted() const { return m_sorted; }
  void SetSorted(bool sorted);
  void Sort();
  TDuplicates Duplicates() const { return m_duplicates; }
  void SetDuplicates(TDuplicates d) { m_duplicates = d; }
  bool CaseSensitive() const { return m_caseSensitive; }
  void SetCaseSensitive(bool value);

  void BeginUpdate();
  void EndUpdate();

  // Reads from the stream's position to its end (raising EReadError when
  // that is more than kMaxTextSize bytes); writes Text as UTF-8.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  bool Equals(const TStringList& other) const;

  TNotify OnChange;
  TNotify OnChanging;

 private:
  struct Item {
    std::string text;
    void* object = nullptr;
  };

  int Compare(std::string_view a, std::string_view b) const;
  void CheckIndex(int index) const;
  void Changing();
  void Changed();

  std::vector<Item> m_items;
  std::string m_lineBreak = "\n";
  int m_updateCount = 0;
  bool m_sorted = false;
  bool m_caseSensitive = false;
  TDuplicates m_duplicates = TDuplicates::dupIgnore;
};

// The class library's abstract string list; here the one list class serves.
using TStrings = TStringList;

}  // namespace qk
