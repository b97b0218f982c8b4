// Panels, bevels, shapes and images; the scroll box; the page control
// with its tab sheets.
#pragma once

#include "quorvelkit/controls/StdCtrls.h"
#include "quorvelkit/graphics/Picture.h"

namespace qk {

enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TBorderStyle { bsNoBorder, bsSingleBorder };
const TTypeInfo* BevelCutType();

// A container with a raised or lowered frame (outer bevel, border width,
// inner bevel) and a caption drawn in its middle.
class TCustomPanel : public TCustomControl {
  QK_CLASS(TCustomPanel, TCustomControl)
  explicit TCustomPanel(TComponent* AOwner);

  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);
  TBevelCut BevelInner() const { return m_bevelInner; }
  void SetBevelInner(TBevelCut v);
  TBevelCut BevelOuter() const { return m_bevelOuter; }
  void SetBevelOuter(TBevelCut v);
  int BevelWidth() const { return m_bevelWidth; }
  void SetBevelWidth(int v);
  int BorderWidth() const { return m_borderWidth; }
  void SetBorderWidth(int v);
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle v);

  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;

 protected:
  void CMTextChanged(TMessage& Message) override { Invalidate(); (void)Message; }

 private:
  TAlignment m_alignment = taCenter;
  TBevelCut m_bevelInner = bvNone, m_bevelOuter = bvRaised;
  int m_bevelWidth = 1, m_borderWidth = 0;
  TBorderStyle m_borderStyle = bsNoBorder;
};

class TPanel : public TCustomPanel {
  QK_CLASS(TPanel, TCustomPanel)
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
  static void Publish(TPublisher<TPanel>& p);
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum TBevelStyle { bsLowered, bsRaised };

// A decorative frame or line.
class TBevel : public TGraphicControl {
  QK_CLASS(TBevel, TGraphicControl)
  explicit TBevel(TComponent* AOwner);
  static void Publish(TPublisher<TBevel>& p);
  TBevelShape Shape() const { return m_shape; }
  void SetShape(TBevelShape v);
  TBevelStyle Style() const { return m_style; }
  void SetStyle(TBevelStyle v);
  void Paint() override;

 private:
  TBevelShape m_shape = bsBox;
  TBevelStyle m_style = bsLowered;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A filled and outlined geometric shape in its own Pen and Brush.
class TShape : public TGraphicControl {
  QK_CLASS(TShape, TGraphicControl)
  explicit TShape(TComponent* AOwner);
  static void Publish(TPublisher<TShape>& p);
  TShapeType Shape() const { return m_shape; }
  void SetShape(TShapeType v);
  TPen* Pen() const { return m_pen.get(); }
  TBrush* Brush() const { return m_brush.get(); }
  void Paint() override;

 private:
  TShapeType m_shape = stRectangle;
  std::unique_ptr<TPen> m_pen;
  std::unique_ptr<TBrush> m_brush;
};

// Shows a picture, at its size, centred, or stretched.
class TImage : public TGraphicControl {
  QK_CLASS(TImage, TGraphicControl)
  explicit TImage(TComponent* AOwner);
  static void Publish(TPublisher<TImage>& p);
  TPicture* Picture() const { return m_picture.get(); }
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v);
  bool Center() const { return m_center; }
  void SetCenter(bool v);
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool v);
  // Call after changing the picture's graphic directly.
  void PictureChanged();
  void Paint() override;

 private:
  std::unique_ptr<TPicture> m_picture;
  bool m_autoSize = false, m_center = false, m_stretch = false;
};

// A container whose children can lie beyond its size: scroll bars appear
// when they do (range from the children's extent), and the scroll position
// moves them. The bars send WM_HSCROLL and WM_VSCROLL.
class TScrollBox : public TWinControl {
  QK_CLASS(TScrollBox, TWinControl)
  explicit TScrollBox(TComponent* AOwner);
  static void Publish(TPublisher<TScrollBox>& p);
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle v);
  TPoint ScrollPos() const { return m_scroll; }
  // Moves the view so that the client point p of the content is at 0, 0
  // (kept inside the range the children give).
  void ScrollTo(TPoint p);
  // The bars as they are laid out now (Visible says whether they show).
  const TScrollBarPart& VertScrollBar() const;
  const TScrollBarPart& HorzScrollBar() const;
  TRect ClientRect() const override;
  void AdjustClientRect(TRect& Rect) const override;
  void PaintWindow(TCanvas* Canvas) override;
  TCanvas* Canvas() const override { return m_canvas.get(); }
  void Dispatch(TMessage& Message) override;

 protected:
  void WMMouseWheel(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  // Lays the bars out from the children's extent (no repaint asked).
  void LayoutBars() const;
  TBorderStyle m_borderStyle = bsSingleBorder;
  TPoint m_scroll;
  std::unique_ptr<TControlCanvas> m_canvas;
  mutable TScrollBarPart m_vbar{*this, sbVertical, WM_HSCROLL};
  mutable TScrollBarPart m_hbar{*this, sbHorizontal, WM_HSCROLL};
};

class TPageControl;

// One page of a page control; its caption is the tab's.
class TTabSheet : public TWinControl {
  QK_CLASS(TTabSheet, TWinControl)
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  static void Publish(TPublisher<TTabSheet>& p);
  TPageControl* PageControl() const { return m_pageControl; }
  void SetPageControl(TPageControl* v);
  int PageIndex() const;
  bool TabVisible() const { return m_tabVisible; }
  void SetTabVisible(bool v);
  void SetParentComponent(TComponent* Value) override;

 protected:
  void CMTextChanged(TMessage& Message) override;

 private:
  friend class TPageControl;
  TPageControl* m_pageControl = nullptr;
  bool m_tabVisible = true;
};

// Tabs along the top and one visible page below them.
class TPageControl : public TCustomControl {
  QK_CLASS(TPageControl, TCustomControl)
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  static void Publish(TPublisher<TPageControl>& p);

  int PageCount() const { return static_cast<int>(m_pages.size()); }
  TTabSheet* Pages(int i) const { return m_pages.at(static_cast<std::size_t>(i)); }
  TTabSheet* ActivePage() const { return m_active; }
  void SetActivePage(TTabSheet* v);
  int ActivePageIndex() const;
  void SetActivePageIndex(int i);
  void SelectNextPage(bool GoForward);
  TRect TabRect(int index) const;
  TNotifyEvent OnChange;

  void AdjustClientRect(TRect& Rect) const override;
  void Paint() override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTARROWS; }

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void ShowPage(TTabSheet* page);
  std::vector<TTabSheet*> m_pages;
  TTabSheet* m_active = nullptr;
};

}  // namespace qk
