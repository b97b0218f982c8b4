// The type registry, the integer identifier maps and the helpers behind
// TPublisher.
#include "quorvelkit/classes/TypeInfo.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "quorvelkit/classes/Object.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// Keeps one process-wide registry of type descriptions, found by name without regard to ASCII
// case, or by class descriptor for object types. The factory functions return an existing entry or
// add a new one, all under one mutex, so callers can keep the pointers and compare them.
// Converters and name lists for integer constants sit beside the types, keyed by type name.
// Property helpers test values against their defaults and merge lists by name. The last group
// ranks candidate names by spelling distance to build suggestions.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      // Both sides are folded before comparing, so Color and COLOR are the same key.
      if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
      if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
      if (x != y) return x < y;
    }
    // With a common prefix the shorter name sorts first, as Char before CharSet; equal lengths
    // make the names equivalent.
    return a.size() < b.size();
  }
};

// Types live for the whole process; a deque keeps their addresses stable.
struct TypeRegistry {
  std::mutex mutex;
  std::deque<TTypeInfo> types;
  std::map<std::string, const TTypeInfo*, CaseLess> byName;
  std::map<const TClassInfo*, const TTypeInfo*> classTypes;
  std::map<const TClassInfo*, const TTypeInfo*> componentTypes;

  // Converters between identifiers and integers for one type. Either function may be empty, and
  // the conversion then reports failure.
  struct Consts {
    TIdentToInt identToInt;
    TIntToIdent intToIdent;
    bool writeHex = false;
  };
  // Kept apart from Consts, so a type can have a name list without converters or the reverse.
  struct ConstNames {
    std::vector<std::string> names;
    std::string hint;
  };
  std::map<std::string, ConstNames, CaseLess> constNames;
  std::map<std::string, Consts, CaseLess> consts;
};

TypeRegistry& Types() {
  static TypeRegistry* registry = new TypeRegistry;  // never destroyed: used by static objects
  return *registry;
}

// Returns the single description for a name. Asking again with the same definition gives the same
// pointer; a conflicting one throws and leaves the registry as it was.
const TTypeInfo* Make(TTypeInfo info) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  // The search and the insertion share one lock, so two threads cannot both add the same name.
  auto it = r.byName.find(info.Name);
  if (it != r.byName.end()) {
    const TTypeInfo& t = *it->second;
    if (t.Kind != info.Kind || t.MinValue != info.MinValue || t.MaxValue != info.MaxValue ||
        t.Names != info.Names || t.CompType != info.CompType) {
      // Two definitions under one name would stream each other's values wrongly.
      throw EInvalidOperation("Type " + info.Name + " is already defined differently");
    }
    return it->second;
  }
  r.types.push_back(std::move(info));
  const TTypeInfo* t = &r.types.back();
  r.byName.emplace(t->Name, t);
  return t;
}

const TTypeInfo* MakeOrdinal(std::string_view name, TTypeKind kind, std::int64_t lo,
                             std::int64_t hi) {
  TTypeInfo t;
  t.Name = std::string(name);
  t.Kind = kind;
  t.MinValue = lo;
  t.MaxValue = hi;
  return Make(std::move(t));
}

// The map argument picks the class or the component table, so one class can have a description of
// each kind. These entries do not go into byName, and FindTypeInfo does not find them through this
// route.
const TTypeInfo* ClassTypeFor(const TClassInfo* cls, TTypeKind kind,
                              std::map<const TClassInfo*, const TTypeInfo*> TypeRegistry::*map) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  auto& m = r.*map;
  auto it = m.find(cls);
  if (it != m.end()) return it->second;
  TTypeInfo t;
  t.Name = cls->ClassName();
  t.Kind = kind;
  t.ClassType = cls;
  r.types.push_back(std::move(t));
  const TTypeInfo* p = &r.types.back();
  m.emplace(cls, p);
  return p;
}

}  // namespace

