// TPublisher: how a class declares its published properties, once, next
// to the class, in type-information order:
//
//   void TqLed::Publish(qk::TPublisher<TqLed>& p) {
//     p.Enum("LedColor", &TqLed::LedColor, &TqLed::WriteLedColor, lcRed, LedColorType());
//     p.Bool("LedOn", &TqLed::LedOn, &TqLed::writeLedOn, true);
//     p.Event("OnChange", &TqLed::OnChange);
//   }
//
// Getters are const member functions, data members or callables taking
// const C&; setters are member functions, data members or callables taking
// (C&, value); a nullptr setter makes a read-only published property whose
// writes go nowhere (loading a form cannot change it).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace detail {

template <class T>
concept HasBits = requires(const T& t) {
  { t.Bits() } -> std::convertible_to<std::uint32_t>;
};

template <class T>
std::int64_t ToOrd(const T& v) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (HasBits<T>) {
    return static_cast<std::int64_t>(v.Bits());
  } else {
    return static_cast<std::int64_t>(v);
  }
}

template <class T>
T FromOrd(std::int64_t v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v != 0;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (HasBits<T>) {
    return T::FromBits(static_cast<std::uint32_t>(v));
  } else {
    return static_cast<T>(v);
  }
}

template <class S, class C, class V>
void Put(const S& setter, C& obj, V&& value) {
  if constexpr (std::is_member_object_pointer_v<S>) {
    obj.*setter = std::forward<V>(value);
  } else {
    std::invoke(setter, obj, std::forward<V>(value));
  }
}

template <class P>
auto* AsPointer(P&& p) {
  if constexpr (std::is_pointer_v<std::remove_cvref_t<P>>) {
    return p;
  } else {
    return &p;
  }
}

// Matches a predicate on objects of class C that Stored() accepts.
template <class F, class C>
concept StoredPredicate = std::is_invocable_r_v<bool, const F&, const C&>;

bool SameText(std::string_view a, std::string_view b);
void AddOrReplace(TPropList& list, TPropInfo&& info);
TPropInfo* FindIn(TPropList& list, std::string_view name);

}  // namespace detail

// A handle to the entry just declared, to refine its default or storage.
template <class C>
class TPropEntry {
 public:
  TPropEntry(TPropList& list, std::size_t index) : m_list(list), m_index(index) {}
  TPropInfo& Info() { return m_list[m_index]; }

  TPropEntry& Default(std::int64_t value) {
    Info().HasDefault = true;
    Info().DefaultOrd = value;
    return *this;
  }
  TPropEntry& DefaultFloat(long double value) {
    Info().DefaultFloat = value;
    return *this;
  }
  TPropEntry& DefaultStr(std::string value) {
    Info().DefaultStr = std::move(value);
    return *this;
  }
  // Always stored, whatever the value ("nodefault").
  TPropEntry& NoDefault() {
    Info().HasDefault = false;
    return *this;
  }
  TPropEntry& Stored(bool stored) {
    Info().StoredFlag = stored;
    Info().StoredFn = nullptr;
    return *this;
  }
  // A predicate (member function or callable on const C&) that decides per object.
  template <class F>
    requires detail::StoredPredicate<F, C>
  TPropEntry& Stored(F pred) {
    Info().StoredFn = [pred](const TObject& o) {
      return static_cast<bool>(std::invoke(pred, static_cast<const C&>(o)));
    };
    return *this;
  }

 private:
  TPropList& m_list;
  std::size_t m_index;
};

// Declares the published properties of class C into its table. Each call
// adds one entry after the inherited ones, or replaces the inherited entry
// of the same name in its place.
template <class C>
class TPublisher {
 public:
  explicit TPublisher(TPropList& list) : m_list(list) {}

