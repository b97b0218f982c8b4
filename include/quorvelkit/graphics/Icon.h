// TIcon: an icon read from an ICO file, drawn through its AND mask (the
// transparent parts show what was beneath). The icon shown is the file's
// 32 x 32 image when it has one (the size the classic DrawIcon uses), else
// its largest, preferring more colours among equal sizes.
#pragma once

#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/graphics/Graphic.h"

namespace qk {

class TIcon : public TGraphic {
  QK_CLASS(TIcon, TGraphic)

  bool Empty() const override { return m_image.Empty(); }
  int Width() const override { return m_image.Width(); }
  int Height() const override { return m_image.Height(); }
  // An icon's size comes from its file; setting it raises
  // EInvalidGraphicOperation "Cannot change the size of an icon".
  void SetWidth(int v) override;
  void SetHeight(int v) override;
  void Draw(TCanvas& canvas, const TRect& r) override;

  void Assign(const TPersistent* Source) override;
  void LoadFromStream(TStream& stream) override;
  // Writes the file that was read, unchanged.
  void SaveToStream(TStream& stream) override;

  // Colour image (black where transparent) and mask (white where transparent).
  const gdi::Surface& Image() const { return m_image; }
  const gdi::Surface& Mask() const { return m_mask; }

 private:
  gdi::Bytes m_data;
  gdi::Surface m_image;
  gdi::Surface m_mask;
};

}  // namespace qk
