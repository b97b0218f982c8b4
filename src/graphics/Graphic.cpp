/*
 * Gives graphics file access, change tracking and form-file storage, leaving the actual formats to
 * the stream methods of the concrete class.
 */
#include "quorvelkit/graphics/Graphic.h"

#include "quorvelkit/classes/Filer.h"

namespace qk {

void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream s(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(s);
}

void TGraphic::SaveToFile(const std::string& fileName) {
  TFileStream s(fileName, fmCreate);
  SaveToStream(s);
}

void TGraphic::SetTransparent(bool v) {
  if (v == m_transparent) return;
  m_transparent = v;
  Changed();
}

void TGraphic::Changed() {
  m_modified = true;
  FireEvent(this, OnChange, this);
}

void TGraphic::DefineProperties(TFiler& Filer) {
  // The last argument keeps an empty graphic from writing any "Data".
  Filer.DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, !Empty());
}

}  // namespace qk
