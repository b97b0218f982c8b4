// TCustomEdit, TEdit and TMemo: text entry with a caret and a selection.
//
// Sections: character and word steps; rows and measuring; the selection
// and the clipboard; keys and mouse; painting; TEdit's table; TMemo (rows
// with word wrap, scroll bars, lines kept in step with the text).
#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/StdCtrls.h"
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
int NextChar(const std::string& s, int pos) {
  int n = static_cast<int>(s.size());
  if (pos >= n) return n;
  ++pos;
  while (pos < n && (static_cast<unsigned char>(s[static_cast<std::size_t>(pos)]) & 0xC0) == 0x80) ++pos;
  return pos;
}
int CountChars(std::string_view s) {
  int n = 0;
  for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}
// Letters, digits and every non-ASCII character make words.
bool IsWordChar(char ch) {
  auto u = static_cast<unsigned char>(ch);
  return u >= 0x80 || std::isalnum(u) || ch == '_';
}
bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
// Ctrl+Left: the start of this word or the one before it.
int PrevWord(const std::string& s, int pos) {
  while (pos > 0 && IsSpace(s[static_cast<std::size_t>(pos - 1)])) --pos;
  while (pos > 0 && !IsSpace(s[static_cast<std::size_t>(pos - 1)])) --pos;
  return pos;
}
// Ctrl+Right: the start of the next word.
int NextWord(const std::string& s, int pos) {
  int n = static_cast<int>(s.size());
  while (pos < n && !IsSpace(s[static_cast<std::size_t>(pos)])) ++pos;
  while (pos < n && IsSpace(s[static_cast<std::size_t>(pos)])) ++pos;
  return pos;
}
// The first `count` characters of s.
std::string FirstChars(const std::string& s, int count) {
  int pos = 0;
  for (int i = 0; i < count && pos < static_cast<int>(s.size()); ++i) pos = NextChar(s, pos);
  return s.substr(0, static_cast<std::size_t>(pos));
}
}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetTabStop(true);
}

void TCustomEdit::SetPasswordChar(char v) {
  if (v == m_passwordChar) return;
  m_passwordChar = v;
  Invalidate();
}

// --- rows and measuring

std::vector<TCustomEdit::TRow> TCustomEdit::Rows() const {
  return {{0, static_cast<int>(Text().size())}};
}

TRect TCustomEdit::TextArea() const {
  int inset = m_border ? 2 : 0;
  return {inset + 1, inset + 1, std::max(inset + 1, Width() - inset - 1),
          std::max(inset + 1, Height() - inset)};
}

int TCustomEdit::LineHeight() const { return std::max(1, detail::MeasureCanvas(Font()).TextHeight("Wg")); }

int TCustomEdit::RowOf(const std::vector<TRow>& rows, int offset) const {
  int r = 0;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (rows[static_cast<std::size_t>(i)].start <= offset) r = i;
    else break;
  }
  return r;
}

std::string TCustomEdit::Shown(const TRow& row) const {
  std::string_view t = std::string_view(Text()).substr(static_cast<std::size_t>(row.start),
                                                       static_cast<std::size_t>(row.end - row.start));
  if (!m_passwordChar) return std::string(t);
  std::string one = Cp1252ToUtf8(std::string(1, m_passwordChar));
  std::string s;
  for (int i = CountChars(t); i > 0; --i) s += one;
  return s;
}

int TCustomEdit::XOf(const TRow& row, int offset) const {
  offset = std::clamp(offset, row.start, row.end);
  TCanvas& c = detail::MeasureCanvas(Font());
  std::string prefix = Text().substr(static_cast<std::size_t>(row.start), static_cast<std::size_t>(offset - row.start));
  if (m_passwordChar) {
    std::string one = Cp1252ToUtf8(std::string(1, m_passwordChar));
    std::string s;
    for (int i = CountChars(prefix); i > 0; --i) s += one;
    return c.TextWidth(s);
  }
  return c.TabbedTextExtent(prefix, {}).cx;
}

