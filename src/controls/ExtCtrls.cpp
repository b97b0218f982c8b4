// TPanel, TBevel, TShape, TImage and TScrollBox.
#include "quorvelkit/controls/ExtCtrls.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/Style3D.h"
#include "quorvelkit/graphics/Graphic.h"

namespace qk {

// The code implements five visual controls: a bevelled panel, a decorative bevel, a geometric
// shape, a picture and a scrolling container. Property setters return early on an unchanged value;
// otherwise they store it and ask for a repaint, adding a realign where the room for children
// changes. Paint methods then read the stored state and draw on the control's canvas, doing
// nothing when there is no canvas. The Publish methods describe the properties with their
// defaults, which have to agree with what a fresh control holds. AdjustClientRect and the matching
// paint code must use the same border widths, or children would overlap the frame.
const TTypeInfo* BevelCutType() {
  static const TTypeInfo* t = EnumType("TPanelBevel", {"bvNone", "bvLowered", "bvRaised"});
  return t;
}

namespace {
const TTypeInfo* BorderStyleType() {
  // The class library writes the two border styles with the form's names.
  static const TTypeInfo* t = EnumType("TBorderStyle", {"bsNone", "bsSingle"});
  return t;
}
}  // namespace

// --- TCustomPanel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // The opaque style promises that Paint covers the whole area, which is why Paint also fills the
  // border gap and the interior.
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                   csDoubleClicks, csReplicatable});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

// Only the caption moves here, so a repaint is enough; the macro setters below also realign,
// because they change the inset that AdjustClientRect takes off.
void TCustomPanel::SetAlignment(TAlignment v) {
  if (v == m_alignment) return;
  m_alignment = v;
  Invalidate();
}

#define QK_PANEL_SETTER(Name, Type, Member)    \
  void TCustomPanel::Set##Name(Type v) {       \
    if (v == Member) return;                   \
    Member = v;                                \
    Realign();                                 \
    Invalidate();                              \
  }
QK_PANEL_SETTER(BevelInner, TBevelCut, m_bevelInner)
QK_PANEL_SETTER(BevelOuter, TBevelCut, m_bevelOuter)
QK_PANEL_SETTER(BevelWidth, int, m_bevelWidth)
QK_PANEL_SETTER(BorderWidth, int, m_borderWidth)
QK_PANEL_SETTER(BorderStyle, TBorderStyle, m_borderStyle)
#undef QK_PANEL_SETTER

void TCustomPanel::AdjustClientRect(TRect& r) const {
  // The sum is kept in 64 bits so that large widths cannot overflow it; SatInt brings each edge
  // back into int range.
  std::int64_t inset = m_borderWidth;
  if (m_bevelOuter != bvNone) inset += m_bevelWidth;
  if (m_bevelInner != bvNone) inset += m_bevelWidth;
  if (m_borderStyle == bsSingleBorder) inset += 1;
  r = {SatInt(r.Left + inset), SatInt(r.Top + inset), SatInt(r.Right - inset),
       SatInt(r.Bottom - inset)};
}

// Draws from the outside in: border line, outer bevel, border gap, inner bevel, then fill and
// caption. Each Frame3D call shrinks r, so the next ring starts where the last one ended and the
// order cannot be changed freely.
void TCustomPanel::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  if (m_borderStyle == bsSingleBorder) Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
  if (m_bevelOuter != bvNone) {
    // A raised bevel is light at the top left and dark at the bottom right; a lowered one swaps
    // the two colours.
    bool raised = m_bevelOuter == bvRaised;
    Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
            m_bevelWidth);
  }
  // Both sides use the panel's own colour, so this ring looks like plain surface while still
  // moving r inward by the border width.
  Frame3D(c, r, Color(), Color(), m_borderWidth);
  if (m_bevelInner != bvNone) {
    bool raised = m_bevelInner == bvRaised;
    Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
            m_bevelWidth);
  }
  // Bevels wider than the panel leave nothing inside (the rectangle has
  // turned inside out); the fill and the caption, clipped to it, show nothing.
  if (r.IsEmpty()) return;
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  // The table is indexed by the alignment value, so its order must follow the enumerators of
  // TAlignment.
  static constexpr unsigned kAlign[] = {gdi::DT_LEFT, gdi::DT_RIGHT, gdi::DT_CENTER};
  c->Font()->Assign(Font());
  detail::DrawCaption(*c, Caption(), r,
                      kAlign[Alignment()] | gdi::DT_VCENTER | gdi::DT_SINGLELINE, Enabled());
}

// The colour default is clBtnFace because the constructor sets it; change the two together.
void TPanel::Publish(TPublisher<TPanel>& p) {
  publish::Align(p);
  p.Enum("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, taCenter, AlignmentType());
  p.Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, bvNone, BevelCutType());
  p.Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, bvRaised, BevelCutType());
  p.Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1);
  p.Integer("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0);
  p.Enum("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle, bsNoBorder, BorderStyleType());
  publish::Caption(p);
  publish::Color(p, clBtnFace);
  publish::Drag(p);
  publish::Enabled(p);
  publish::Font(p);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  publish::Tab(p, false);
  publish::Visible(p);
  publish::MouseEvents(p);
  publish::OnEnter(p), publish::OnExit(p);
}

// --- TBevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  SetBounds(0, 0, 50, 50);
}

