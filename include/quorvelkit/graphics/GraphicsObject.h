// TGraphicsObject and the drawing tools TPen and TBrush.
// Each is a TPersistent that fires OnChange after every effective change
// (a setter given the current value does nothing); a canvas listens to
// its tools and re-selects them into its device context when they change.
#pragma once

#include <memory>

#include "quorvelkit/classes/Events.h"
#include "quorvelkit/classes/Persistent.h"
#include "quorvelkit/gdi/Dc.h"
#include "quorvelkit/graphics/Color.h"

namespace qk {

class TBitmap;

// The base of the canvas's tools: the change notification.
// OnChange receives the tool itself as Sender.
class TGraphicsObject : public TPersistent {
  QK_CLASS(TGraphicsObject, TPersistent)

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
const TTypeInfo* PenStyleType();
const TTypeInfo* PenModeType();

// The mix mode (R2_*) of a pen mode.
int PenModeToRop2(TPenMode mode);

// A pen. Published: Color (clBlack), Mode (pmCopy), Style (psSolid), Width (1).
class TPen : public TGraphicsObject {
  QK_CLASS(TPen, TGraphicsObject)
  static void Publish(TPublisher<TPen>& p);

  TColor Color() const { return m_color; }
  void SetColor(TColor v);
  TPenMode Mode() const { return m_mode; }
  void SetMode(TPenMode v);
  TPenStyle Style() const { return m_style; }
  void SetStyle(TPenStyle v);
  int Width() const { return m_width; }
  void SetWidth(int v);  // values below 1 become 1

  void Assign(const TPersistent* Source) override;
  gdi::LogPen GetLogPen() const;

 private:
  TColor m_color = clBlack;
  TPenMode m_mode = pmCopy;
  TPenStyle m_style = psSolid;
  int m_width = 1;
};

enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
const TTypeInfo* BrushStyleType();

// A brush. Published: Color (clWhite), Style (bsSolid). Bitmap, when set,
// makes a pattern brush of a copy of that bitmap taken when the brush is
// next used; the brush does not own the bitmap, and the caller keeps it
// alive while it is assigned (as with the class library).
class TBrush : public TGraphicsObject {
  QK_CLASS(TBrush, TGraphicsObject)
  static void Publish(TPublisher<TBrush>& p);

  TColor Color() const { return m_color; }
  void SetColor(TColor v);  // also turns a clear brush solid, as the class library does
  TBrushStyle Style() const { return m_style; }
  void SetStyle(TBrushStyle v);
  TBitmap* Bitmap() const { return m_bitmap; }
  void SetBitmap(TBitmap* v);

  void Assign(const TPersistent* Source) override;
  gdi::LogBrush GetLogBrush() const;

 protected:
  void Changed() override;

 private:
  TColor m_color = clWhite;
  TBrushStyle m_style = bsSolid;
  TBitmap* m_bitmap = nullptr;
  mutable std::shared_ptr<const gdi::Surface> m_pattern;  // copy of m_bitmap, made on use
};

}  // namespace qk
