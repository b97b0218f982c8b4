// TCustomEdit, TEdit and TMemo: text entry with a caret and a selection.
#include "quorvelkit/controls/StdCtrls.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/Style3D.h"
#include "quorvelkit/rtl/CodePage.h"

namespace qk {

namespace {
// Steps back over one UTF-8 character.
int PrevChar(const std::string& s, int pos) {
  if (pos <= 0) return 0;
  --pos;
  while (pos > 0 && (static_cast<unsigned char>(s[static_cast<std::size_t>(pos)]) & 0xC0) == 0x80) --pos;
  return pos;
}
// The counterpart of PrevChar: in "aé" position 1 leads to 3. At or past the end it stays at the
// size.
int NextChar(const std::string& s, int pos) {
  int n = static_cast<int>(s.size());
  if (pos >= n) return n;
  ++pos;
  while (pos < n && (static_cast<unsigned char>(s[static_cast<std::size_t>(pos)]) & 0xC0) == 0x80) ++pos;
  return pos;
}
}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetTabStop(true);
}

void TCustomEdit::SetSelStart(int v) {
  // Positions and lengths are bytes of the UTF-8 text, not characters. Moving the start drops the
  // selection, so a range is set with SetSelStart first and SetSelLength second.
  m_selStart = std::clamp(v, 0, static_cast<int>(Text().size()));
  m_selLength = 0;
  Invalidate();
}

void TCustomEdit::SetSelLength(int v) {
  // Limited to what follows the start: with 10 bytes of text and the start at 7, a length of 5
  // becomes 3.
  m_selLength = std::clamp(v, 0, static_cast<int>(Text().size()) - m_selStart);
  Invalidate();
}

std::string TCustomEdit::SelText() const {
  return Text().substr(static_cast<std::size_t>(m_selStart), static_cast<std::size_t>(m_selLength));
}

void TCustomEdit::SelectAll() {
  m_selStart = 0;
  m_selLength = static_cast<int>(Text().size());
  Invalidate();
}

void TCustomEdit::Change() {
  FireEvent(this, OnChange, this);
}

void TCustomEdit::CMTextChanged(TMessage& m) {
  TCustomControl::CMTextChanged(m);
  int n = static_cast<int>(Text().size());
  // The start is clamped first, as the limit for the length depends on it. This keeps SelText and
  // InsertText within the text after any change. OnChange stays silent while the component is
  // loading.
  m_selStart = std::min(m_selStart, n);
  m_selLength = std::min(m_selLength, n - m_selStart);
  if (!ComponentState().Contains(csLoading)) Change();
}

void TCustomEdit::InsertText(const std::string& s) {
  std::string t = Text();
  // Replaces the selection, or inserts at the caret when there is none; an empty `s` deletes the
  // selection.
  t.replace(static_cast<std::size_t>(m_selStart), static_cast<std::size_t>(m_selLength), s);
  // Text that would exceed the limit is refused as a whole, not cut to fit. The limit counts UTF-8
  // bytes.
  if (m_maxLength > 0 && static_cast<int>(t.size()) > m_maxLength) return;
  // Worked out before SetText, whose change handler may clamp m_selStart. With the start at 2 and
  // 3 bytes selected, typing one plain letter puts the caret at 3.
  int caret = m_selStart + static_cast<int>(s.size());
  const std::weak_ptr<void> alive = AliveToken();
  SetText(t);
  if (alive.expired()) return;  // OnChange freed the edit
  m_selStart = caret;
  m_selLength = 0;
  Invalidate();
}

void TCustomEdit::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyDown(Key, Shift);
  if (alive.expired()) return;  // OnKeyDown freed the edit
  const std::string& t = Text();
  int caret = m_selStart + m_selLength;
  switch (Key) {
    // With a selection the caret goes to its start: for a start of 4, PrevChar from 5 gives 4.
    // Without one it moves back a character.
    case VK_LEFT: SetSelStart(PrevChar(t, m_selLength ? m_selStart + 1 : m_selStart)); break;
    case VK_RIGHT: SetSelStart(NextChar(t, caret)); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(static_cast<int>(t.size())); break;
    case VK_DELETE:
      if (m_readOnly) break;
      // Without a selection the next character is selected, so that InsertText removes it whole.
      // At the end of the text the length stays 0 and nothing changes.
      if (m_selLength == 0) m_selLength = NextChar(t, m_selStart) - m_selStart;
      InsertText("");
      break;
    default: return;
  }
}