void TBevel::Publish(TPublisher<TBevel>& p) {
  publish::Align(p);
  p.Enum("Shape", &TBevel::Shape, &TBevel::SetShape, bsBox,
         EnumType("TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
                                  "bsRightLine"}));
  publish::ShowHint(p);
  p.Enum("Style", &TBevel::Style, &TBevel::SetStyle, bsLowered,
         EnumType("TBevelStyle", {"bsLowered", "bsRaised"}));
  publish::Visible(p);
}

void TBevel::SetShape(TBevelShape v) {
  if (v == m_shape) return;
  m_shape = v;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
  if (v == m_style) return;
  m_style = v;
  Invalidate();
}

// Lowered puts the shadow colour first and the highlight second; raised reverses them. Each line
// shape is a pair of adjacent one-pixel lines in these two colours, which reads as a groove or a
// ridge.
void TBevel::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TColor top = m_style == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor bottom = m_style == bsLowered ? clBtnHighlight : clBtnShadow;
  TRect r = ClientRect();
  int w = r.Width(), h = r.Height();
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  switch (m_shape) {
    case bsBox: Frame3D(c, r, top, bottom, 1); break;
    case bsFrame: {
      // The two frames are the same size and offset by one pixel down and right. The second is
      // drawn over the first, so where they cross its colour wins.
      TRect outer{0, 0, w - 1, h - 1};
      Frame3D(c, outer, top, top, 1);
      TRect inner{1, 1, w, h};
      Frame3D(c, inner, bottom, bottom, 1);
      break;
    }
    case bsTopLine: line(top, 0, 0, w, 0), line(bottom, 0, 1, w, 1); break;
    // Placed from the far edge: with a height of 50 the lines lie at y 48 and 49, the last two
    // rows.
    case bsBottomLine: line(top, 0, h - 2, w, h - 2), line(bottom, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(top, 0, 0, 0, h), line(bottom, 1, 0, 1, h); break;
    case bsRightLine: line(top, w - 2, 0, w - 2, h), line(bottom, w - 1, 0, w - 1, h); break;
  }
}

// --- TShape

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), m_pen(std::make_unique<TPen>()), m_brush(std::make_unique<TBrush>()) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  SetBounds(0, 0, 65, 65);
  // Callers edit the pen and brush in place through Pen() and Brush(), so the shape learns of a
  // change only through these handlers. The shape owns both objects, so the captured pointer stays
  // valid for as long as they live.
  m_pen->OnChange = [this](TObject*) { Invalidate(); };
  m_brush->OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::Publish(TPublisher<TShape>& p) {
  publish::Align(p);
  p.Class("Brush", [](const TShape& s) { return s.Brush(); });
  publish::Drag(p);
  publish::Enabled(p);
  p.Class("Pen", [](const TShape& s) { return s.Pen(); });
  p.Enum("Shape", &TShape::Shape, &TShape::SetShape, stRectangle,
         EnumType("TShapeType", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare",
                                 "stEllipse", "stCircle"}));
  publish::ShowHint(p);
  publish::Visible(p);
  publish::OnDragDrop(p), publish::OnDragOver(p), publish::OnEndDrag(p);
  publish::OnMouseDown(p), publish::OnMouseMove(p), publish::OnMouseUp(p);
}

void TShape::SetShape(TShapeType v) {
  if (v == m_shape) return;
  m_shape = v;
  Invalidate();
}

