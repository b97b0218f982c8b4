// TFont: the canvas's font as a persistent property object.
// Published, in form-file order: Charset, Color, Height, Name, Pitch,
// Size (not stored; Height is) and Style. Escapement and Antialias are
// public extras for rotated and smoothed text.
#pragma once

#include <memory>
#include <string>

#include "quorvelkit/classes/Set.h"
#include "quorvelkit/gdi/Text.h"
#include "quorvelkit/graphics/GraphicsObject.h"

namespace qk {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

const TTypeInfo* FontStyleType();
const TTypeInfo* FontStylesType();
const TTypeInfo* FontPitchType();

class TFont : public TGraphicsObject {
  QK_CLASS(TFont, TGraphicsObject)
  static void Publish(TPublisher<TFont>& p);

  TFontCharset Charset() const { return m_charset; }
  void SetCharset(TFontCharset v);
  TColor Color() const { return m_color; }
  void SetColor(TColor v);
  int Height() const { return m_lf.Height; }
  void SetHeight(int v);
  std::string Name() const { return m_lf.FaceName; }
  void SetName(const std::string& v);  // an empty name is ignored
  TFontPitch Pitch() const { return m_pitch; }
  void SetPitch(TFontPitch v);
  // Points at PixelsPerInch (96): Size 8 is Height -11.
  int Size() const;
  void SetSize(int v);
  TFontStyles Style() const;
  void SetStyle(TFontStyles v);
  int PixelsPerInch() const { return 96; }

  int Escapement() const { return m_lf.Escapement; }
  void SetEscapement(int tenthsOfDegree);  // also sets the orientation
  bool Antialias() const { return m_lf.Antialias; }
  void SetAntialias(bool v);

  void Assign(const TPersistent* Source) override;

  // The description and the realised font (made on first use after a change).
  // SetLogFont stands in for assigning a font handle: every property that
  // the description holds takes its value from it.
  const gdi::LogFont& GetLogFont() const { return m_lf; }
  void SetLogFont(const gdi::LogFont& lf);
  std::shared_ptr<const gdi::Font> Handle() const;

 protected:
  void Changed() override;

 private:
  gdi::LogFont m_lf;
  TColor m_color = clWindowText;
  TFontCharset m_charset = DEFAULT_CHARSET;
  TFontPitch m_pitch = fpDefault;
  mutable std::shared_ptr<const gdi::Font> m_handle;
};

}  // namespace qk
