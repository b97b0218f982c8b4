// TPageControl and TTabSheet: tabs along the top, one page shown.
#include "quorvelkit/controls/ExtCtrls.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/Style3D.h"

namespace qk {

namespace {
// Height of one tab. Paint starts the body at this y while TabRect puts the tabs at y 2 to 22, so
// the tabs overlap the body's top edge by two pixels.
constexpr int kTabHeight = 20;
constexpr int kTabPad = 12;
}  // namespace

// --- TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  // A sheet starts hidden and stays so until its page control makes it the active page through
  // ShowPage.
  SetVisible(false);
  SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
  if (m_pageControl) m_pageControl->RemovePage(this);
}

void TTabSheet::Publish(TPublisher<TTabSheet>& p) {
  publish::Caption(p);
  publish::Enabled(p);
  publish::Font(p);
  // There is no setter and nothing to store: the index follows from the order of m_pages, to which
  // InsertPage appends.
  p.Integer("PageIndex", &TTabSheet::PageIndex, nullptr, 0).Stored(false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  p.Bool("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true);
  publish::OnEnter(p), publish::OnExit(p);
  publish::OnMouseDown(p), publish::OnMouseMove(p), publish::OnMouseUp(p);
}

// The old control lets go first, while PageIndex still resolves against it and can guide the
// choice of a new active page. InsertPage comes last because it may show the sheet at once, which
// needs the new parent in place. A null v only detaches the sheet.
void TTabSheet::SetPageControl(TPageControl* v) {
  if (v == m_pageControl) return;
  if (m_pageControl) m_pageControl->RemovePage(this);
  SetParent(v);
  if (v) v->InsertPage(this);
}

void TTabSheet::SetParentComponent(TComponent* Value) {
  if (auto* pc = dynamic_cast<TPageControl*>(Value)) SetPageControl(pc);
}

// Counts every sheet, including those with hidden tabs, and gives -1 for a sheet without a page
// control. It searches m_pages, so it must be asked before the sheet is erased from there.
int TTabSheet::PageIndex() const {
  if (!m_pageControl) return -1;
  auto& pages = m_pageControl->m_pages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetTabVisible(bool v) {
  if (v == m_tabVisible) return;
  m_tabVisible = v;
  if (m_pageControl) m_pageControl->Invalidate();
}

void TTabSheet::CMTextChanged(TMessage& m) {
  TWinControl::CMTextChanged(m);
  // The caption sets the width of the tab, so a new text also moves the tabs to its right.
  if (m_pageControl) m_pageControl->Invalidate();
}

// --- TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
  SetColor(clBtnFace);
}

TPageControl::~TPageControl() {
  // Sheets can outlive this control. Without this reset their destructor would call RemovePage on
  // a control that is gone.
  for (TTabSheet* p : m_pages) p->m_pageControl = nullptr;
}

void TPageControl::Publish(TPublisher<TPageControl>& p) {
  p.Component("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
  publish::Align(p);
  publish::Enabled(p);
  publish::Font(p);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  publish::Tab(p, true);
  publish::Visible(p);
  p.Event("OnChange", &TPageControl::OnChange);
  publish::KeyEvents(p);
  publish::OnMouseDown(p), publish::OnMouseMove(p), publish::OnMouseUp(p);
}

void TPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Walks a copy, so that Proc may add or remove pages without upsetting the loop.
  for (TTabSheet* p : std::vector<TTabSheet*>(m_pages)) {
    if (p->Owner() == Root) Proc(p);
  }
}

void TPageControl::InsertPage(TTabSheet* page) {
  m_pages.push_back(page);
  page->m_pageControl = this;
  // The first page inserted becomes the active one, and later ones stay hidden. OnChange does not
  // fire for this.
  if (!m_active) ShowPage(page);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page) {
  // Taken before the erase, as it picks the successor: with three pages, removing active page 1
  // activates the former page 2, and removing active page 2 clamps to 1, the new last page.
  int i = page->PageIndex();
  std::erase(m_pages, page);
  page->m_pageControl = nullptr;
  if (m_active == page) {
    // Cleared first, so that ShowPage does not try to hide the page that is leaving, which may be
    // in the middle of its destructor.
    m_active = nullptr;
    if (!m_pages.empty()) ShowPage(m_pages[static_cast<std::size_t>(std::clamp(i, 0, PageCount() - 1))]);
  }
  Invalidate();
}

// Shows the new page before hiding the old one. Null hides the current page and leaves none
// active. OnChange is left to the callers that act on user input.
void TPageControl::ShowPage(TTabSheet* page) {
  if (page == m_active) return;
  TTabSheet* old = m_active;
  m_active = page;
  if (page) {
    page->SetVisible(true);
    page->BringToFront();
  }
  if (old) old->SetVisible(false);
  Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* v) {
  // A sheet of another page control is ignored, while null is accepted and clears the active page.
  if (v && v->m_pageControl != this) return;
  ShowPage(v);
}

int TPageControl::ActivePageIndex() const { return m_active ? m_active->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int i) {
  if (i >= 0 && i < PageCount()) ShowPage(m_pages[static_cast<std::size_t>(i)]);
}

void TPageControl::SelectNextPage(bool forward) {
  int n = PageCount();
  if (n == 0) return;
  int i = ActivePageIndex();
  for (int step = 1; step <= n; ++step) {
    // The added n keeps the index from going negative: with three pages, stepping back from 0
    // gives (-1 % 3 + 3) % 3 = 2. Step n arrives back at the start, so the search ends even if no
    // tab is visible.
    int j = ((i + (forward ? step : -step)) % n + n) % n;
    if (m_pages[static_cast<std::size_t>(j)]->TabVisible()) {
      ShowPage(m_pages[static_cast<std::size_t>(j)]);
      // Fired last because the handler may free the control, and no member is touched afterwards.
      FireEvent(this, OnChange, this);
      return;
    }
  }
}

// Adds up the visible tabs from the left, so a hidden tab takes no room. Captions 30 and 40 pixels
// wide give tabs at x 2 to 44 and 44 to 96. A hidden tab or an index out of range yields an empty
// rectangle.
TRect TPageControl::TabRect(int index) const {
  int x = 2;
  TCanvas& c = detail::MeasureCanvas(Font());
  for (int i = 0; i < PageCount(); ++i) {
    TTabSheet* p = m_pages[static_cast<std::size_t>(i)];
    if (!p->TabVisible()) continue;
    int w = c.TextWidth(p->Caption()) + kTabPad;
    if (i == index) return {x, 2, x + w, kTabHeight + 2};
    x += w;
  }
  return {};
}

void TPageControl::AdjustClientRect(TRect& r) const {
  // Leaves room for the tabs and the frame: a rectangle of 289 by 193 at the origin becomes 4, 24,
  // 285, 189.
  r = {r.Left + 4, r.Top + kTabHeight + 4, r.Right - 4, r.Bottom - 4};
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    for (int i = 0; i < PageCount(); ++i) {
      // Hidden tabs have an empty rectangle and cannot be hit. A click on the active tab only goes
      // on to the focus step, without OnChange.
      if (TabRect(i).Contains({X, Y}) && m_pages[static_cast<std::size_t>(i)] != m_active) {
        ShowPage(m_pages[static_cast<std::size_t>(i)]);
        if (!FireEvent(this, OnChange, this)) return;  // the handler freed the control
        break;
      }
    }
    const std::weak_ptr<void> alive = AliveToken();
    if (CanFocus() && !Focused()) SetFocus();
    if (alive.expired()) return;  // OnEnter freed the control
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPageControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const std::weak_ptr<void> alive = AliveToken();
  // The inherited handler goes first and gets Key by reference, so an OnKeyDown that changes the
  // key also decides whether the page switches.
  TCustomControl::KeyDown(Key, Shift);
  if (alive.expired()) return;  // OnKeyDown freed the control
  if (Key == VK_RIGHT || Key == VK_DOWN) SelectNextPage(true);
  if (Key == VK_LEFT || Key == VK_UP) SelectNextPage(false);
}

void TPageControl::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect all = ClientRect();
  c->Brush()->SetColor(Color());
  c->FillRect(all);
  TRect body{0, kTabHeight, all.Right, all.Bottom};
  DrawRaisedFrame(*c, body);
  c->Font()->Assign(Font());
  // Inactive tabs first; the active tab is drawn last, a little larger,
  // and opens into the body below it.
  std::vector<int> order;
  for (int i = 0; i < PageCount(); ++i) {
    if (m_pages[static_cast<std::size_t>(i)] != m_active) order.push_back(i);
  }
  if (m_active) order.push_back(m_active->PageIndex());
  for (int i : order) {
    TTabSheet* p = m_pages[static_cast<std::size_t>(i)];
    if (!p->TabVisible()) continue;
    TRect t = TabRect(i);
    bool active = p == m_active;
    if (active) t = {t.Left - 2, t.Top - 2, t.Right + 2, t.Bottom};
    c->Brush()->SetColor(Color());
    // Fills two pixels further down for the active tab, to y 24, which wipes out the body's top
    // edge beneath it and joins the two.
    c->FillRect(active ? TRect{t.Left, t.Top, t.Right, t.Bottom + 2} : t);
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(t.Left, t.Bottom + (active ? 1 : -1));
    c->LineTo(t.Left, t.Top + 2);
    c->LineTo(t.Left + 2, t.Top);
    c->LineTo(t.Right - 2, t.Top);
    c->Pen()->SetColor(cl3DDkShadow);
    c->MoveTo(t.Right - 2, t.Top + 1);
    c->LineTo(t.Right - 1, t.Top + 2);
    c->LineTo(t.Right - 1, t.Bottom + (active ? 1 : 0));
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(t.Right - 2, t.Top + 2);
    c->LineTo(t.Right - 2, t.Bottom + (active ? 1 : 0));
    detail::DrawCaption(*c, p->Caption(), t, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE,
                        Enabled() && p->Enabled());
    if (active && Focused()) {
      TRect f{t.Left + 3, t.Top + 3, t.Right - 3, t.Bottom - 1};
      c->DrawFocusRect(f);
    }
  }
}

}  // namespace qk
