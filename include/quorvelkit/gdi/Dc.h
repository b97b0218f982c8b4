// The device context: drawing state (pen, brush, colours, modes, origin,
// clip) and the classic primitives, painting into a Surface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "quorvelkit/gdi/RasterOps.h"
#include "quorvelkit/gdi/Region.h"
#include "quorvelkit/gdi/Spans.h"
#include "quorvelkit/gdi/Surface.h"
#include "quorvelkit/rtl/Types.h"

namespace qk::gdi {

class ClipList;

using ColorRef = std::uint32_t;  // 0x00BBGGRR; the palette byte is ignored
constexpr ColorRef CLR_INVALID = 0xFFFFFFFFu;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// A pen as the class library creates it: width 0 and 1 are cosmetic
// one-pixel pens; a wider pen is geometric, round caps and round joins,
// and draws solid whatever its dash style.
struct LogPen {
  PenStyle Style = PenStyle::Solid;
  int Width = 1;
  ColorRef Color = 0;
};

enum class BrushStyle {
  Solid,
  Clear,
  Horizontal,
  Vertical,
  FDiagonal,
  BDiagonal,
  Cross,
  DiagCross,
  Pattern
};

// A brush; a Pattern brush tiles `Pattern` from the brush origin. A
// monochrome pattern paints its 0 bits in the text colour and its 1 bits
// in the background colour, as the classic device does.
struct LogBrush {
  BrushStyle Style = BrushStyle::Solid;
  ColorRef Color = 0xFFFFFF;
  std::shared_ptr<const Surface> Pattern;
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum StretchMode : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

// The state SaveDC keeps.
struct DcState {
  LogPen Pen;
  LogBrush Brush;
  ColorRef BkColor = 0xFFFFFF;
  BkMode BkMode_ = OPAQUE;
  ColorRef TextColor = 0;
  int Rop2 = R2_COPYPEN;
  PolyFillMode FillMode = ALTERNATE;
  StretchMode Stretch = BLACKONWHITE;
  TPoint Position;
  TPoint BrushOrg;
  TPoint ViewportOrg;
  std::optional<Region> Clip;  // device coordinates; none = whole surface
};

// Draws on one Surface (not owned; it must outlive the context or be
// deselected). Drawing coordinates are logical: the viewport origin is added
// to reach device pixels. The clip region and the brush origin are in device
// pixels; regions given to FillRgn and its kin are logical, like shapes.
// Coordinates beyond what the geometry takes (far off any surface) draw
// nothing rather than fail, as the classic device does.
class Dc {
 public:
  Dc() = default;
  explicit Dc(Surface* target) : m_target(target) {}

  Surface* Target() const { return m_target; }
  void SelectSurface(Surface* target) {
    m_target = target;
    ClipChanged();
  }

  // --- state
  LogPen SelectPen(const LogPen& pen);
  LogBrush SelectBrush(const LogBrush& brush);
  const LogPen& GetPen() const { return m_s.Pen; }
  const LogBrush& GetBrush() const { return m_s.Brush; }
  ColorRef SetBkColor(ColorRef c);
  ColorRef GetBkColor() const { return m_s.BkColor; }
  BkMode SetBkMode(BkMode m);
  BkMode GetBkMode() const { return m_s.BkMode_; }
  ColorRef SetTextColor(ColorRef c);
  ColorRef GetTextColor() const { return m_s.TextColor; }
  int SetROP2(int mode);  // R2_BLACK .. R2_WHITE; others are ignored (returns 0)
  int GetROP2() const { return m_s.Rop2; }
  PolyFillMode SetPolyFillMode(PolyFillMode m);
  PolyFillMode GetPolyFillMode() const { return m_s.FillMode; }
  StretchMode SetStretchBltMode(StretchMode m);
  TPoint SetBrushOrg(int x, int y);
  TPoint GetBrushOrg() const { return m_s.BrushOrg; }
  TPoint SetViewportOrg(int x, int y);
  TPoint OffsetViewportOrg(int dx, int dy);
  TPoint GetViewportOrg() const { return m_s.ViewportOrg; }

  // SaveDC returns the new depth (1 for the first save); RestoreDC(n) with
  // n > 0 returns to the state saved at depth n, n < 0 pops -n states.
  int SaveDC();
  bool RestoreDC(int saved);