  template <class G, class S>
  TPropEntry<C> Integer(std::string_view name, G get, S set, std::int64_t def,
                        const TTypeInfo* type = IntegerType()) {
    return Ordinal(name, type, get, set, def);
  }
  template <class G, class S>
  TPropEntry<C> Bool(std::string_view name, G get, S set, bool def) {
    return Ordinal(name, BooleanType(), get, set, def ? 1 : 0);
  }
  template <class G, class S>
  TPropEntry<C> Char(std::string_view name, G get, S set, unsigned char def) {
    return Ordinal(name, CharType(), get, set, def);
  }
  template <class G, class S, class E>
  TPropEntry<C> Enum(std::string_view name, G get, S set, E def, const TTypeInfo* type) {
    return Ordinal(name, type, get, set, detail::ToOrd(def));
  }
  template <class G, class S, class V>
  TPropEntry<C> Set(std::string_view name, G get, S set, V def, const TTypeInfo* type) {
    return Ordinal(name, type, get, set, detail::ToOrd(def));
  }

  template <class G, class S>
  TPropEntry<C> Float(std::string_view name, G get, S set, long double def = 0,
                      const TTypeInfo* type = ExtendedType()) {
    using V = Value<G>;
    TPropInfo p = Start(name, type);
    p.DefaultFloat = def;
    p.GetFloat = [get](const TObject& o) {
      return static_cast<long double>(std::invoke(get, Self(o)));
    };
    if constexpr (std::is_null_pointer_v<S>) {
      p.ReadOnly = true;
      p.SetFloat = [](TObject&, long double) {};
    } else {
      p.SetFloat = [set](TObject& o, long double v) {
        detail::Put(set, Self(o), static_cast<V>(v));
      };
    }
    return Add(std::move(p));
  }

  template <class G, class S>
  TPropEntry<C> String(std::string_view name, G get, S set, std::string def = {}) {
    TPropInfo p = Start(name, StringType());
    p.DefaultStr = std::move(def);
    p.GetStr = [get](const TObject& o) { return std::string(std::invoke(get, Self(o))); };
    if constexpr (std::is_null_pointer_v<S>) {
      p.ReadOnly = true;
      p.SetStr = [](TObject&, const std::string&) {};
    } else {
      p.SetStr = [set](TObject& o, const std::string& v) { detail::Put(set, Self(o), v); };
    }
    return Add(std::move(p));
  }

  // An owned sub-object (a TPersistent such as TFont or TPicture) whose
  // published properties and defined data stream as Name.Sub = value.
  template <class G>
  TPropEntry<C> Class(std::string_view name, G get) {
    using T = std::remove_pointer_t<std::remove_cvref_t<decltype(detail::AsPointer(
        std::invoke(get, std::declval<const C&>())))>>;
    TPropInfo p = Start(name, ClassPropType(std::remove_cv_t<T>::ClassInfo()));
    p.GetObject = [get](const TObject& o) -> TObject* {
      return const_cast<std::remove_cv_t<T>*>(detail::AsPointer(std::invoke(get, Self(o))));
    };
    return Add(std::move(p));
  }

  // An owned string list, streamed as Name.Strings = ('a' 'b').
  template <class G>
  TPropEntry<C> Strings(std::string_view name, G get) {
    TPropInfo p = Start(name, StringsType());
    p.GetStrings = [get](const TObject& o) -> TStringList* {
      return const_cast<TStringList*>(detail::AsPointer(std::invoke(get, Self(o))));
    };
    return Add(std::move(p));
  }

  // A reference to another component, streamed by its name. The setter
  // should call FreeNotification so that the holder hears when it goes.
  template <class G, class S>
  TPropEntry<C> Component(std::string_view name, G get, S set) {
    using T = std::remove_pointer_t<Value<G>>;
    TPropInfo p = Start(name, ComponentPropType(std::remove_cv_t<T>::ClassInfo()));
    p.GetObject = [get](const TObject& o) -> TObject* {
      return const_cast<std::remove_cv_t<T>*>(std::invoke(get, Self(o)));
    };
    if constexpr (std::is_null_pointer_v<S>) {
      p.ReadOnly = true;
      p.SetObject = [](TObject&, TObject*) { return true; };
    } else {
      p.SetObject = [set](TObject& o, TObject* v) {
        auto* typed = dynamic_cast<std::remove_cv_t<T>*>(v);
        if (v && !typed) return false;
        detail::Put(set, Self(o), typed);
        return true;
      };
    }
    return Add(std::move(p));
  }

