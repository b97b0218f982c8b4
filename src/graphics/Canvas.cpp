/*
 * Draws on a device context that is fetched on first use, with pen, brush and font objects whose
 * settings are passed to the context lazily. A drawing method typically calls Changing, then
 * RequiredState to bring the tools it needs up to date, then the context, then Changed. Editing a
 * tool just clears its valid flag, and the next drawing call that needs it selects it again. Code
 * that alters the context's colours directly has to restore them, since the flags can't notice.
 * TCanvasSaver and Frame3D build on these public operations.
 */
#include "quorvelkit/graphics/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "quorvelkit/gdi/TextLayout.h"
#include "quorvelkit/graphics/Bitmap.h"
#include "quorvelkit/graphics/Graphic.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

TCanvas::TCanvas()
    : m_font(std::make_unique<TFont>()),
      m_pen(std::make_unique<TPen>()),
      m_brush(std::make_unique<TBrush>()) {
  // A change to a tool costs nothing here; several edits in a row lead to one new selection at the
  // next drawing call.
  m_font->OnChange = [this](TObject*) { m_fontValid = false; };
  m_pen->OnChange = [this](TObject*) { m_penValid = false; };
  m_brush->OnChange = [this](TObject*) { m_brushValid = false; };
}

TCanvas::~TCanvas() = default;

// CreateHandle is expected to supply a context through SetHandle. If there is still none
// afterwards, the canvas can't be drawn on and this throws, so the result is not null.
gdi::Dc* TCanvas::Handle() {
  if (!m_dc) CreateHandle();
  if (!m_dc) throw EInvalidOperation("Canvas does not allow drawing");
  return m_dc;
}

void TCanvas::SetHandle(gdi::Dc* dc) {
  m_dc = dc;
  // The new context has none of this canvas's tools selected, so all three have to be sent again.
  m_penValid = m_brushValid = m_fontValid = false;
}

void TCanvas::Changing() {
  FireEvent(this, OnChanging, this);
}
void TCanvas::Changed() {
  FireEvent(this, OnChange, this);
}

void TCanvas::RequiredState(bool pen, bool brush, bool font) {
  // Fetched even when no tool is asked for, which is why callers may use m_dc directly after this
  // call.
  gdi::Dc* dc = Handle();
  if (pen && !m_penValid) {
    dc->SelectPen(m_pen->GetLogPen());
    dc->SetROP2(PenModeToRop2(m_pen->Mode()));
    m_penValid = true;
  }
  if (brush && !m_brushValid) {
    dc->SelectBrush(m_brush->GetLogBrush());
    const std::uint32_t c = ColorToRGB(m_brush->Color()) & 0xFFFFFF;
    if (m_brush->Style() == bsSolid) {
      dc->SetBkColor(c);
      dc->SetBkMode(gdi::OPAQUE);
    } else {
      // Styles other than solid get the inverse of the brush colour as background, in transparent
      // mode: 0xFF0000 gives 0x00FFFF.
      dc->SetBkColor(~c & 0xFFFFFF);
      dc->SetBkMode(gdi::TRANSPARENT);
    }
    m_brushValid = true;
  }
  if (font && !m_fontValid) {
    // Just the text colour lives in the context; the font itself is passed along with each text
    // call.
    dc->SetTextColor(ColorToRGB(m_font->Color()) & 0xFFFFFF);
    m_fontValid = true;
  }
}

TPoint TCanvas::PenPos() {
  return Handle()->GetCurrentPosition();
}

