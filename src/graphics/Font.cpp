/*
 * Describes a font as a gdi::LogFont plus colour, charset and pitch, and creates the real font
 * object on demand. Setters return early when nothing changes; otherwise they store the value and
 * call Changed, which drops the cached font and notifies the owner. Handle builds the font again
 * from m_lf when it is next needed. Size and Style are not stored but worked out from m_lf.
 */
#include "quorvelkit/graphics/Font.h"

#include "quorvelkit/classes/TypeInfo.h"

namespace qk {

const TTypeInfo* FontStyleType() {
  static const TTypeInfo* t =
      EnumType("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return t;
}

const TTypeInfo* FontStylesType() {
  static const TTypeInfo* t = SetType("TFontStyles", FontStyleType());
  return t;
}

const TTypeInfo* FontPitchType() {
  static const TTypeInfo* t = EnumType("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  return t;
}

void TFont::Publish(TPublisher<TFont>& p) {
  p.Integer("Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET,
            SubrangeType("TFontCharset", 0, 255));
  p.Integer("Color", &TFont::Color, &TFont::SetColor, clWindowText, ColorType()).NoDefault();
  p.Integer("Height", &TFont::Height, &TFont::SetHeight, -11).NoDefault();
  p.String("Name", &TFont::Name, &TFont::SetName, "MS Sans Serif").NoDefault();
  p.Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault, FontPitchType());
  // Size is another view of Height, so it is marked as not stored.
  p.Integer("Size", &TFont::Size, &TFont::SetSize, 8).Stored(false);
  p.Set("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{}, FontStylesType());
}

void TFont::Changed() {
  // Dropped before the event fires, so a listener that calls Handle gets the new font. Holders of
  // the old shared pointer keep theirs alive.
  m_handle.reset();
  inherited::Changed();
}

void TFont::SetCharset(TFontCharset v) {
  if (v == m_charset) return;
  m_charset = v;
  Changed();
}

void TFont::SetColor(TColor v) {
  v = StripPaletteFlag(v);
  if (v == m_color) return;
  m_color = v;
  Changed();
}

void TFont::SetHeight(int v) {
  if (v == m_lf.Height) return;
  m_lf.Height = v;
  Changed();
}

void TFont::SetName(const std::string& v) {
  // An empty name is ignored and the current face stays.
  if (v.empty() || v == m_lf.FaceName) return;
  m_lf.FaceName = v;
  Changed();
}

void TFont::SetPitch(TFontPitch v) {
  if (v == m_pitch) return;
  m_pitch = v;
  Changed();
}

int TFont::Size() const {
  return gdi::HeightToPoints(m_lf.Height, PixelsPerInch());
}

void TFont::SetSize(int v) {
  SetHeight(gdi::PointsToHeight(v, PixelsPerInch()));
}

TFontStyles TFont::Style() const {
  TFontStyles s;
  // A weight of 600 or more reads as bold.
  if (m_lf.Weight >= 600) s.Include(fsBold);
  if (m_lf.Italic) s.Include(fsItalic);
  if (m_lf.Underline) s.Include(fsUnderline);
  if (m_lf.StrikeOut) s.Include(fsStrikeOut);
  return s;
}

void TFont::SetStyle(TFontStyles v) {
  if (v == Style()) return;
  // A real style change also resets the weight: adding italic to a font of weight 500 makes it
  // FW_NORMAL. An unchanged style returned above and keeps its exact weight.
  m_lf.Weight = v.Contains(fsBold) ? gdi::FW_BOLD : gdi::FW_NORMAL;
  m_lf.Italic = v.Contains(fsItalic);
  m_lf.Underline = v.Contains(fsUnderline);
  m_lf.StrikeOut = v.Contains(fsStrikeOut);
  Changed();
}

void TFont::SetEscapement(int v) {
  if (v == m_lf.Escapement && v == m_lf.Orientation) return;
  m_lf.Escapement = m_lf.Orientation = v;
  Changed();
}

void TFont::SetAntialias(bool v) {
  if (v == m_lf.Antialias) return;
  m_lf.Antialias = v;
  Changed();
}

void TFont::SetLogFont(const gdi::LogFont& lf) {
  if (lf == m_lf) return;
  m_lf = lf;
  Changed();
}

void TFont::Assign(const TPersistent* Source) {
  if (auto* f = dynamic_cast<const TFont*>(Source)) {
    if (f == this) return;
    // The cached font is not taken over; Changed clears this object's own, and it is rebuilt on
    // demand.
    m_lf = f->m_lf, m_color = f->m_color, m_charset = f->m_charset, m_pitch = f->m_pitch;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

std::shared_ptr<const gdi::Font> TFont::Handle() const {
  if (!m_handle) m_handle = gdi::Font::Create(m_lf);
  return m_handle;
}

}  // namespace qk
