/*
 * Keeps an ordered list of text and object-pointer pairs in m_items, with editing, lookup, sorting
 * and conversion to and from plain, comma-separated and name=value text. Edits are bracketed by
 * Changing and Changed, or by BeginUpdate and EndUpdate where several steps should count as one,
 * and m_updateCount mutes the events in between. With m_sorted set, lookups rest on the binary
 * search in Find, so m_items must stay ordered by Compare: adds take their position from Find,
 * bulk loads end with Sort, and edits that place text by hand are refused.
 */
#include "quorvelkit/rtl/StringList.h"

#include <algorithm>

#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/Streams.h"

namespace qk {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The cast matters where char is signed: bytes from 0x80 up would be negative there, pass as
// blanks and split UTF-8 text.
bool IsCommaSpace(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

TStringList::TStringList(std::initializer_list<std::string> items) {
  for (const auto& s : items) m_items.push_back({s, nullptr});
}

TStringList::TStringList(const TStringList& other)
    : m_items(other.m_items),
      m_lineBreak(other.m_lineBreak),
      m_sorted(other.m_sorted),
      m_caseSensitive(other.m_caseSensitive),
      m_duplicates(other.m_duplicates) {}

TStringList& TStringList::operator=(const TStringList& other) {
  if (this != &other) Assign(other);
  return *this;
}

// Without case, letters fold to lower case and bytes compare as unsigned; on a common prefix the
// shorter text comes first, so "ab" sorts before "ABC". Folding also changes the order around "_"
// (95): it follows "Z" (90) with case but precedes it without, as "z" is 122. SetCaseSensitive
// therefore has to sort again.
int TStringList::Compare(std::string_view a, std::string_view b) const {
  if (m_caseSensitive) return a.compare(b);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
    const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStringList::Changing() {
  if (m_updateCount == 0 && OnChanging) OnChanging();
}

void TStringList::Changed() {
  if (m_updateCount == 0 && OnChange) OnChange();
}

const std::string& TStringList::operator[](int index) const {
  CheckIndex(index);
  return m_items[index].text;
}

void TStringList::Put(int index, std::string value) {
  if (m_sorted) throw EStringListError("Operation not allowed on sorted string list");
  CheckIndex(index);
  Changing();
  m_items[index].text = std::move(value);
  Changed();
}

void* TStringList::Objects(int index) const {
  CheckIndex(index);
  return m_items[index].object;
}

void TStringList::PutObject(int index, void* object) {
  CheckIndex(index);
  Changing();
  m_items[index].object = object;
  Changed();
}

// An unsorted list appends at Count() without looking at m_duplicates. A sorted one lets Find set
// the index: "b" goes to 1 in a, c, and a permitted duplicate lands before its equals. Under
// dupIgnore the existing index comes back, the passed object is not stored and no event fires.
int TStringList::AddObject(std::string value, void* object) {
  int index = Count();
  if (m_sorted) {
    if (Find(value, index)) {
      if (m_duplicates == TDuplicates::dupIgnore) return index;
      if (m_duplicates == TDuplicates::dupError)
        throw EStringListError("String list does not allow duplicates");
    }
  }
  Changing();
  m_items.insert(m_items.begin() + index, Item{std::move(value), object});
  Changed();
  return index;
}

void TStringList::AddStrings(const TStringList& other) {
  const std::vector<Item> copy = other.m_items;  // other may be this list
  BeginUpdate();
  // AddObject can throw on a duplicate. The update must still be closed then, or m_updateCount
  // would stay raised and mute later events; items added before the throw remain.
  try {
    for (const auto& item : copy) AddObject(item.text, item.object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStringList::InsertObject(int index, std::string value, void* object) {
  if (m_sorted) throw EStringListError("Operation not allowed on sorted string list");
  if (index < 0 || index > Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  Changing();
  m_items.insert(m_items.begin() + index, Item{std::move(value), object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  m_items.erase(m_items.begin() + index);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (m_sorted) throw EStringListError("Operation not allowed on sorted string list");
  Changing();
  Item item = std::move(m_items[curIndex]);
  m_items.erase(m_items.begin() + curIndex);
  // newIndex counts in the list after the erase, so it is the item's final position: moving 0 to 2
  // in a, b, c, d leaves b, c, d and then b, c, a, d.
  m_items.insert(m_items.begin() + newIndex, std::move(item));
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  if (m_sorted) throw EStringListError("Operation not allowed on sorted string list");
  Changing();
  std::swap(m_items[index1], m_items[index2]);
  Changed();
}

void TStringList::Clear() {
  if (m_items.empty()) return;
  Changing();
  m_items.clear();
  Changed();
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  BeginUpdate();
  m_items.clear();
  m_items = source.m_items;
  if (m_sorted) Sort();
  EndUpdate();
}

int TStringList::IndexOf(std::string_view value) const {
  if (m_sorted) {
    int index = 0;
    return Find(value, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (Compare(m_items[i].text, value) == 0) return i;
  return -1;
}

int TStringList::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i)
    if (m_items[i].object == object) return i;
  return -1;
}

// Sets index even when it returns false: it is then the place where value has to be inserted,
// which AddObject uses. The items must already be ordered by Compare. For "b" in a, b, b, d the
// range 0..4 shrinks to 0..2, 0..1 and 1..1, so index is 1.
bool TStringList::Find(std::string_view value, int& index) const {
  // Lower bound, so that with duplicates the first match is reported.
  int lo = 0;
  int hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (Compare(m_items[mid].text, value) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  index = lo;
  return lo < Count() && Compare(m_items[lo].text, value) == 0;
}

// The last item gets a line break too, so a list with one empty string gives one break, while an
// empty list gives an empty text; SetText tells the two apart.
std::string TStringList::Text() const {
  std::string out;
  for (const auto& item : m_items) {
    out += item.text;
    out += m_lineBreak;
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  BeginUpdate();
  m_items.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
    m_items.push_back({std::string(text.substr(start, pos - start)), nullptr});
    // The two tests in this order take "\r\n" as one break and also accept either character alone.
    // "a\r\n\nb" gives a, an empty item and b, and a break at the very end adds no item.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  if (m_sorted) Sort();
  EndUpdate();
}

std::string TStringList::CommaText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = m_items[i].text;
    if (i > 0) out += ',';
    // Quotes are needed wherever SetCommaText would split or lose the text. A lone empty item
    // written bare would give an empty text and read back as no items at all.
    const bool quote = s.empty() || std::any_of(s.begin(), s.end(), [](char c) {
                         return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
                       });
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

// Blanks separate items as commas do, so a b,"c d" yields a, b and c d. Two commas in a row
// enclose an empty item, but a comma at the end adds none.
void TStringList::SetCommaText(std::string_view text) {
  BeginUpdate();
  m_items.clear();
  std::size_t p = 0;
  const std::size_t n = text.size();
  while (p < n && IsCommaSpace(text[p])) ++p;
  while (p < n) {
    std::string item;
    if (text[p] == '"') {
      // A quoted item: doubled quotes stand for one; a missing closing
      // quote takes the rest of the text.
      ++p;
      while (p < n) {
        if (text[p] == '"') {
          if (p + 1 < n && text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const std::size_t start = p;
      while (p<n&& static_cast<unsigned char>(text[p])> ' ' && text[p] != ',') ++p;
      item.assign(text.substr(start, p - start));
    }
    m_items.push_back({std::move(item), nullptr});
    while (p < n && IsCommaSpace(text[p])) ++p;
    if (p < n && text[p] == ',') {
      do ++p;
      while (p < n && IsCommaSpace(text[p]));
    }
  }
  if (m_sorted) Sort();
  EndUpdate();
}

std::string TStringList::Names(int index) const {
  const std::string& s = (*this)[index];
  const std::size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

// Scans in order even on a sorted list, since Find compares whole items and not just the part
// before '='.
int TStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = m_items[i].text;
    const std::size_t eq = s.find('=');
    if (eq != std::string::npos && Compare(std::string_view(s).substr(0, eq), name) == 0) return i;
  }
  return -1;
}

std::string TStringList::Values(std::string_view name) const {
  const int i = IndexOfName(name);
  if (i < 0) return {};
  const std::string& s = m_items[i].text;
  // Cuts at the first '=', so a value may hold more of them: p=a=b gives a=b.
  return s.substr(s.find('=') + 1);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
  const int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(name) + "=" + std::string(value);
  if (i < 0) {
    Add(std::move(line));
  } else if (m_sorted) {
    // Put refuses sorted lists, and a new value can change the item's place, so the item is taken
    // out and added again.
    Delete(i);
    Add(std::move(line));
  } else {
    Put(i, std::move(line));
  }
}

void TStringList::SetSorted(bool sorted) {
  if (m_sorted == sorted) return;
  if (sorted) Sort();
  m_sorted = sorted;
}

void TStringList::Sort() {
  Changing();
  std::stable_sort(m_items.begin(), m_items.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
  Changed();
}

void TStringList::SetCaseSensitive(bool value) {
  if (m_caseSensitive == value) return;
  m_caseSensitive = value;
  if (m_sorted) Sort();
}

void TStringList::BeginUpdate() {
  // Has to run before the counter rises, since Changing is silent once m_updateCount is above
  // zero; EndUpdate lowers the counter first for the same reason.
  if (m_updateCount == 0) Changing();
  ++m_updateCount;
}

void TStringList::EndUpdate() {
  if (m_updateCount == 0) return;
  if (--m_updateCount == 0) Changed();
}

void TStringList::LoadFromStream(TStream& stream) {
  const std::int64_t size = stream.Size() - stream.Position();
  if (size > kMaxTextSize)
    throw EReadError("Text of " + std::to_string(size) + " bytes is too large for a string list");
  std::string text(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
  if (!text.empty()) stream.ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  SetText(text);
}

void TStringList::SaveToStream(TStream& stream) const {
  const std::string text = Text();
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void TStringList::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TStringList::SaveToFile(const std::string& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// Texts must match byte for byte whatever m_caseSensitive says; object pointers are not compared.
bool TStringList::Equals(const TStringList& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (m_items[i].text != other.m_items[i].text) return false;
  return true;
}

}  // namespace qk
