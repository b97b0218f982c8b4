// TObject and the class-information record every class of the component
// model carries: its name, its parent class, a factory for components and
// the table of published properties.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qk {

class TObject;
class TComponent;
class TClassInfo;
struct TPropInfo;
template <class C>
class TPublisher;

// The published properties of a class, in type-information order: the
// inherited entries first, then the class's own (a re-published inherited
// name keeps its place and takes the new entry).
using TPropList = std::vector<TPropInfo>;

// The class-information record, one per class, made by QK_CLASS.
// It answers InheritsFrom, creates components for the class registry and
// builds the published-property table on first use (thread-safe).
class TClassInfo {
 public:
  using TFactory = TComponent* (*)(TComponent* owner);
  using TPublish = void (*)(TPropList& list);

  TClassInfo(const char* name, const TClassInfo* parent, TFactory factory, TPublish publish,
             bool declaresNotification = false);
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;
  ~TClassInfo();

  const std::string& ClassName() const { return m_name; }
  const TClassInfo* ClassParent() const { return m_parent; }
  bool InheritsFrom(const TClassInfo* other) const;

  // True for a concrete component class with a TComponent* constructor.
  bool CanCreate() const { return m_factory != nullptr; }
  // Creates an instance owned by owner; raises EComponentError when the
  // class cannot be created (abstract or no component).
  TComponent* Create(TComponent* owner) const;

  // True when the class or an ancestor below TComponent overrides
  // Notification; owners skip plain components when they broadcast.
  bool OverridesNotification() const;

  const TPropList& Properties() const;
  // Case-insensitive lookup, as property names in form files are.
  const TPropInfo* FindProperty(std::string_view name) const;

 private:
  std::string m_name;
  const TClassInfo* m_parent;
  TFactory m_factory;
  TPublish m_publish;
  bool m_declaresNotification;
  mutable std::once_flag m_once;
  mutable std::unique_ptr<TPropList> m_props;
  struct Index;
  mutable std::unique_ptr<Index> m_index;  // lower-case name -> position in m_props
};

namespace detail {
template <class C>
TComponent* CreateInstance(TComponent* owner) {
  return new C(owner);
}
template <class C>
constexpr TClassInfo::TFactory FactoryOf() {
  if constexpr (std::is_convertible_v<C*, TComponent*> && !std::is_abstract_v<C> &&
                std::is_constructible_v<C, TComponent*>) {
    return &CreateInstance<C>;
  } else {
    return nullptr;
  }
}
template <class T>
struct MemberClass {
  using type = void;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
  using type = C;
};
}  // namespace detail

// Put QK_CLASS(Class, Parent) first in the body of every class derived from
// TObject. It defines `inherited`, ClassInfo() and ClassType(), and leaves
// the access at public. A class publishes properties by declaring
//   static void Publish(qk::TPublisher<Class>& p);
// and defining it next to the class; without one it publishes only what it
// inherits.
#define QK_CLASS(Class, Parent)                                                               \
 public:                                                                                      \
  using inherited = Parent;                                                                   \
  static const ::qk::TClassInfo* ClassInfo() {                                                \
    static const ::qk::TClassInfo info(#Class, Parent::ClassInfo(),                           \
                                       ::qk::detail::FactoryOf<Class>(),                      \
                                       &Class::template qkPublishThunk<Class>,                \
                                       Class::template qkDeclaresNotification<Class>());      \
    return &info;                                                                             \
  }                                                                                           \
  const ::qk::TClassInfo* ClassType() const override { return Class::ClassInfo(); }           \
                                                                                              \
 private:                                                                                     \
  template <class Self>                                                                       \
  static void qkPublishThunk(::qk::TPropList& list) {                                         \
    if constexpr (requires { static_cast<void (*)(::qk::TPublisher<Self>&)>(&Self::Publish); }) { \
      ::qk::TPublisher<Self> publisher(list);                                                 \
      Self::Publish(publisher);                                                               \
    } else {                                                                                  \
      (void)list;                                                                             \
    }                                                                                         \
  }                                                                                           \
  template <class Self>                                                                       \
  static constexpr bool qkDeclaresNotification() {                                            \
    if constexpr (requires { typename Self::qkLinksOnlyNotification; }) {                     \
      if constexpr (std::is_same_v<typename Self::qkLinksOnlyNotification, Self>) return false; \
    }                                                                                         \
    if constexpr (requires { &Self::Notification; }) {                                        \
      return std::is_same_v<typename ::qk::detail::MemberClass<decltype(&Self::Notification)>::type, \
                            Self>;                                                            \
    } else {                                                                                  \
      return false;                                                                           \
    }                                                                                         \
  }                                                                                           \
                                                                                              \
 public:

// Put QK_NOTIFIED_BY_LINKS_ONLY(Class) in the body of a class whose
// Notification override only forgets components it linked to with
// FreeNotification: those links reach it directly, so its owner need not
// pass every insertion and removal among its siblings to it (which costs
// time in proportion to the siblings, for every sibling).
#define QK_NOTIFIED_BY_LINKS_ONLY(Class) using qkLinksOnlyNotification = Class;

// The root of every class of the component model.
// Objects are reference types: not copyable; Free() runs BeforeDestruction
// and deletes, as the class library's Free does.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const TClassInfo* ClassInfo();
  virtual const TClassInfo* ClassType() const { return TObject::ClassInfo(); }
  const std::string& ClassName() const { return ClassType()->ClassName(); }

  bool InheritsFrom(const TClassInfo* cls) const { return ClassType()->InheritsFrom(cls); }
  template <class T>
  bool InheritsFrom() const {
    return InheritsFrom(T::ClassInfo());
  }

  // Called by Free before any destructor runs, while virtual calls still
  // reach the most derived class.
  virtual void BeforeDestruction() {}
  // Safe on a null pointer through the free function qk::Free.
  void Free();

  // A token that expires when the object is destroyed: code that calls out
  // (events, messages, handlers that may free the object) keeps a copy and
  // touches the object afterwards only while it has not expired. Made on
  // first use; expired from the start of destruction on.
  std::weak_ptr<void> AliveToken() const;

 protected:
  // Expires the token early, for classes whose destructor must make the
  // object look dead before it tears down (controls leave their parent).
  void ExpireAliveToken() {
    m_alive.reset();
    m_aliveExpired = true;
  }

 private:
  mutable std::shared_ptr<char> m_alive;
  bool m_aliveExpired = false;
};

// The one way to fire an event: when event is assigned, calls a copy of it
// (so the handler may reassign the event or free its owner) with args, and
// returns whether self, the object that fires it, still lives afterwards.
// The caller touches self after the call only when this returns true.
template <class Event, class... Args>
bool FireEvent(const TObject* self, const Event& event, Args&&... args) {
  if (!event) return true;
  const std::weak_ptr<void> alive = self->AliveToken();
  const Event handler = event;
  handler(std::forward<Args>(args)...);
  return !alive.expired();
}

// Frees obj when it is not null (the class library's Free on nil is a no-op).
inline void Free(TObject* obj) {
  if (obj) obj->Free();
}

// Deleter for std::unique_ptr that goes through Free.
struct TFreeDeleter {
  void operator()(TObject* obj) const { Free(obj); }
};
template <class T>
using TOwnedPtr = std::unique_ptr<T, TFreeDeleter>;

}  // namespace qk

#include "quorvelkit/classes/TypeInfo.h"