void TCanvas::MoveTo(int x, int y) {
  Handle()->MoveTo(x, y);
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  // The brush is needed besides the pen because it also decides the context's background colour
  // and mode.
  RequiredState(true, true, false);
  m_dc->LineTo(x, y);
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  Changing();
  RequiredState(true, true, false);
  m_dc->Polyline(points);
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  Changing();
  RequiredState(true, true, false);
  m_dc->Polygon(points);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState(true, true, false);
  m_dc->Rectangle(x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  RequiredState(true, true, false);
  m_dc->RoundRect(x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState(true, true, false);
  m_dc->Ellipse(x1, y1, x2, y2);
  Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Changing();
  RequiredState(true, true, false);
  m_dc->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Changing();
  RequiredState(true, true, false);
  m_dc->Pie(x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Changing();
  RequiredState(true, true, false);
  m_dc->Chord(x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  RequiredState(false, true, false);
  // RequiredState has just selected this canvas's brush, so GetBrush returns the current one.
  m_dc->FillRect(r, m_dc->GetBrush());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  RequiredState(false, true, false);
  m_dc->FrameRect(r, m_dc->GetBrush());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
  Changing();
  RequiredState(false, true, false);
  m_dc->DrawFocusRect(r);
  Changed();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  Changing();
  RequiredState(false, true, true);
  const auto font = m_font->Handle();
  gdi::ExtTextOut(*m_dc, *font, x, y, 0, nullptr, text);
  // Leaves the pen position at the right end of the text: text 42 wide drawn at x = 10 moves it to
  // 52. TextRect leaves the position alone.
  m_dc->MoveTo(x + font->TextExtent(text).cx, y);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  Changing();
  RequiredState(false, true, true);
  const unsigned options =
      gdi::ETO_CLIPPED | (m_brush->Style() != bsClear ? unsigned{gdi::ETO_OPAQUE} : 0u);
  gdi::ExtTextOut(*m_dc, *m_font->Handle(), x, y, options, &r, text);
  Changed();
}

TSize TCanvas::TextExtent(std::string_view text) {
  return m_font->Handle()->TextExtent(text);
}

int TCanvas::DrawText(std::string_view text, TRect& r, unsigned format) {
  // With DT_CALCRECT nothing is painted, so neither this path nor the one below raises change
  // events for it.
  if ((format & gdi::DT_CALCRECT) && !m_dc) {
    // Measuring needs the font only; a canvas without a context can do it.
    gdi::Dc none;
    return gdi::DrawText(none, *m_font->Handle(), text, r, format);
  }
  if (!(format & gdi::DT_CALCRECT)) Changing();
  RequiredState(false, true, true);
  const int h = gdi::DrawText(*m_dc, *m_font->Handle(), text, r, format);
  if (!(format & gdi::DT_CALCRECT)) Changed();
  return h;
}

TSize TCanvas::TabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops,
                             int tabOrigin) {
  Changing();
  RequiredState(false, true, true);
  const TSize s = gdi::TabbedTextOut(*m_dc, *m_font->Handle(), x, y, text, tabStops, tabOrigin);
  Changed();
  return s;
}

TSize TCanvas::TabbedTextExtent(std::string_view text, std::span<const int> tabStops) {
  return gdi::GetTabbedTextExtent(*m_font->Handle(), text, tabStops);
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  // No tool is selected here, but the call makes sure that a context exists, or throws, before the
  // graphic draws.
  RequiredState(false, false, false);
  graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  Changing();
  RequiredState(false, false, false);
  graphic->Draw(*this, r);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (!canvas) return;
  Changing();
  // The copy mode may be a raster operation that combines the brush with the pixels, so the brush
  // must be current.
  RequiredState(false, true, false);
  gdi::Dc* src = canvas->Handle();
  m_dc->StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top,
                   source.Width(), source.Height(), m_copyMode);
  Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
  if (!bitmap || bitmap->Empty()) return;
  Changing();
  RequiredState(false, true, false);
  // Mask: white where the bitmap has `color`. The image is copied, then
  // the brush replaces it where the mask is white (DSPDxax keeps the
  // destination where the source is 0 and takes the brush where it is 1).
  const gdi::Surface& img = bitmap->Image();
  const gdi::Pixel key = img.Mono()
                             ? gdi::Surface::ToMono(gdi::PixelFromColorRef(ColorToRGB(color)))
                             : gdi::PixelFromColorRef(ColorToRGB(color) & 0xFFFFFF);
  // The mask covers the whole bitmap, not just the source part, so both copies below can use the
  // same source coordinates.
  gdi::Surface mask(img.Width(), img.Height(), gdi::SurfaceKind::Mono, 0);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (img.At(x, y) == key) mask.Set(x, y, 0xFFFFFF);
  gdi::Dc maskDc(&mask);
  gdi::Dc* src = bitmap->Canvas()->Handle();
  m_dc->StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top,
                   source.Width(), source.Height(), gdi::SRCCOPY);
  // The mask must expand to pure black and white. Without the restore, the brush's background and
  // the font's text colour would be lost while their flags still said valid.
  const int saved = m_dc->SaveDC();
  m_dc->SetTextColor(0);
  m_dc->SetBkColor(0xFFFFFF);
  // The operation computes D ^ (S & (P ^ D)). With image pixel D = 0x0000FF and brush P =
  // 0x00FF00, a white mask gives 0x0000FF ^ 0x00FFFF = 0x00FF00, the brush, and a black one leaves
  // 0x0000FF.
  m_dc->StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), &maskDc, source.Left,
                   source.Top, source.Width(), source.Height(), 0x00E20746);
  m_dc->RestoreDC(saved);
  Changed();
}