  // --- clipping (SelectClipRgn copies the region; nullptr removes clipping)
  RegionKind SelectClipRgn(const Region* rgn);
  RegionKind IntersectClipRect(int left, int top, int right, int bottom);
  RegionKind ExcludeClipRect(int left, int top, int right, int bottom);
  // Logical bounds of what may be painted.
  TRect GetClipBox() const;
  std::optional<Region> GetClipRgn() const { return m_s.Clip; }

  // --- lines
  TPoint MoveTo(int x, int y);  // returns the previous position
  TPoint GetCurrentPosition() const { return m_s.Position; }
  void LineTo(int x, int y);
  void Polyline(std::span<const TPoint> points);

  // --- shapes: outlined with the pen, filled with the brush
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);
  void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
  void Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
  void Chord(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
  void Polygon(std::span<const TPoint> points);
  void PolyPolygon(std::span<const TPoint> points, std::span<const int> counts);

  // --- rectangles (no pen; FillRect and FrameRect ignore the mix mode)
  void FillRect(const TRect& r, const LogBrush& brush);
  void FrameRect(const TRect& r, const LogBrush& brush);
  void InvertRect(const TRect& r);
  void DrawFocusRect(const TRect& r);
  // Raster operation with the selected brush and the destination only. An
  // operation that reads a source (SRCCOPY, ...) draws nothing and returns
  // false.
  bool PatBlt(int x, int y, int w, int h, std::uint32_t rop);
  // Returns the colour actually set, or CLR_INVALID outside the clip or surface.
  ColorRef SetPixel(int x, int y, ColorRef c);
  ColorRef GetPixel(int x, int y) const;

  // --- regions (FillRgn, FrameRgn and PaintRgn apply the mix mode)
  void FillRgn(const Region& rgn, const LogBrush& brush);
  void FrameRgn(const Region& rgn, const LogBrush& brush, int w, int h);
  void PaintRgn(const Region& rgn);
  void InvertRgn(const Region& rgn);

  // --- blits; `src` may be this context (overlap is handled) or null for
  // operations that do not read a source.
  void BitBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, std::uint32_t rop);
  void StretchBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, int sw, int sh,
                  std::uint32_t rop);

  // --- painting hooks for text and images: spans in logical coordinates
  // filled with one colour through the clip (mix mode ignored).
  void FillSpansColor(const std::vector<Span>& spans, ColorRef color);

  // Internal: what one painting pass writes, defined beside the painters.
  struct Ink;

 private:
  Pixel DevicePixel(ColorRef c) const;
  TRect SurfaceRect() const;
  std::vector<TRect> ClipRects() const;
  // The clip as painters use it, rebuilt only when the clip or the target's
  // size changed since the last call.
  const ClipList& Clip() const;
  void ClipChanged() { m_clipCache.reset(); }
  void PaintSpansWith(std::span<const Span> spans, int dx, int dy, const Ink& ink);
  void PaintPath(const PixelPath& path, int dx, int dy, bool styled);
  void PaintLines(std::span<const TPoint> points, bool styled);
  void StrokeWide(const std::vector<Span>& spans);
  void PaintRects(std::span<const TRect> rects, const Ink& ink);
  Ink BrushInk(const LogBrush& brush, int rop2) const;
  Ink PenInk() const;
  bool Penless() const { return m_s.Pen.Style == PenStyle::Clear; }
  struct SourceBlock;
  void RopRect(const TRect& deviceRect, std::uint32_t rop, const SourceBlock* block);
  void OutlineAndFill(const std::vector<Span>& interior, const PixelPath& outline,
                      const std::vector<Span>& wide);

  Surface* m_target = nullptr;
  DcState m_s;
  mutable std::shared_ptr<const ClipList> m_clipCache;
  mutable const Surface* m_cacheFor = nullptr;
  mutable TSize m_cacheSize;
  std::vector<DcState> m_saved;
};

// Saves a context's state for the length of a scope and restores it on
// the way out, whatever the scope did to pens, clip or origin meanwhile.
class DcSaver {
 public:
  explicit DcSaver(Dc& dc) : m_dc(dc), m_depth(dc.SaveDC()) {}
  ~DcSaver() { m_dc.RestoreDC(m_depth); }
  DcSaver(const DcSaver&) = delete;
  DcSaver& operator=(const DcSaver&) = delete;

 private:
  Dc& m_dc;
  int m_depth;
};

}  // namespace qk::gdi
