// Published-property metadata: type descriptions (TTypeInfo) and property
// entries (TPropInfo). Classes declare their entries with TPublisher
// (Publisher.h); the form files, the inspector and the tests read them.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "quorvelkit/classes/Object.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/StringList.h"

namespace qk {

class TObject;
class TClassInfo;

enum class TTypeKind {
  tkInteger,      // integers and subranges, also integer types with identifiers (TColor)
  tkChar,         // one character code 0..255
  tkEnumeration,  // enumerations, Boolean among them
  tkFloat,        // Extended (long double), Double, Single
  tkString,       // UTF-8 text
  tkSet,          // set of an enumeration, as a bit mask
  tkClass,        // an owned TPersistent that streams its own sub-properties or data
  tkStrings,      // an owned TStringList, streamed as Prop.Strings = ( ... )
  tkComponent,    // a reference to another component, streamed by name
  tkMethod,       // an event, streamed as the name of its handler
};

// A type as the property table sees it. Types are made once and live for the
// whole process; the factory functions below return the same object for the
// same name, and raise EInvalidOperation when a name is defined again with a
// different range or different value names.
struct TTypeInfo {
  std::string Name;
  TTypeKind Kind = TTypeKind::tkInteger;
  std::int64_t MinValue = 0;  // ordinal range (inclusive)
  std::int64_t MaxValue = 0;
  std::vector<std::string> Names;       // enumeration value names, by ordinal
  const TTypeInfo* CompType = nullptr;  // element type of a set
  const TClassInfo* ClassType = nullptr;  // class of tkClass / tkComponent

  // Index of an enumeration name (ignoring ASCII case), or -1.
  int IndexOfName(std::string_view name) const;
};

const TTypeInfo* IntegerType();   // "Integer": 32-bit signed
const TTypeInfo* CardinalType();  // "Cardinal": 0..4294967295
const TTypeInfo* Int64Type();     // "Int64"
const TTypeInfo* BooleanType();   // "Boolean": False, True
const TTypeInfo* CharType();      // "Char": 0..255
const TTypeInfo* ExtendedType();  // "Extended"
const TTypeInfo* DoubleType();    // "Double"
const TTypeInfo* StringType();    // "string"
const TTypeInfo* StringsType();   // "TStrings"
// An integer type of its own name: a subrange, or an integer with identifiers
// such as "TColor" (see RegisterIntegerConsts).
const TTypeInfo* SubrangeType(std::string_view name, std::int64_t minValue, std::int64_t maxValue);
const TTypeInfo* EnumType(std::string_view name, std::initializer_list<const char*> names);
const TTypeInfo* EnumType(std::string_view name, const std::vector<std::string>& names);
// A set of the enumeration element (at most 32 values).
const TTypeInfo* SetType(std::string_view name, const TTypeInfo* element);
const TTypeInfo* ClassPropType(const TClassInfo* cls);
const TTypeInfo* ComponentPropType(const TClassInfo* cls);
const TTypeInfo* MethodType(std::string_view name);  // "TNotifyEvent", "TMouseEvent", ...
// Any type made so far, or nullptr.
const TTypeInfo* FindTypeInfo(std::string_view name);

// Identifier maps for integer types, keyed by the type's name ("TColor").
// The form writer writes a value by its identifier when intToIdent knows
// one, else in decimal, or as 32-bit hex ($00FF8040) when writeHex is set
// (colours); the reader accepts identifiers through identToInt. A later
// registration for the same name replaces the earlier one.
using TIdentToInt = std::function<bool(std::string_view ident, std::int64_t& value)>;
using TIntToIdent = std::function<bool(std::int64_t value, std::string& ident)>;
void RegisterIntegerConsts(std::string_view typeName, TIdentToInt identToInt,
                           TIntToIdent intToIdent, bool writeHex = false);
bool WritesIntegerAsHex(std::string_view typeName);
bool HasIntegerConsts(std::string_view typeName);
bool IdentToInt(std::string_view typeName, std::string_view ident, std::int64_t& value);
bool IntToIdent(std::string_view typeName, std::int64_t value, std::string& ident);
// The identifiers of an integer type and a sentence on the values it takes
// ("colour names such as clRed, or $00BBGGRR"), for error messages and the
// property reference. Both are empty for a type that registered none.
void RegisterIntegerConstNames(std::string_view typeName, std::vector<std::string> names,
                               std::string valuesHint);
std::vector<std::string> IntegerConstNames(std::string_view typeName);
std::string IntegerConstHint(std::string_view typeName);

// Up to three of candidates that look like a misspelling of word (ignoring
// ASCII case), nearest first; empty when none is close.
std::vector<std::string> NearestNames(std::string_view word,
                                      const std::vector<std::string>& candidates);
// " (did you mean A or B?)" for the nearest names, or "".
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

// One published property. The accessors filled in depend on Type->Kind:
// ordinal kinds (integer, char, enumeration, set) use GetOrd/SetOrd, floats
// GetFloat/SetFloat, strings GetStr/SetStr, tkClass GetObject (the owned
// sub-object, streamed in place), tkStrings GetStrings, tkComponent
// GetObject/SetObject, tkMethod IsAssigned/SetMethod.
struct TPropInfo {
  std::string Name;
  const TTypeInfo* Type = nullptr;

  std::function<std::int64_t(const TObject&)> GetOrd;
  std::function<void(TObject&, std::int64_t)> SetOrd;
  std::function<long double(const TObject&)> GetFloat;
  std::function<void(TObject&, long double)> SetFloat;
  std::function<std::string(const TObject&)> GetStr;
  std::function<void(TObject&, const std::string&)> SetStr;
  std::function<TObject*(const TObject&)> GetObject;
  // For tkComponent; returns false when the component has the wrong class.
  std::function<bool(TObject&, TObject*)> SetObject;
  std::function<TStringList*(const TObject&)> GetStrings;
  std::function<bool(const TObject&)> IsAssigned;
  // Assigns the handler (a std::function of the event's type held in the
  // any), or clears the event for nullptr. False when the handler's type
  // does not fit.
  std::function<bool(TObject&, const std::any*)> SetMethod;

  bool ReadOnly = false;    // published without a setter
  bool HasDefault = true;   // false: "nodefault", always stored
  std::int64_t DefaultOrd = 0;
  long double DefaultFloat = 0;
  std::string DefaultStr;
  bool StoredFlag = true;
  std::function<bool(const TObject&)> StoredFn;  // overrides StoredFlag when set

  TTypeKind Kind() const { return Type->Kind; }
  bool IsStored(const TObject& obj) const { return StoredFn ? StoredFn(obj) : StoredFlag; }
  // True when the value equals the declared default, so a form leaves it out.
  // Class-typed and string-list properties are never "default" here: the
  // writer decides by their contents.
  bool IsDefaultValue(const TObject& obj) const;
};

}  // namespace qk

#include "quorvelkit/classes/Publisher.h"