// The index is also the ordinal value, since EnumType numbers its names from 0. Case is ignored,
// and -1 means no match.
int TTypeInfo::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (detail::SameText(Names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

const TTypeInfo* IntegerType() {
  // The static is initialised once, so later calls skip the registry and its lock.
  static const TTypeInfo* t = MakeOrdinal("Integer", TTypeKind::tkInteger,
                                          std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max());
  return t;
}
const TTypeInfo* CardinalType() {
  static const TTypeInfo* t = MakeOrdinal("Cardinal", TTypeKind::tkInteger, 0,
                                          std::numeric_limits<std::uint32_t>::max());
  return t;
}
const TTypeInfo* Int64Type() {
  static const TTypeInfo* t = MakeOrdinal("Int64", TTypeKind::tkInteger,
                                          std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max());
  return t;
}
const TTypeInfo* BooleanType() {
  // The order of the names matters: False becomes 0 and True becomes 1.
  static const TTypeInfo* t = EnumType("Boolean", {"False", "True"});
  return t;
}
const TTypeInfo* CharType() {
  static const TTypeInfo* t = MakeOrdinal("Char", TTypeKind::tkChar, 0, 255);
  return t;
}
const TTypeInfo* ExtendedType() {
  // Floats have no ordinal range, so both bounds are 0; the string, string list and method types
  // do the same.
  static const TTypeInfo* t = MakeOrdinal("Extended", TTypeKind::tkFloat, 0, 0);
  return t;
}
const TTypeInfo* DoubleType() {
  static const TTypeInfo* t = MakeOrdinal("Double", TTypeKind::tkFloat, 0, 0);
  return t;
}
const TTypeInfo* StringType() {
  static const TTypeInfo* t = MakeOrdinal("string", TTypeKind::tkString, 0, 0);
  return t;
}
const TTypeInfo* StringsType() {
  static const TTypeInfo* t = MakeOrdinal("TStrings", TTypeKind::tkStrings, 0, 0);
  return t;
}

const TTypeInfo* SubrangeType(std::string_view name, std::int64_t minValue,
                              std::int64_t maxValue) {
  return MakeOrdinal(name, TTypeKind::tkInteger, minValue, maxValue);
}

// Values run from 0 to one less than the number of names: three names give 0 to 2. An empty list
// gives an upper bound of -1, an empty range.
const TTypeInfo* EnumType(std::string_view name, const std::vector<std::string>& names) {
  TTypeInfo t;
  t.Name = std::string(name);
  t.Kind = TTypeKind::tkEnumeration;
  t.MinValue = 0;
  t.MaxValue = static_cast<std::int64_t>(names.size()) - 1;
  t.Names = names;
  return Make(std::move(t));
}

const TTypeInfo* EnumType(std::string_view name, std::initializer_list<const char*> names) {
  std::vector<std::string> v(names.begin(), names.end());
  return EnumType(name, v);
}

const TTypeInfo* SetType(std::string_view name, const TTypeInfo* element) {
  TTypeInfo t;
  t.Name = std::string(name);
  t.Kind = TTypeKind::tkSet;
  // Make compares this pointer, not its contents, so defining the same set again needs the same
  // element description.
  t.CompType = element;
  t.MinValue = 0;
  t.MaxValue = std::numeric_limits<std::uint32_t>::max();
  return Make(std::move(t));
}

const TTypeInfo* ClassPropType(const TClassInfo* cls) {
  return ClassTypeFor(cls, TTypeKind::tkClass, &TypeRegistry::classTypes);
}

const TTypeInfo* ComponentPropType(const TClassInfo* cls) {
  return ClassTypeFor(cls, TTypeKind::tkComponent, &TypeRegistry::componentTypes);
}

const TTypeInfo* MethodType(std::string_view name) {
  return MakeOrdinal(name, TTypeKind::tkMethod, 0, 0);
}

const TTypeInfo* FindTypeInfo(std::string_view name) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second;
}

void RegisterIntegerConsts(std::string_view typeName, TIdentToInt identToInt,
                           TIntToIdent intToIdent, bool writeHex) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  // Registering a type name again replaces both converters and the hex flag.
  r.consts[std::string(typeName)] = {std::move(identToInt), std::move(intToIdent), writeHex};
}

void RegisterIntegerConstNames(std::string_view typeName, std::vector<std::string> names,
                               std::string valuesHint) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  r.constNames[std::string(typeName)] = {std::move(names), std::move(valuesHint)};
}

std::vector<std::string> IntegerConstNames(std::string_view typeName) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  auto it = r.constNames.find(std::string(typeName));
  // The list is copied while the lock is held; a type without names gives an empty list.
  return it == r.constNames.end() ? std::vector<std::string>() : it->second.names;
}

std::string IntegerConstHint(std::string_view typeName) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  auto it = r.constNames.find(std::string(typeName));
  return it == r.constNames.end() ? std::string() : it->second.hint;
}

bool HasIntegerConsts(std::string_view typeName) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  return r.consts.count(std::string(typeName)) != 0;
}

bool WritesIntegerAsHex(std::string_view typeName) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  auto it = r.consts.find(std::string(typeName));
  return it != r.consts.end() && it->second.writeHex;
}

bool IdentToInt(std::string_view typeName, std::string_view ident, std::int64_t& value) {
  TIdentToInt fn;
  {
    TypeRegistry& r = Types();
    std::lock_guard lock(r.mutex);
    auto it = r.consts.find(std::string(typeName));
    if (it == r.consts.end() || !it->second.identToInt) return false;
    // Copied so that it runs after the lock is released. A converter that looks something up in
    // the registry would otherwise deadlock.
    fn = it->second.identToInt;
  }
  return fn(ident, value);
}

bool IntToIdent(std::string_view typeName, std::int64_t value, std::string& ident) {
  TIntToIdent fn;
  {
    TypeRegistry& r = Types();
    std::lock_guard lock(r.mutex);
    auto it = r.consts.find(std::string(typeName));
    if (it == r.consts.end() || !it->second.intToIdent) return false;
    // Copied for the same reason as in IdentToInt.
    fn = it->second.intToIdent;
  }
  return fn(value, ident);
}

