// TPersistent.
#include "quorvelkit/classes/Persistent.h"

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

// Copies state by double dispatch: Assign asks the source to write itself into the target, and the
// base AssignTo ends in an EConvertError that names both classes.
void TPersistent::Assign(const TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) const { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const {
  std::string sourceName = Source ? Source->ClassName() : std::string("nil");
  throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

std::string TPersistent::GetNamePath() const {
  std::string path;
  // Recurses to the outermost owner. An owner path of Form1 and a class TFont give Form1.TFont; an
  // empty owner path adds no dot.
  if (TPersistent* owner = GetOwner()) {
    path = owner->GetNamePath();
    if (!path.empty()) path += '.';
  }
  return path + ClassName();
}

void TPersistent::DefineProperties(TFiler& Filer) { (void)Filer; }

}  // namespace qk
