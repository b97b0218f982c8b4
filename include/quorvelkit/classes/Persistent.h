// TPersistent: objects that can copy each other's state (Assign) and that
// the form files stream, with their published properties and with data
// they define themselves (DefineProperties).
#pragma once

#include <string>

#include "quorvelkit/classes/Object.h"

namespace qk {

class TFiler;

// The base of everything a form file can hold as a property value.
// Assign asks the source to copy itself into this object (AssignTo); when
// neither side knows the other it raises EConvertError
// "Cannot assign a TSource to a TDest" ("a nil" for a null source).
class TPersistent : public TObject {
  QK_CLASS(TPersistent, TObject)

  // Copies source into this object. Overrides handle the classes they know
  // and call the inherited Assign for the rest.
  virtual void Assign(const TPersistent* Source);

  // The dotted path the inspector and messages use for this object.
  virtual std::string GetNamePath() const;

  // Extra data this class streams beside its published properties: a
  // bitmap's pixels, a list's items. Called by the form reader and writer.
  virtual void DefineProperties(TFiler& Filer);

 protected:
  // Copies this object into dest; the default raises the assign error.
  virtual void AssignTo(TPersistent* Dest) const;
  [[noreturn]] void AssignError(const TPersistent* Source) const;
  // The object that owns this one for GetNamePath (a font's control).
  virtual TPersistent* GetOwner() const { return nullptr; }
};

}  // namespace qk