  // An event stored in a std::function data member of C or of one of its
  // bases (&TDerived::OnChange names a member of the base that declares it).
  template <class F, class B>
    requires std::is_base_of_v<B, C>
  TPropEntry<C> Event(std::string_view name, std::function<F> B::*member,
                      std::string_view typeName = "TNotifyEvent") {
    return Event(name, [member](const C& c) -> const std::function<F>& { return c.*member; },
                 [member](C& c, std::function<F> f) { c.*member = std::move(f); }, typeName);
  }
  // An event behind a getter returning the std::function and a setter taking one.
  template <class G, class S>
    requires(!std::is_member_object_pointer_v<G>)
  TPropEntry<C> Event(std::string_view name, G get, S set,
                      std::string_view typeName = "TNotifyEvent") {
    using F = Value<G>;
    TPropInfo p = Start(name, MethodType(typeName));
    p.IsAssigned = [get](const TObject& o) { return static_cast<bool>(std::invoke(get, Self(o))); };
    p.SetMethod = [set](TObject& o, const std::any* handler) {
      if (!handler) {
        detail::Put(set, Self(o), F{});
        return true;
      }
      const F* f = std::any_cast<F>(handler);
      if (!f) return false;
      detail::Put(set, Self(o), *f);
      return true;
    };
    return Add(std::move(p));
  }

  // The inherited entry of that name, to give it another default or storage
  // rule (the class library's "property Width default 65;").
  TPropEntry<C> Inherited(std::string_view name) {
    for (std::size_t i = 0; i < m_list.size(); ++i) {
      if (detail::SameText(m_list[i].Name, name)) return TPropEntry<C>(m_list, i);
    }
    throw EInvalidOperation("No inherited property " + std::string(name));
  }

 private:
  template <class G>
  using Value = std::remove_cvref_t<std::invoke_result_t<const G&, const C&>>;

  static const C& Self(const TObject& o) { return static_cast<const C&>(o); }
  static C& Self(TObject& o) { return static_cast<C&>(o); }

  static TPropInfo Start(std::string_view name, const TTypeInfo* type) {
    TPropInfo p;
    p.Name = std::string(name);
    p.Type = type;
    return p;
  }

  TPropEntry<C> Add(TPropInfo&& p) {
    std::string name = p.Name;
    detail::AddOrReplace(m_list, std::move(p));
    for (std::size_t i = 0; i < m_list.size(); ++i) {
      if (detail::SameText(m_list[i].Name, name)) return TPropEntry<C>(m_list, i);
    }
    return TPropEntry<C>(m_list, m_list.size() - 1);
  }

  template <class G, class S>
  TPropEntry<C> Ordinal(std::string_view name, const TTypeInfo* type, G get, S set,
                        std::int64_t def) {
    using V = Value<G>;
    TPropInfo p = Start(name, type);
    p.DefaultOrd = def;
    p.GetOrd = [get](const TObject& o) { return detail::ToOrd(std::invoke(get, Self(o))); };
    if constexpr (std::is_null_pointer_v<S>) {
      p.ReadOnly = true;
      p.SetOrd = [](TObject&, std::int64_t) {};
    } else {
      p.SetOrd = [set](TObject& o, std::int64_t v) {
        detail::Put(set, Self(o), detail::FromOrd<V>(v));
      };
    }
    return Add(std::move(p));
  }

  TPropList& m_list;
};

}  // namespace qk