int TCustomEdit::OffsetAt(const TRow& row, int x) const {
  const std::string& t = Text();
  int best = row.start, bestDist = 1 << 30;
  for (int pos = row.start;; pos = NextChar(t, pos)) {
    int d = std::abs(XOf(row, pos) - x);
    if (d < bestDist) best = pos, bestDist = d;
    else if (d > bestDist) break;  // widths only grow along the row
    if (pos >= row.end) break;
  }
  return best;
}

int TCustomEdit::OffsetAtPoint(TPoint p) const {
  std::vector<TRow> rows = Rows();
  TRect area = TextArea();
  int r = m_topRow + (p.Y - area.Top) / LineHeight();
  if (p.Y < area.Top) r = m_topRow - 1;
  r = std::clamp(r, 0, static_cast<int>(rows.size()) - 1);
  return OffsetAt(rows[static_cast<std::size_t>(r)], p.X - area.Left + m_scrollX);
}

void TCustomEdit::EnsureCaretVisible() {
  std::vector<TRow> rows = Rows();
  int x = XOf(rows[static_cast<std::size_t>(RowOf(rows, m_caret))], m_caret);
  int w = std::max(1, TextArea().Width());
  if (x - m_scrollX < 0) m_scrollX = x;
  else if (x - m_scrollX > w - 1) m_scrollX = x - w + 1;
  m_scrollX = std::max(0, m_scrollX);
}

// --- the selection and the clipboard

void TCustomEdit::MoveCaret(int pos, bool extend) {
  m_caret = std::clamp(pos, 0, static_cast<int>(Text().size()));
  if (!extend) m_anchor = m_caret;
  m_wantX = -1;
  EnsureCaretVisible();
  Invalidate();
}

void TCustomEdit::SetSelStart(int v) { MoveCaret(v, false); }

void TCustomEdit::SetSelLength(int v) {
  int start = SelStart();
  m_anchor = start;
  m_caret = std::clamp(start + std::max(0, v), start, static_cast<int>(Text().size()));
  Invalidate();
}

std::string TCustomEdit::SelText() const {
  return Text().substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

void TCustomEdit::SelectAll() {
  m_anchor = 0;
  m_caret = static_cast<int>(Text().size());
  Invalidate();
}

void TCustomEdit::CopyToClipboard() {
  // A password never leaves the field.
  if (m_passwordChar || SelLength() == 0) return;
  Platform().SetClipboardText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (m_passwordChar || m_readOnly || SelLength() == 0) return;
  CopyToClipboard();
  InsertText("");
}

void TCustomEdit::PasteFromClipboard() {
  if (m_readOnly) return;
  std::string text = Platform().ClipboardText();
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  InsertText(text);
}

void TCustomEdit::Change() {
  FireEvent(this, OnChange, this);
}

void TCustomEdit::CMTextChanged(TMessage& m) {
  TCustomControl::CMTextChanged(m);
  int n = static_cast<int>(Text().size());
  m_anchor = std::min(m_anchor, n);
  m_caret = std::min(m_caret, n);
  if (!ComponentState().Contains(csLoading)) Change();
}

void TCustomEdit::InsertText(const std::string& s) {
  std::string insert = s;
  if (!m_multiLine) {
    // One line: what a paste brings stops at its first line break.
    std::size_t br = insert.find_first_of("\r\n");
    if (br != std::string::npos) insert.resize(br);
  }
  int start = SelStart(), length = SelLength();
  if (m_maxLength > 0) {
    int kept = CountChars(Text()) - CountChars(SelText());
    insert = FirstChars(insert, std::max(0, m_maxLength - kept));
    if (insert.empty() && !s.empty() && length == 0) return;
  }
  std::string t = Text();
  t.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), insert);
  int caret = start + static_cast<int>(insert.size());
  std::weak_ptr<void> alive = AliveToken();
  SetText(t);
  if (alive.expired()) return;
  m_anchor = m_caret = caret;
  EnsureCaretVisible();
  Invalidate();
}

