// TBitmap: a colour or monochrome picture with its own canvas, read and
// written as BMP (PNG is also read). Drawing a transparent bitmap leaves
// the pixels of TransparentColor untouched; with tmAuto that colour is the
// bottom-left pixel's.
#pragma once

#include <memory>

#include "quorvelkit/gdi/Surface.h"
#include "quorvelkit/graphics/Canvas.h"
#include "quorvelkit/graphics/Color.h"
#include "quorvelkit/graphics/Graphic.h"

namespace qk {

enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
  QK_CLASS(TBitmap, TGraphic)

  TBitmap();
  ~TBitmap() override;

  bool Empty() const override { return m_image.Empty(); }
  int Width() const override { return m_image.Width(); }
  int Height() const override { return m_image.Height(); }
  void SetWidth(int v) override { SetSize(v, Height()); }
  void SetHeight(int v) override { SetSize(Width(), v); }
  // Resizing keeps the pixels that still fit; new pixels are white.
  // Raises EOutOfResources for absurd sizes.
  void SetSize(int width, int height);

  bool Monochrome() const { return m_image.Mono(); }
  // Converting to monochrome maps each pixel to black or white by luminance.
  void SetMonochrome(bool v);

  TCanvas* Canvas();
  void Draw(TCanvas& canvas, const TRect& r) override;

  TColor TransparentColor() const;
  void SetTransparentColor(TColor v);  // also selects tmFixed
  TTransparentMode TransparentMode() const { return m_transparentMode; }
  void SetTransparentMode(TTransparentMode v);

  void Assign(const TPersistent* Source) override;
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;  // BMP: 1 bit if monochrome, else 24

  // The pixels, for effects and blits. Changes made through Image() do not
  // fire OnChange; call Changed-triggering setters or Modified as needed.
  gdi::Surface& Image() { return m_image; }
  const gdi::Surface& Image() const { return m_image; }
  // Replaces the pixels (and the kind) at once.
  void SetImage(gdi::Surface image);

 protected:
  // Form data: a 32-bit byte count, then the BMP file.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

 private:
  gdi::Surface m_image;
  std::unique_ptr<gdi::Dc> m_dc;
  std::unique_ptr<TCanvas> m_canvas;
  TColor m_transparentColor = clDefault;
  TTransparentMode m_transparentMode = tmAuto;
};

}  // namespace qk