bool TPropInfo::IsDefaultValue(const TObject& obj) const {
  switch (Type->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
      // Without a declared default an ordinal is not reported as default, even when its value is
      // 0.
      return HasDefault && GetOrd(obj) == DefaultOrd;
    case TTypeKind::tkFloat:
      // Floats and strings do not consult HasDefault; they are compared exactly with the stored
      // default.
      return GetFloat(obj) == DefaultFloat;
    case TTypeKind::tkString:
      return GetStr(obj) == DefaultStr;
    case TTypeKind::tkComponent:
      return GetObject(obj) == nullptr;
    case TTypeKind::tkMethod:
      return !IsAssigned(obj);
    case TTypeKind::tkClass:
    case TTypeKind::tkStrings:
      // The contents of nested objects and string lists are not examined here, so they count as
      // changed.
      return false;
  }
  return false;
}

namespace detail {

// Names of different length never match. Only the letters A to Z are folded; other bytes must be
// identical.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Returns a pointer into the list itself, which lets AddOrReplace overwrite the entry in place.
TPropInfo* FindIn(TPropList& list, std::string_view name) {
  for (TPropInfo& p : list) {
    if (SameText(p.Name, name)) return &p;
  }
  return nullptr;
}

// A redeclared property keeps its old position, while a new one goes to the end.
void AddOrReplace(TPropList& list, TPropInfo&& info) {
  if (TPropInfo* existing = FindIn(list, info.Name)) {
    *existing = std::move(info);
  } else {
    list.push_back(std::move(info));
  }
}

}  // namespace detail

// --- spelling suggestions

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The edit distance (insert, delete, substitute, swap neighbours) between
// a and b ignoring ASCII case, or limit + 1 once it is certain to exceed
// limit. Names are short, so one row pair of the table suffices.
std::size_t SpellingDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t n = a.size(), m = b.size();
  // Each edit changes the length by at most one, so the difference is a lower bound: 3 against 8
  // characters needs at least 5 edits.
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
  // Three rows, because a swap of neighbours looks back two rows.
  std::vector<std::size_t> prev2(m + 1), prev(m + 1), cur(m + 1);
  // Row 0: building the first j characters of b from nothing takes j insertions.
  for (std::size_t j = 0; j <= m; ++j) prev[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    cur[0] = i;
    std::size_t rowMin = cur[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const bool same = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]);
      // In order: delete from a, insert from b, then keep or substitute.
      std::size_t d = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
      // Counts swapped neighbours as one edit. For Cloor against Color, at i = 3 and j = 3 the
      // pairs cross, so d is prev2[1] + 1 = 0 + 1 = 1 instead of 2 substitutions.
      if (i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
          LowerAscii(a[i - 2]) == LowerAscii(b[j - 1]))
        d = std::min(d, prev2[j - 2] + 1);
      cur[j] = d;
      rowMin = std::min(rowMin, d);
    }
    // Later rows build on this one by adding cost, and a swap across it costs as much as a
    // deletion into it, so no later value can fall back within the limit.
    if (rowMin > limit) return limit + 1;
    // Rotates the rows: the current one becomes prev, and cur receives an old row that the next
    // pass overwrites completely.
    prev2.swap(prev);
    prev.swap(cur);
  }
  return prev[m];
}

bool ContainsIgnoringCase(std::string_view hay, std::string_view needle) {
  // Needles under three characters are refused, since they would occur in too many names.
  if (needle.size() < 3 || needle.size() > hay.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && LowerAscii(hay[i + k]) == LowerAscii(needle[k])) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> NearestNames(std::string_view word,
                                      const std::vector<std::string>& candidates) {
  // One edit in a short word, two in a longer one, three from twelve
  // characters pass for a typo; a name that holds the word whole (Color in
  // LEDColor) counts as near.
  const std::size_t limit = word.size() <= 4 ? 1 : word.size() < 12 ? 2 : 3;
  std::vector<std::pair<std::size_t, const std::string*>> near;
  for (const std::string& c : candidates) {
    std::size_t d = SpellingDistance(word, c, limit);
    // Color has 5 letters and a limit of 2, so LEDColor, 3 letters longer, fails on distance.
    // Holding the word whole brings it back at distance 2, behind closer matches.
    if (d > limit && (ContainsIgnoringCase(c, word) || ContainsIgnoringCase(word, c))) d = limit;
    if (d <= limit) near.push_back({d, &c});
  }
  // Stable, so equally near names keep the order of the candidates.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < near.size() && out.size() < 3; ++i) {
    // Drops exact repeats, so a name listed twice does not use up two of the three places.
    if (std::find(out.begin(), out.end(), *near[i].second) == out.end())
      out.push_back(*near[i].second);
  }
  return out;
}

// Returns an empty string when nothing is near, so the result can be appended to a message
// unconditionally.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
  std::vector<std::string> near = NearestNames(word, candidates);
  if (near.empty()) return {};
  std::string out = " (did you mean ";
  for (std::size_t i = 0; i < near.size(); ++i) {
    // Three names join as Left, Top or Width; two join with or alone.
    if (i) out += i + 1 == near.size() ? " or " : ", ";
    out += near[i];
  }
  return out + "?)";
}

}  // namespace qk