TColor TCanvas::Pixels(int x, int y) {
  const gdi::ColorRef c = Handle()->GetPixel(x, y);
  // A pixel that can't be read comes back as -1.
  return c == gdi::CLR_INVALID ? -1 : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int x, int y, TColor c) {
  Changing();
  Handle()->SetPixel(x, y, ColorToRGB(c) & 0xFFFFFF);
  Changed();
}

TRect TCanvas::ClipRect() {
  return Handle()->GetClipBox();
}

// --- TCanvasSaver -----------------------------------------------------------

TCanvasSaver::TCanvasSaver(TCanvas& canvas)
    : m_canvas(canvas), m_saved(canvas.Handle()->SaveDC()), m_copyMode(canvas.CopyMode()) {
  // SaveDC covers the context but not the canvas's tool objects, so their settings are copied
  // separately.
  m_pen.Assign(canvas.Pen());
  m_brush.Assign(canvas.Brush());
  m_font.Assign(canvas.Font());
}

TCanvasSaver::~TCanvasSaver() {
  // The context goes back first. The Assign calls then notify even when nothing differs, which
  // clears the valid flags and makes the next drawing call select the restored tools.
  m_canvas.Handle()->RestoreDC(m_saved);
  m_canvas.Pen()->Assign(&m_pen);
  m_canvas.Brush()->Assign(&m_brush);
  m_canvas.Font()->Assign(&m_font);
  m_canvas.SetCopyMode(m_copyMode);
}

// Ring k (0 <= k < width) lies on the lines x = l + k, x = r - k, y = t + k
// and y = b - k of the rectangle less its right and bottom edge, and goes on
// past the point where the rectangle turns inside out. A ring shows only
// where one of its lines crosses the clip box, which happens for at most the
// clip's width or height of k per line; only those rings are drawn, so the
// cost follows what can show, not the width asked for.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
  // The caller's pen is altered: its width becomes 1, and once a ring is drawn its colour stays at
  // bottomColor.
  canvas->Pen()->SetWidth(1);
  const std::int64_t l = r.Left, t = r.Top, rr = std::int64_t{r.Right} - 1,
                     b = std::int64_t{r.Bottom} - 1;
  const TRect clip = canvas->ClipRect();
  // A negative width counts as 0, which draws nothing and leaves r as it was.
  const std::int64_t n = std::max(width, 0);
  // The k for which each of the four lines lies within the clip box.
  std::vector<std::pair<std::int64_t, std::int64_t>> spans = {
      {clip.Left - l, clip.Right - l},            // x = l + k
      {rr - clip.Right + 1, rr - clip.Left + 1},  // x = rr - k
      {clip.Top - t, clip.Bottom - t},            // y = t + k
      {b - clip.Bottom + 1, b - clip.Top + 1},    // y = b - k
  };
  // Sorting by start lets one pass merge overlaps and draw rings from the outside in, each once.
  // Drawing one twice would spoil pen modes such as pmXor.
  std::sort(spans.begin(), spans.end());
  std::int64_t next = 0;  // rings below this are drawn or skipped
  for (auto [from, to] : spans) {
    // For spans [0,5) and [3,8), the second starts at 5.
    from = std::max(from, next);
    to = std::min(to, n);
    for (std::int64_t k = from; k < to; ++k) {
      const int kl = SatInt(l + k), kt = SatInt(t + k), kr = SatInt(rr - k), kb = SatInt(b - k);
      canvas->Pen()->SetColor(topColor);
      const TPoint topLeft[] = {{kl, kb}, {kl, kt}, {kr, kt}};
      canvas->Polyline(topLeft);
      canvas->Pen()->SetColor(bottomColor);
      // A GDI polyline leaves out its last point, so this one ends a pixel beyond kl to cover the
      // bottom-left corner. For ring 0 of the 10x10 case it runs (9,0), (9,9), (-1,9).
      const TPoint bottomRight[] = {{kr, kt}, {kr, kb}, {SatSub(kl, 1), kb}};
      canvas->Polyline(bottomRight);
    }
    // The maximum matters when a short span lies inside an earlier one; next must not go
    // backwards.
    next = std::max(next, to);
  }
  // The rectangle shrinks by the full width asked for, including the rings that were skipped.
  r = {SatInt(l + n), SatInt(t + n), SatInt(rr - n + 1), SatInt(b - n + 1)};
}

}  // namespace qk