// Copies the shape's pen and brush to the canvas, then fits the figure so that the pen's thickness
// stays within the control.
void TShape::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  c->Pen()->Assign(m_pen.get());
  c->Brush()->Assign(m_brush.get());
  int pw = m_pen->Width();
  // A pen straddles the outline, so the figure moves in by half its width. For a width of 65 and a
  // pen of 3, x is 1 and w is 63, which puts the right edge at 64.
  int x = pw / 2, y = pw / 2;
  int w = Width() - pw + 1, h = Height() - pw + 1;
  // With a pen width of 0 the formula above gives one pixel too many, so it is taken back and the
  // figure spans exactly the control.
  if (pw == 0) {
    --w;
    --h;
  }
  if (m_shape == stSquare || m_shape == stRoundSquare || m_shape == stCircle) {
    // The equal-sided shapes use the shorter side and centre it: for w 65 and h 41, s is 41 and x
    // moves right by 12.
    int s = std::min(w, h);
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (m_shape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: {
      // The corner size follows the shorter side, so a 65 x 65 figure gets corners of 16.
      int s = std::min(w, h) / 4;
      c->RoundRect(x, y, x + w, y + h, s, s);
      break;
    }
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

// --- TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), m_picture(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  // Loading or editing the picture in place ends up in PictureChanged, which handles size, opacity
  // and repaint together.
  m_picture->OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::Publish(TPublisher<TImage>& p) {
  publish::Align(p);
  p.Bool("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false);
  p.Bool("Center", &TImage::Center, &TImage::SetCenter, false);
  publish::Drag(p);
  publish::Enabled(p);
  p.Class("Picture", [](const TImage& i) { return i.Picture(); });
  publish::PopupMenu(p);
  publish::ShowHint(p);
  p.Bool("Stretch", &TImage::Stretch, &TImage::SetStretch, false);
  publish::Visible(p);
  publish::MouseEvents(p);
}

// Goes through PictureChanged so that switching it on fits the control to the current picture at
// once.
void TImage::SetAutoSize(bool v) {
  if (v == m_autoSize) return;
  m_autoSize = v;
  PictureChanged();
}

void TImage::SetCenter(bool v) {
  if (v == m_center) return;
  m_center = v;
  Invalidate();
}

void TImage::SetStretch(bool v) {
  if (v == m_stretch) return;
  m_stretch = v;
  Invalidate();
}

void TImage::PictureChanged() {
  // Resizing comes before the opacity test, which compares the picture with the control's new
  // size. A picture without a width or height leaves the bounds alone, so the control does not
  // collapse.
  if (m_autoSize && m_picture->Width() > 0 && m_picture->Height() > 0)
    SetBounds(Left(), Top(), m_picture->Width(), m_picture->Height());
  TGraphic* g = m_picture->Graphic();
  TControlStyle s = ControlStyle();
  // A picture that covers the control paints it whole.
  if (g && !g->Empty() && (m_stretch || (g->Width() >= Width() && g->Height() >= Height()))) {
    // Both dimensions must cover: a 200 x 50 picture in a 105 x 105 control leaves the lower part
    // bare, so the control is not opaque unless stretched.
    s.Include(csOpaque);
  } else {
    s.Exclude(csOpaque);
  }
  SetControlStyle(s);
  detail::InvalidateControlArea(*this, true);
}

void TImage::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TGraphic* g = m_picture->Graphic();
  // At design time a dashed outline marks the control even when it holds no picture. It comes
  // first, so the picture is drawn over it.
  if (ComponentState().Contains(csDesigning)) {
    c->Pen()->SetStyle(psDash);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(0, 0, Width(), Height());
  }
  if (!g || g->Empty()) return;
  if (m_stretch) {
    c->StretchDraw(ClientRect(), g);
  } else if (m_center) {
    // A picture larger than the control gives a negative offset: 205 wide in 105 starts at -50,
    // which shows its middle.
    c->Draw((Width() - g->Width()) / 2, (Height() - g->Height()) / 2, g);
  } else {
    c->Draw(0, 0, g);
  }
}

// --- TScrollBox

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner), m_canvas(std::make_unique<TControlCanvas>(this)) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TScrollBox::Publish(TPublisher<TScrollBox>& p) {
  publish::Align(p);
  p.Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, bsSingleBorder,
         BorderStyleType());
  publish::Color(p, clBtnFace);
  publish::Enabled(p);
  publish::Font(p);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  publish::Tab(p, false);
  publish::Visible(p);
  publish::MouseEvents(p);
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
  if (v == m_borderStyle) return;
  m_borderStyle = v;
  Realign();
  Invalidate();
}

TRect TScrollBox::ClientRect() const { return TWinControl::ClientRect(); }

// The two pixels on each side make room for the sunken frame that PaintWindow draws.
void TScrollBox::AdjustClientRect(TRect& r) const {
  if (m_borderStyle == bsSingleBorder) r = {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
}

// Scrolling moves the children themselves, so their Left and Top hold scrolled positions. Going
// from 0 to 16 vertically gives dy = -16, and each child moves up by 16.
void TScrollBox::ScrollTo(TPoint p) {
  int dx = m_scroll.X - p.X, dy = m_scroll.Y - p.Y;
  if (!dx && !dy) return;
  // The new offset is stored before the children move, so code that runs during their SetBounds
  // already sees it.
  m_scroll = p;
  // Holding alignment back keeps a layout pass from running while only some of the children have
  // moved.
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(SatAdd(c->Left(), dx), SatAdd(c->Top(), dy), c->Width(), c->Height());
  }
  EnableAlign();
  Invalidate();
}

void TScrollBox::WMMouseWheel(TMessage& m) {
  // The high word is unsigned as extracted; the cast restores the sign, so 0xFF88 becomes -120.
  // One notch of 120 moves the content by 16 pixels, and a negative delta scrolls down.
  int delta = static_cast<std::int16_t>(HiWord(m.WParam));
  // The content may not scroll above its top.
  ScrollTo({m_scroll.X, std::max(0, m_scroll.Y - delta / 120 * 16)});
}

void TScrollBox::PaintWindow(TCanvas* c) {
  if (!c || m_borderStyle != bsSingleBorder) return;
  TRect r = ClientRect();
  DrawSunkenFrame(*c, r);
}

}  // namespace qk
