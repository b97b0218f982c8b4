// THintWindow: the pale popup that shows a hint near the pointer.
#include "quorvelkit/controls/Forms.h"

#include "ControlsInternal.h"
#include "quorvelkit/controls/Application.h"

namespace qk {

THintWindow::THintWindow(TComponent* AOwner) : TCustomForm(AOwner) {
  m_popup = true;
  SetBorderStyle(bsNone);
  SetColor(clInfoBk);
  Font()->SetColor(clInfoText);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint) {
  // DT_CALCRECT draws nothing: it takes the width as the limit for wrapping and writes the size
  // the text needs back into r.
  TRect r{0, 0, MaxWidth, 0};
  detail::MeasureCanvas(Font()).DrawText(AHint, r,
                                         gdi::DT_CALCRECT | gdi::DT_LEFT | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX);
  // Paint insets the text by 3 on the left, 2 on the right and 1 at the top. The 6 and 2 added
  // here leave it one pixel more each way than was measured, so lines break as they did here.
  return {0, 0, r.Right + 6, r.Bottom + 2};
}

void THintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
  SetCaption(AHint);
  TSize screen = Platform().ScreenSize();
  // Keep the hint on the screen.
  if (Rect.Right > screen.cx) Rect = Rect.Offset(screen.cx - Rect.Right, 0);
  if (Rect.Bottom > screen.cy) Rect = Rect.Offset(0, screen.cy - Rect.Bottom);
  // Left and top come last so that they win: a hint wider than the screen loses its right end, not
  // its start.
  if (Rect.Left < 0) Rect = Rect.Offset(-Rect.Left, 0);
  if (Rect.Top < 0) Rect = Rect.Offset(0, -Rect.Top);
  SetBoundsRect(Rect);
  Show();
  Invalidate();
}

void THintWindow::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  c->Brush()->SetColor(clWindowFrame);
  c->FrameRect(r);
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(Font());
  TRect text{r.Left + 3, r.Top + 1, r.Right - 2, r.Bottom};
  c->DrawText(Caption(), text, gdi::DT_LEFT | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX);
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace qk
