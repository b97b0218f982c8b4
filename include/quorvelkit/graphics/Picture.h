// TPicture: holds one graphic of any kind (bitmap or icon), as the
// Picture and Glyph properties of components do. Asking for Bitmap or
// Icon replaces a graphic of another kind with an empty one of that kind.
#pragma once

#include <memory>
#include <string>

#include "quorvelkit/graphics/Bitmap.h"
#include "quorvelkit/graphics/Icon.h"

namespace qk {

class TPicture : public TPersistent {
  QK_CLASS(TPicture, TPersistent)

  TPicture();
  ~TPicture() override;

  TGraphic* Graphic() const { return m_graphic.get(); }
  // Copies the given graphic (nullptr empties the picture).
  void SetGraphic(const TGraphic* v);
  TBitmap* Bitmap();
  void SetBitmap(const TBitmap* v) { SetGraphic(v); }
  TIcon* Icon();
  void SetIcon(const TIcon* v) { SetGraphic(v); }
  int Width() const { return m_graphic ? m_graphic->Width() : 0; }
  int Height() const { return m_graphic ? m_graphic->Height() : 0; }

  // By extension: .bmp, .dib and .png load a TBitmap, .ico a TIcon. An
  // unknown extension raises EInvalidGraphic "Unknown picture file
  // extension (.xyz)"; a failed load leaves the picture unchanged.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

  void Assign(const TPersistent* Source) override;
  // Form data: the graphic's class name (a length byte and the name), then its data.
  void DefineProperties(TFiler& Filer) override;

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) const override;

 private:
  void Changed();
  void Adopt(std::unique_ptr<TGraphic> g);
  std::unique_ptr<TGraphic> m_graphic;
};

}  // namespace qk