// --- keys and mouse

void TCustomEdit::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyDown(Key, Shift);
  if (alive.expired()) return;  // OnKeyDown freed the edit
  const std::string& t = Text();
  bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
  std::vector<TRow> rows = Rows();
  int r = RowOf(rows, m_caret);
  int page = std::max(1, TextArea().Height() / LineHeight());
  auto vertical = [&](int to) {
    to = std::clamp(to, 0, static_cast<int>(rows.size()) - 1);
    int x = m_wantX >= 0 ? m_wantX : XOf(rows[static_cast<std::size_t>(r)], m_caret);
    MoveCaret(OffsetAt(rows[static_cast<std::size_t>(to)], x), shift);
    m_wantX = x;
  };
  switch (Key) {
    case VK_LEFT:
      if (!shift && SelLength() > 0) MoveCaret(SelStart(), false);
      else MoveCaret(ctrl ? PrevWord(t, m_caret) : PrevChar(t, m_caret), shift);
      break;
    case VK_RIGHT:
      if (!shift && SelLength() > 0) MoveCaret(SelStart() + SelLength(), false);
      else MoveCaret(ctrl ? NextWord(t, m_caret) : NextChar(t, m_caret), shift);
      break;
    case VK_HOME: MoveCaret(ctrl ? 0 : rows[static_cast<std::size_t>(r)].start, shift); break;
    case VK_END: MoveCaret(ctrl ? static_cast<int>(t.size()) : rows[static_cast<std::size_t>(r)].end, shift); break;
    case VK_UP: if (rows.size() > 1) vertical(r - 1); break;
    case VK_DOWN: if (rows.size() > 1) vertical(r + 1); break;
    case VK_PRIOR: if (rows.size() > 1) vertical(r - page); break;
    case VK_NEXT: if (rows.size() > 1) vertical(r + page); break;
    case VK_DELETE:
      if (shift && !ctrl) {
        CutToClipboard();
      } else if (!m_readOnly) {
        if (SelLength() == 0) m_caret = NextChar(t, m_caret);
        InsertText("");
      }
      break;
    case VK_INSERT:
      if (ctrl) CopyToClipboard();
      else if (shift) PasteFromClipboard();
      break;
    case 'A': if (ctrl) SelectAll(); break;
    case 'C': if (ctrl) CopyToClipboard(); break;
    case 'X': if (ctrl) CutToClipboard(); break;
    case 'V': if (ctrl) PasteFromClipboard(); break;
    default: return;
  }
}

