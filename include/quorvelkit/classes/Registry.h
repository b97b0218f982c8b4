// The class registry: component classes by name, for the form reader and
// the designer. Registration is usually done once at start-up by the unit
// that defines the classes; lookups are thread-safe.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "quorvelkit/classes/Object.h"

namespace qk {

class TComponent;

// Registers a class under its ClassName. Registering the same class twice
// is harmless; a different class with a name already taken raises
// EInvalidOperation "A class named X has already been registered".
void RegisterClass(const TClassInfo* cls);
void RegisterClasses(std::initializer_list<const TClassInfo*> classes);
template <class T>
void RegisterClass() {
  RegisterClass(T::ClassInfo());
}
void UnRegisterClass(const TClassInfo* cls);

// The registered class of that name (ignoring ASCII case), or nullptr.
const TClassInfo* GetClass(std::string_view name);
// Like GetClass, but raises EClassNotFound "Class X not found".
const TClassInfo* FindClass(std::string_view name);
// The registered classes, in registration order.
std::vector<const TClassInfo*> RegisteredClasses();

// Creates a component of the named registered class, owned by owner.
// Raises EClassNotFound for an unknown name and EComponentError for a class
// that cannot be created.
TComponent* CreateComponent(std::string_view className, TComponent* owner);

}  // namespace qk
