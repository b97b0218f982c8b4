// TCanvas: the drawing surface of controls and bitmaps, over a device
// context, with its Pen, Brush and Font, and TCanvasSaver to restore state.
// The tools are selected into the context lazily: a tool that changed is
// re-selected before the next drawing call, so state set directly on
// Handle() lasts until the tool it belongs to changes (as the class
// library's canvas behaves). A solid brush makes the background opaque in
// its colour; any other brush makes it transparent.
#pragma once

#include <span>
#include <string_view>

#include "quorvelkit/classes/Events.h"
#include "quorvelkit/classes/Persistent.h"
#include "quorvelkit/gdi/Dc.h"
#include "quorvelkit/graphics/Font.h"
#include "quorvelkit/graphics/GraphicsObject.h"

namespace qk {

class TGraphic;
class TBitmap;

using TCopyMode = std::uint32_t;  // a ternary raster operation (cmSrcCopy ...)
inline constexpr TCopyMode cmBlackness = gdi::BLACKNESS, cmDstInvert = gdi::DSTINVERT,
                           cmMergeCopy = gdi::MERGECOPY, cmMergePaint = gdi::MERGEPAINT,
                           cmNotSrcCopy = gdi::NOTSRCCOPY, cmNotSrcErase = gdi::NOTSRCERASE,
                           cmPatCopy = gdi::PATCOPY, cmPatInvert = gdi::PATINVERT,
                           cmPatPaint = gdi::PATPAINT, cmSrcAnd = gdi::SRCAND,
                           cmSrcCopy = gdi::SRCCOPY, cmSrcErase = gdi::SRCERASE,
                           cmSrcInvert = gdi::SRCINVERT, cmSrcPaint = gdi::SRCPAINT,
                           cmWhiteness = gdi::WHITENESS;

class TCanvas : public TPersistent {
  QK_CLASS(TCanvas, TPersistent)

  TCanvas();
  ~TCanvas() override;

  // The device context, made by CreateHandle when there is none; raises
  // EInvalidOperation "Canvas does not allow drawing" when none can be made.
  gdi::Dc* Handle();
  // Uses dc (not owned) from now on; nullptr detaches.
  void SetHandle(gdi::Dc* dc);
  bool HandleAllocated() const { return m_dc != nullptr; }

  TFont* Font() const { return m_font.get(); }
  TPen* Pen() const { return m_pen.get(); }
  TBrush* Brush() const { return m_brush.get(); }
  void SetFont(const TFont* v) { m_font->Assign(v); }
  void SetPen(const TPen* v) { m_pen->Assign(v); }
  void SetBrush(const TBrush* v) { m_brush->Assign(v); }
  TCopyMode CopyMode() const { return m_copyMode; }
  void SetCopyMode(TCopyMode v) { m_copyMode = v; }
  TPoint PenPos();
  void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(std::span<const TPoint> points);
  void Polygon(std::span<const TPoint> points);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r);

  // Text in Font at (x, y), the top-left of the cell; the pen moves to its end.
  void TextOut(int x, int y, std::string_view text);
  // Text clipped to r (filled first unless the brush is clear).
  void TextRect(const TRect& r, int x, int y, std::string_view text);
  TSize TextExtent(std::string_view text);
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) { return TextExtent(text).cy; }
  // The platform's DrawText (gdi::DT_* flags) in this canvas's font; measuring
  // (DT_CALCRECT) also works on a canvas without a context.
  int DrawText(std::string_view text, TRect& r, unsigned format);
  TSize TabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops,
                      int tabOrigin);
  // GetTabbedTextExtent and GetTextMetrics in this canvas's font.
  TSize TabbedTextExtent(std::string_view text, std::span<const int> tabStops);
  gdi::TextMetric TextMetrics() { return m_font->Handle()->Metrics(); }

  // Graphics: drawn at their own size, or stretched to r.
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  // Copies source's rectangle to dest, stretching, with CopyMode.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  // Copies the bitmap's rectangle to dest with every pixel of `color`
  // replaced by this canvas's brush.
  void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color);

  // A pixel's colour (-1 outside the surface or clip); setting outside does nothing.
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor c);
  TRect ClipRect();

  // Called around every drawing operation.
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Makes a context for Handle(); the default has none to make.
  virtual void CreateHandle() {}
  virtual void Changing();
  virtual void Changed();
  // Selects whatever tools changed since they were last selected.
  void RequiredState(bool pen, bool brush, bool font);

 private:
  gdi::Dc* m_dc = nullptr;
  std::unique_ptr<TFont> m_font;
  std::unique_ptr<TPen> m_pen;
  std::unique_ptr<TBrush> m_brush;
  TCopyMode m_copyMode = cmSrcCopy;
  bool m_penValid = false, m_brushValid = false, m_fontValid = false;
};

// Saves the canvas's device state and tools on construction and restores
// them on destruction, so painting code can change anything in between.
class TCanvasSaver {
 public:
  explicit TCanvasSaver(TCanvas& canvas);
  ~TCanvasSaver();
  TCanvasSaver(const TCanvasSaver&) = delete;
  TCanvasSaver& operator=(const TCanvasSaver&) = delete;

 private:
  TCanvas& m_canvas;
  int m_saved;
  TPen m_pen;
  TBrush m_brush;
  TFont m_font;
  TCopyMode m_copyMode;
};

// The class library's Frame3D: `width` nested one-pixel frames, top and
// left in topColor, bottom and right in bottomColor; r shrinks by width
// on every side.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width);

}  // namespace qk
