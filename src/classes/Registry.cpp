// The class registry.
#include "quorvelkit/classes/Registry.h"

#include <algorithm>
#include <mutex>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// Keeps the process-wide list of classes that can be looked up by name, ignoring ASCII case. One
// mutex guards the list and is held only while the list is read or changed. Creating a component
// looks the class up first and calls its factory after the lock is released. The list holds bare
// pointers, so a descriptor must live as long as it is registered.
struct ClassRegistry {
  std::mutex mutex;
  std::vector<const TClassInfo*> classes;
};

ClassRegistry& Registry() {
  static ClassRegistry* registry = new ClassRegistry;  // outlives static destructors
  return *registry;
}

// The caller must hold the mutex, which is not recursive and so cannot be taken again here.
const TClassInfo* FindLocked(const ClassRegistry& r, std::string_view name) {
  for (const TClassInfo* c : r.classes) {
    if (detail::SameText(c->ClassName(), name)) return c;
  }
  return nullptr;
}

}  // namespace

void RegisterClass(const TClassInfo* cls) {
  if (!cls) return;
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  const TClassInfo* existing = FindLocked(r, cls->ClassName());
  // Registering the same descriptor twice does nothing; a different one whose name matches throws.
  if (existing == cls) return;
  if (existing) {
    throw EInvalidOperation("A class named " + cls->ClassName() + " has already been registered");
  }
  r.classes.push_back(cls);
}

void RegisterClasses(std::initializer_list<const TClassInfo*> classes) {
  // Locks once per class, so a throw leaves the earlier ones registered.
  for (const TClassInfo* c : classes) RegisterClass(c);
}

void UnRegisterClass(const TClassInfo* cls) {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  r.classes.erase(std::remove(r.classes.begin(), r.classes.end(), cls), r.classes.end());
}

const TClassInfo* GetClass(std::string_view name) {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  return FindLocked(r, name);
}

const TClassInfo* FindClass(std::string_view name) {
  const TClassInfo* c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + std::string(name) + " not found");
  return c;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  ClassRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  // A copy, so the caller can walk it without the lock.
  return r.classes;
}

TComponent* CreateComponent(std::string_view className, TComponent* owner) {
  return FindClass(className)->Create(owner);
}

}  // namespace qk