void TCustomEdit::KeyPress(char& Key) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyPress(Key);
  // A key of 0 means that the inherited handler has used it up.
  if (alive.expired() || Key == 0 || m_readOnly) return;
  if (Key == '\b') {
    if (m_selLength == 0) {
      // Backspace selects the character before the caret and deletes it: in "aé" with the caret at
      // 3, the start becomes 1 and the length 2.
      int from = PrevChar(Text(), m_selStart);
      m_selLength = m_selStart - from;
      m_selStart = from;
    }
    InsertText("");
  } else if (static_cast<unsigned char>(Key) >= 32) {
    // Characters arrive as Windows-1252 codes; the text is UTF-8.
    InsertText(Cp1252ToUtf8(std::string(1, Key)));
  }
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const std::weak_ptr<void> alive = AliveToken();
  if (CanFocus() && !Focused()) SetFocus();
  if (alive.expired()) return;  // OnEnter freed the edit
  if (Button == mbLeft) {
    // The caret goes to the character boundary nearest the click.
    TCanvas& c = detail::MeasureCanvas(Font());
    const std::string& t = Text();
    // Tries each boundary from 0 to the end, so empty text gives 0. With boundaries at x 3, 11 and
    // 19, a click at 12 is 9, 1 and 7 away and takes the second. A tie keeps the left one.
    int best = 0, bestDist = 1 << 30;
    for (int pos = 0;; pos = NextChar(t, pos)) {
      int x = 3 + c.TextWidth(t.substr(0, static_cast<std::size_t>(pos)));
      int d = std::abs(x - X);
      if (d < bestDist) best = pos, bestDist = d;
      if (pos >= static_cast<int>(t.size())) break;
    }
    SetSelStart(best);
  }
  // Called last, so OnMouseDown sees the new caret and may free the edit.
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::CMEnter(TMessage& m) {
  // Not while the left button is down: the click then places the caret in MouseDown.
  if (m_autoSelect && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMEnter(m);
}

void TCustomEdit::CMExit(TMessage& m) {
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMExit(m);
}

void TCustomEdit::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  if (m_border) DrawSunkenFrame(*c, r);
  c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
  c->FillRect(r);
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  const std::string& t = Text();
  int x = r.Left + 1;
  int y = r.Top + 1;
  c->Brush()->SetStyle(bsClear);
  // The whole text is drawn first; the selected part is then drawn over it in the highlight
  // colours, at the width of the text before it.
  c->TextOut(x, y, t);
  if (Focused() && m_selLength > 0) {
    int sx = x + c->TextWidth(t.substr(0, static_cast<std::size_t>(m_selStart)));
    std::string sel = SelText();
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
    TRect sr{sx, y, sx + c->TextWidth(sel), y + c->TextHeight("Wg")};
    c->FillRect(sr);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(sx, y, sel);
  } else if (Focused()) {
    // The caret is part of the painting, so whatever moves it must call Invalidate, as SetSelStart
    // does.
    int cx = x + c->TextWidth(t.substr(0, static_cast<std::size_t>(m_selStart)));
    c->Pen()->SetColor(clWindowText);
    c->MoveTo(cx, y);
    c->LineTo(cx, y + c->TextHeight("Wg"));
  }
  // Set back so that later drawing on this canvas does not inherit the clear brush.
  c->Brush()->SetStyle(bsSolid);
}

void TEdit::Publish(TPublisher<TEdit>& p) {
  publish::Color(p, clWindow);
  publish::Drag(p);
  publish::Enabled(p);
  publish::Font(p);
  p.Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  p.Bool("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false);
  publish::ShowHint(p);
  publish::Tab(p, true);
  publish::Text(p);
  publish::Visible(p);
  p.Event("OnChange", &TEdit::OnChange);
  publish::MouseEvents(p);
  publish::KeyEvents(p);
}

// --- TMemo

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), m_lines(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 185, 89);
  m_autoSelect = false;
  m_lines->SetLineBreak("\r\n");
  // Attached last, so setting the line break above cannot start a synchronisation.
  m_lines->OnChange = [this] { SyncFromLines(); };
}

void TMemo::Publish(TPublisher<TMemo>& p) {
  publish::Align(p);
  publish::Color(p, clWindow);
  publish::Enabled(p);
  publish::Font(p);
  p.Strings("Lines", [](const TMemo& m) { return m.Lines(); });
  p.Integer("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength, 0);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  p.Bool("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false);
  publish::ShowHint(p);
  publish::Tab(p, true);
  publish::Visible(p);
  p.Bool("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true);
  p.Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);
  p.Event("OnChange", &TMemo::OnChange);
  publish::MouseEvents(p);
  publish::KeyEvents(p);
}

void TMemo::SetWordWrap(bool v) {
  if (v == m_wordWrap) return;
  m_wordWrap = v;
  Invalidate();
}

void TMemo::SyncFromLines() {
  // The lines and the text update each other: a change in the lines sets the text, whose change
  // notice would set the lines again. m_syncing breaks that circle in both directions.
  if (m_syncing) return;
  m_syncing = true;
  // Two lines give "a\r\nb\r\n", which is cut to "a\r\nb". Only one break is removed, so an empty
  // last line survives.
  std::string t = m_lines->Text();
  // The list's text ends every line with a break; the memo's does not.
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.resize(t.size() - 2);
  else if (!t.empty() && t.back() == '\n') t.pop_back();
  const std::weak_ptr<void> alive = AliveToken();
  SetText(t);
  if (!alive.expired()) m_syncing = false;  // OnChange may free the memo
}

void TMemo::CMTextChanged(TMessage& m) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomEdit::CMTextChanged(m);
  // The flag is set when the change came from the lines, which then need no update. Otherwise it
  // came from typing or SetText, and the lines are rebuilt from the text.
  if (alive.expired() || m_syncing) return;
  m_syncing = true;
  m_lines->SetText(Text());
  m_syncing = false;
}

void TMemo::InsertText(const std::string& s) { TCustomEdit::InsertText(s); }

void TMemo::KeyPress(char& Key) {
  if (Key == '\r') {
    if (!m_wantReturns || ReadOnly()) return;
    // Inserted here because the inherited KeyPress drops codes below 32 other than backspace.
    InsertText("\r\n");
    return;
  }
  TCustomEdit::KeyPress(Key);
}

void TMemo::WMGetDlgCode(TMessage& m) {
  m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
  // Claims Enter as well, which dialog handling would otherwise take for the default button.
  if (m_wantReturns) m.Result |= DLGC_WANTALLKEYS;
}

void TMemo::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  DrawSunkenFrame(*c, r);
  c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
  c->FillRect(r);
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  TRect text{r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom - 1};
  c->Brush()->SetStyle(bsClear);
  // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter. Wrapping
  // happens only in the drawing; the text gets no extra breaks.
  c->DrawText(Text(), text,
              gdi::DT_NOPREFIX | gdi::DT_EXPANDTABS | (m_wordWrap ? gdi::DT_WORDBREAK : 0u));
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace qk