void TCustomEdit::KeyPress(char& Key) {
  const std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyPress(Key);
  if (alive.expired() || Key == 0 || m_readOnly) return;
  if (Key == '\b') {
    if (SelLength() == 0) m_anchor = PrevChar(Text(), m_caret);
    InsertText("");
  } else if (static_cast<unsigned char>(Key) >= 32 && Key != 127) {
    // Characters arrive as Windows-1252 codes; the text is UTF-8.
    InsertText(Cp1252ToUtf8(std::string(1, Key)));
  }
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const std::weak_ptr<void> alive = AliveToken();
  if (CanFocus() && !Focused()) SetFocus();
  if (alive.expired()) return;  // OnEnter freed the edit
  if (Button == mbLeft && !Shift.Contains(ssDouble)) {
    MoveCaret(OffsetAtPoint({X, Y}), Shift.Contains(ssShift));
    m_selecting = true;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
  if (m_selecting && Shift.Contains(ssLeft)) {
    int pos = OffsetAtPoint({X, Y});
    if (pos != m_caret) MoveCaret(pos, true);
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) m_selecting = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomEdit::DblClick() {
  // The word (or the run of spaces) under the caret.
  const std::string& t = Text();
  int n = static_cast<int>(t.size());
  int a = m_caret, b = m_caret;
  auto kind = [&](int i) { return IsWordChar(t[static_cast<std::size_t>(i)]) ? 1 : IsSpace(t[static_cast<std::size_t>(i)]) ? 0 : 2; };
  int k = m_caret < n ? kind(m_caret) : (m_caret > 0 ? kind(m_caret - 1) : 0);
  while (a > 0 && kind(a - 1) == k) --a;
  while (b < n && kind(b) == k) ++b;
  m_anchor = a;
  m_caret = b;
  m_selecting = false;
  EnsureCaretVisible();
  Invalidate();
  TCustomControl::DblClick();
}

void TCustomEdit::CMEnter(TMessage& m) {
  if (m_autoSelect && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMEnter(m);
}

void TCustomEdit::CMExit(TMessage& m) {
  m_selecting = false;
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMExit(m);
}

// --- painting

void TCustomEdit::PaintRows(TCanvas& c, const std::vector<TRow>& rows, int firstRow) const {
  TRect area = TextArea();
  TCanvasSaver saver(c);
  c.Handle()->IntersectClipRect(area.Left, area.Top, area.Right, area.Bottom);
  c.Font()->Assign(Font());
  if (!Enabled()) c.Font()->SetColor(clGrayText);
  TColor textColor = c.Font()->Color();
  int lh = LineHeight();
  int x0 = area.Left - m_scrollX;
  int selA = SelStart(), selB = SelStart() + SelLength();
  bool focused = Focused();
  int caretRow = RowOf(rows, m_caret);
  int y = area.Top;
  for (int i = std::max(0, firstRow); i < static_cast<int>(rows.size()) && y < area.Bottom; ++i, y += lh) {
    const TRow& row = rows[static_cast<std::size_t>(i)];
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(textColor);
    c.TabbedTextOut(x0, y, Shown(row), {}, x0);
    int a = std::max(selA, row.start), b = std::min(selB, row.end);
    if (focused && a < b) {
      int sx = x0 + XOf(row, a), ex = x0 + XOf(row, b);
      c.Brush()->SetStyle(bsSolid);
      c.Brush()->SetColor(clHighlight);
      c.FillRect({sx, y, ex, y + lh});
      TCanvasSaver inner(c);
      c.Handle()->IntersectClipRect(sx, y, ex, y + lh);
      c.Brush()->SetStyle(bsClear);
      c.Font()->SetColor(clHighlightText);
      c.TabbedTextOut(x0, y, Shown(row), {}, x0);
    }
    if (focused && selA == selB && i == caretRow) {
      int cx = x0 + XOf(row, m_caret);
      c.Pen()->SetColor(clWindowText);
      c.MoveTo(cx, y);
      c.LineTo(cx, y + lh);
    }
  }
  c.Brush()->SetStyle(bsSolid);
}

void TCustomEdit::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  if (m_border) DrawSunkenFrame(*c, r);
  c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
  c->FillRect(r);
  PaintRows(*c, Rows(), 0);
}

void TEdit::Publish(TPublisher<TEdit>& p) {
  publish::Color(p, clWindow);
  publish::Drag(p);
  publish::Enabled(p);
  publish::Font(p);
  p.Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0);
  publish::ParentColor(p, false);
  publish::ParentFont(p);
  p.Char("PasswordChar", [](const TEdit& e) { return static_cast<unsigned char>(e.PasswordChar()); },
         [](TEdit& e, unsigned char v) { e.SetPasswordChar(static_cast<char>(v)); }, 0);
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

const TTypeInfo* ScrollStyleType() {
  static const TTypeInfo* t = EnumType("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  return t;
}

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), m_lines(std::make_unique<TStringList>()) {
  SetControlStyle(ControlStyle() - TControlStyle{csFixedHeight});
  SetBounds(0, 0, 185, 89);
  m_autoSelect = false;
  m_multiLine = true;
  m_lines->SetLineBreak("\r\n");
  m_lines->OnChange = [this] { SyncFromLines(); };
  UpdateScrollBars();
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
  p.Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, ssNone, ScrollStyleType());
  publish::ShowHint(p);
  publish::Tab(p, true);
  publish::Visible(p);
  p.Bool("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true);
  p.Bool("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false);
  p.Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);
  p.Event("OnChange", &TMemo::OnChange);
  publish::MouseEvents(p);
  publish::KeyEvents(p);
}

void TMemo::SetWordWrap(bool v) {
  if (v == m_wordWrap) return;
  m_wordWrap = v;
  m_scrollX = 0;
  UpdateScrollBars();
  Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle v) {
  if (v == m_scrollBars) return;
  m_scrollBars = v;
  UpdateScrollBars();
  Invalidate();
}

TRect TMemo::TextArea() const {
  int bar = Platform().GetSystemMetrics(SM_CXVSCROLL);
  bool v = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
  bool h = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
  int right = Width() - 2 - (v ? bar : 0), bottom = Height() - 2 - (h ? bar : 0);
  return {4, 3, std::max(4, right - 2), std::max(3, bottom - 1)};
}

int TMemo::VisibleRows() const { return std::max(1, TextArea().Height() / LineHeight()); }

std::vector<TCustomEdit::TRow> TMemo::Rows() const {
  const std::string& t = Text();
  int n = static_cast<int>(t.size());
  int width = TextArea().Width();
  TCanvas& c = detail::MeasureCanvas(Font());
  std::vector<TRow> rows;
  int start = 0;
  while (true) {
    int end = start;
    while (end < n && t[static_cast<std::size_t>(end)] != '\r' && t[static_cast<std::size_t>(end)] != '\n') ++end;
    // Wrap the line [start, end) at the width, after the last space that fits.
    int rs = start;
    while (m_wordWrap && width > 0 && rs < end) {
      int fit = rs, lastBreak = -1, w = 0;
      while (fit < end) {
        int next = NextChar(t, fit);
        std::string_view ch = std::string_view(t).substr(static_cast<std::size_t>(fit), static_cast<std::size_t>(next - fit));
        w += c.TextWidth(ch);
        if (w > width && fit > rs) break;
        if (ch == " ") lastBreak = next;
        fit = next;
      }
      if (fit >= end) break;
      int cut = lastBreak > rs ? lastBreak : fit;
      rows.push_back({rs, cut});
      rs = cut;
    }
    rows.push_back({rs, end});
    if (end >= n) break;
    start = end + ((t[static_cast<std::size_t>(end)] == '\r' && end + 1 < n && t[static_cast<std::size_t>(end) + 1] == '\n') ? 2 : 1);
    if (start >= n) {
      rows.push_back({n, n});  // the empty line after a final break
      break;
    }
  }
  return rows;
}

void TMemo::UpdateScrollBars() {
  bool v = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
  bool h = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
  int bar = Platform().GetSystemMetrics(SM_CXVSCROLL);
  TRect inner{2, 2, std::max(2, Width() - 2), std::max(2, Height() - 2)};
  std::vector<TRow> rows = Rows();
  int count = static_cast<int>(rows.size());
  m_vbar.SetVisible(v);
  m_vbar.SetBounds({inner.Right - bar, inner.Top, inner.Right, inner.Bottom - (h ? bar : 0)});
  m_vbar.SetRange(0, std::max(0, count - 1), VisibleRows());
  m_topRow = std::clamp(m_topRow, 0, std::max(0, count - VisibleRows()));
  m_vbar.SetPosition(m_topRow);
  int widest = 0;
  if (h && !m_wordWrap)
    for (const TRow& r : rows) widest = std::max(widest, XOf(r, r.end) + 1);
  m_hbar.SetVisible(h);
  m_hbar.SetBounds({inner.Left, inner.Bottom - bar, inner.Right - (v ? bar : 0), inner.Bottom});
  m_hbar.SetRange(0, std::max(0, widest - 1), TextArea().Width());
  m_scrollX = std::clamp(m_scrollX, 0, m_hbar.MaxPosition());
  m_hbar.SetPosition(m_scrollX);
}

void TMemo::EnsureCaretVisible() {
  std::vector<TRow> rows = Rows();
  int r = RowOf(rows, CaretPos());
  int visible = VisibleRows();
  if (r < m_topRow) m_topRow = r;
  else if (r >= m_topRow + visible) m_topRow = r - visible + 1;
  if (!m_wordWrap) TCustomEdit::EnsureCaretVisible();
  else m_scrollX = 0;
  UpdateScrollBars();
}

void TMemo::Resize() {
  TCustomEdit::Resize();
  UpdateScrollBars();
}

void TMemo::Dispatch(TMessage& m) {
  if (m.Msg != WM_VSCROLL && m.Msg != WM_HSCROLL) {
    TCustomEdit::Dispatch(m);
    return;
  }
  bool vertical = m.Msg == WM_VSCROLL;
  int line = vertical ? 1 : std::max(1, detail::MeasureCanvas(Font()).TextWidth("x"));
  int page = vertical ? VisibleRows() : std::max(1, TextArea().Width());
  int v = ScrollRequest(vertical ? m_vbar : m_hbar, m.WParam, vertical ? m_topRow : m_scrollX, line, page);
  if (v < 0) return;
  (vertical ? m_topRow : m_scrollX) = v;
  (vertical ? m_vbar : m_hbar).SetPosition(v);
  Invalidate();
}

void TMemo::WMMouseWheel(TMessage& m) {
  int delta = static_cast<std::int16_t>(HiWord(m.WParam));
  m_topRow -= delta / 120 * 3;
  UpdateScrollBars();
  Invalidate();
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  UpdateScrollBars();
  if (Button == mbLeft && (m_vbar.MouseDown({X, Y}) || m_hbar.MouseDown({X, Y}))) {
    if (!alive.expired() && CanFocus() && !Focused()) SetFocus();
    return;
  }
  if (!alive.expired()) TCustomEdit::MouseDown(Button, Shift, X, Y);
}

void TMemo::MouseMove(TShiftState Shift, int X, int Y) {
  if (ForwardScrollMouse(*this, m_vbar, m_hbar, {X, Y}, false)) return;
  TCustomEdit::MouseMove(Shift, X, Y);
}

void TMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && ForwardScrollMouse(*this, m_vbar, m_hbar, {X, Y}, true)) return;
  TCustomEdit::MouseUp(Button, Shift, X, Y);
}

void TMemo::SyncFromLines() {
  if (m_syncing) return;
  m_syncing = true;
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
  if (alive.expired()) return;
  UpdateScrollBars();
  Invalidate();
  if (m_syncing) return;
  m_syncing = true;
  m_lines->SetText(Text());
  m_syncing = false;
}

void TMemo::InsertText(const std::string& s) {
  // Every line break the memo keeps is CR LF.
  std::string text;
  text.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      text += "\r\n";
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      text += s[i];
    }
  }
  TCustomEdit::InsertText(text);
}

void TMemo::KeyPress(char& Key) {
  if (Key == '\r') {
    if (!m_wantReturns || ReadOnly()) return;
    InsertText("\r\n");
    return;
  }
  if (Key == '\t') {
    if (m_wantTabs && !ReadOnly()) InsertText("\t");
    return;
  }
  TCustomEdit::KeyPress(Key);
}

void TMemo::WMGetDlgCode(TMessage& m) {
  m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
  if (m_wantReturns) m.Result |= DLGC_WANTALLKEYS;
  if (m_wantTabs) m.Result |= DLGC_WANTTAB;
}

void TMemo::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  DrawSunkenFrame(*c, r);
  c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
  c->FillRect(r);
  PaintRows(*c, Rows(), m_topRow);
  m_vbar.Paint(*c);
  m_hbar.Paint(*c);
  if (m_vbar.Visible() && m_hbar.Visible()) {
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({m_hbar.Bounds().Right, m_vbar.Bounds().Bottom, m_vbar.Bounds().Right, m_hbar.Bounds().Bottom});
  }
}

}  // namespace qk
