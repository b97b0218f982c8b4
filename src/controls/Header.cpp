// THeader and THeaderControl, and the edge dragging they share.
#include "quorvelkit/controls/Header.h"

#include <algorithm>

#include "ControlsInternal.h"
#include "quorvelkit/classes/Filer.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/Style3D.h"

namespace qk {

namespace {
// Draws a row of column headings and turns mouse input into width changes and events. The base
// class runs the drag: MouseDown picks an edge or a section, then MouseMove and MouseUp work out a
// width and hand it to UserResize, which each derived class stores in its own way. THeader keeps
// captions and widths in two parallel lists, while THeaderControl owns section objects with their
// own limits and adds clicks. Positions are summed from the widths on demand, so changing one
// width moves the sections after it.
constexpr int kDefaultWidth = 75;
constexpr int kMaxSectionWidth = 0x7FFF;
// Pixels on either side of an edge that still grab it: an edge at 75 answers from 73 to 77.
constexpr int kEdgeSlack = 2;
}  // namespace

// --- THeaderBase

THeaderBase::THeaderBase(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetColor(clBtnFace);
}

int THeaderBase::SectionLeft(int index) const {
  // Summed in 64 bits and capped at the largest int, so many wide sections cannot wrap to a
  // negative position. An index past the end yields the total width.
  std::int64_t x = 0;
  for (int i = 0; i < index && i < SectionCount(); ++i) x += SectionWidthAt(i);
  return static_cast<int>(std::min<std::int64_t>(x, 0x7FFFFFFF));
}

int THeaderBase::EdgeAt(int x) const {
  // Searched from the right so that the last of several coinciding edges wins. With widths 75 and
  // 0 both edges lie at 75, and section 1 is returned, which lets a collapsed section be dragged
  // open again.
  for (int i = SectionCount() - 1; i >= 0; --i) {
    if (std::abs(SectionRight(i) - x) <= kEdgeSlack) return i;
  }
  return -1;
}

void THeaderBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    int edge = m_allowResize ? EdgeAt(X) : -1;
    if (edge >= 0) {
      m_sizing = edge;
      // Distance from the edge to the pointer, kept so the edge does not jump when the drag
      // starts. Pressing at 77 on the edge of a first section 75 wide stores 2; moving to 97 then
      // gives 97 - 2 - 0 = 95.
      m_grab = X - SectionRight(edge);
    } else {
      for (int i = 0; i < SectionCount(); ++i) {
        if (X >= SectionLeft(i) && X < SectionRight(i)) {
          SectionPressed(i);
          break;
        }
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void THeaderBase::MouseMove(TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  // Sections can be removed during a drag, so the index is checked against the current count on
  // every move.
  if (m_sizing >= 0 && m_sizing < SectionCount()) {
    UserResize(m_sizing, X - m_grab - SectionLeft(m_sizing), false);
  } else {
    // Over an edge the pointer shows that it can be dragged.
    SetCursor(m_allowResize && EdgeAt(X) >= 0 ? crHSplit : crDefault);
  }
  if (!alive.expired()) TCustomControl::MouseMove(Shift, X, Y);
}

void THeaderBase::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  if (Button == mbLeft && m_sizing >= 0) {
    int index = m_sizing;
    // Cleared before UserResize fires the final event, so a handler that runs there finds the drag
    // already over.
    m_sizing = -1;
    if (index < SectionCount()) UserResize(index, X - m_grab - SectionLeft(index), true);
  }
  if (!alive.expired()) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void THeaderBase::PaintSection(TCanvas& c, int index, const std::string& text, TAlignment align,
                               bool pressed) const {
  TRect r{SectionLeft(index), 0, SectionRight(index), Height()};
  if (r.IsEmpty()) return;
  if (pressed) {
    TRect f = r;
    Frame3D(&c, f, clBtnShadow, clBtnShadow, 1);
    c.Brush()->SetColor(clBtnFace);
    c.FillRect(f);
  } else {
    // A copy, so r keeps the full section for the text rectangle below.
    TRect f = r;
    DrawRaisedFrame(c, f);
    c.Brush()->SetColor(clBtnFace);
    c.FillRect(f);
  }
  // Indexed by the alignment's value, so the order has to follow the enumeration: left, right,
  // center.
  static constexpr unsigned kAlign[] = {gdi::DT_LEFT, gdi::DT_RIGHT, gdi::DT_CENTER};
  TRect t{r.Left + 4, r.Top, r.Right - 4, r.Bottom};
  if (pressed) t = t.Offset(1, 1);
  c.Font()->Assign(Font());
  detail::DrawCaption(c, text, t, kAlign[align] | gdi::DT_VCENTER | gdi::DT_SINGLELINE, Enabled());
}

// --- THeader

THeader::THeader(TComponent* AOwner)
    : THeaderBase(AOwner), m_sections(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 250, 25);
  m_sections->OnChange = [this] {
    // Widths belong to positions, not captions. Inserting a caption in front of widths 50 and 60
    // leaves 50, 60, 75: the new caption takes over 50 and the default is added at the end.
    m_widths.resize(static_cast<std::size_t>(m_sections->Count()), kDefaultWidth);
    Invalidate();
  };
}

void THeader::Publish(TPublisher<THeader>& p) {
  publish::Align(p);
  p.Bool("AllowResize", &THeader::AllowResize, &THeader::SetAllowResize, true);
  publish::Enabled(p);
  publish::Font(p);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  p.Strings("Sections", [](const THeader& h) { return h.Sections(); });
  publish::ShowHint(p);
  publish::Visible(p);
  p.Event("OnSized", &THeader::OnSized, "TSectionEvent");
  p.Event("OnSizing", &THeader::OnSizing, "TSectionEvent");
}

int THeader::SectionWidth(int index) const {
  if (index < 0 || index >= SectionCount()) return 0;
  // The width list can be shorter than the captions, since the SectionWidths reader accepts any
  // length up to its limit; the missing entries count as the default.
  return static_cast<std::size_t>(index) < m_widths.size()
             ? m_widths[static_cast<std::size_t>(index)]
             : kDefaultWidth;
}

void THeader::SetSectionWidth(int index, int width) {
  if (index < 0 || index >= SectionCount()) return;
  // Pads a short list before it is indexed, and trims a long one.
  m_widths.resize(static_cast<std::size_t>(SectionCount()), kDefaultWidth);
  width = std::clamp(width, 0, kMaxSectionWidth);
  if (m_widths[static_cast<std::size_t>(index)] == width) return;
  m_widths[static_cast<std::size_t>(index)] = width;
  Invalidate();
}

void THeader::UserResize(int index, int width, bool done) {
  // Clamped here as well as in SetSectionWidth so the event reports the width really stored.
  // Dragging left of the section's start gives a negative width, which becomes 0.
  width = std::clamp(width, 0, kMaxSectionWidth);
  SetSectionWidth(index, width);
  FireEvent(this, done ? OnSized : OnSizing, this, index, width);
}

void THeader::DefineProperties(TFiler& Filer) {
  THeaderBase::DefineProperties(Filer);
  bool custom = false;
  // The widths are written out only if at least one differs from the default.
  for (int i = 0; i < SectionCount(); ++i) custom |= SectionWidth(i) != kDefaultWidth;
  Filer.DefineProperty(
      "SectionWidths",
      [this](const TFormValue& v) {
        if (v.Kind != TValueKind::vaList)
          throw EReadError("SectionWidths must be a list of widths");
        // Replaces the list without consulting the captions. The next change to the captions or to
        // a width fits its length to them.
        m_widths.clear();
        for (const TFormValue& item : v.Items) {
          if (item.Kind != TValueKind::vaInteger)
            throw EReadError("SectionWidths must be a list of widths");
          if (m_widths.size() >= 4096) throw EReadError("SectionWidths has too many entries");
          m_widths.push_back(
              static_cast<int>(std::clamp<std::int64_t>(item.Int, 0, kMaxSectionWidth)));
        }
      },
      [this] {
        TFormValue v;
        v.Kind = TValueKind::vaList;
        for (int i = 0; i < SectionCount(); ++i) {
          TFormValue w;
          w.Int = SectionWidth(i);
          v.Items.push_back(w);
        }
        return v;
      },
      custom);
}

void THeader::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(ClientRect());
  for (int i = 0; i < SectionCount(); ++i)
    PaintSection(*c, i, (*m_sections)[i], taLeftJustify, false);
}

// --- THeaderSection and THeaderControl

int THeaderSection::Left() const {
  return m_header ? m_header->SectionLeft(m_index) : 0;
}

THeaderControl::THeaderControl(TComponent* AOwner) : THeaderBase(AOwner) {
  SetBounds(0, 0, 200, 17);
  SetAlign(alTop);
}

void THeaderControl::Publish(TPublisher<THeaderControl>& p) {
  p.Enum("Align", &THeaderControl::Align, &THeaderControl::SetAlign, alTop, AlignType());
  p.Bool("AllowResize", &THeaderControl::AllowResize, &THeaderControl::SetAllowResize, true);
  publish::Enabled(p);
  publish::Font(p);
  publish::ParentFont(p);
  publish::PopupMenu(p);
  publish::ShowHint(p);
  publish::Visible(p);
  p.Event("OnSectionClick", &THeaderControl::OnSectionClick, "TSectionNotifyEvent");
  p.Event("OnSectionResize", &THeaderControl::OnSectionResize, "TSectionNotifyEvent");
  p.Event("OnSectionTrack", &THeaderControl::OnSectionTrack, "TSectionNotifyEvent");
}

// The header owns the section. The returned pointer stays valid as others are added, because the
// vector holds pointers rather than objects, and ends with DeleteSection, ClearSections or the
// header itself.
THeaderSection* THeaderControl::AddSection(const std::string& text, int width) {
  auto s = std::make_unique<THeaderSection>();
  s->Text = text;
  s->Width = std::clamp(width, 0, kMaxSectionWidth);
  m_sections.push_back(std::move(s));
  SectionsChanged();
  return m_sections.back().get();
}

void THeaderControl::DeleteSection(int index) {
  if (index < 0 || index >= SectionCount()) return;
  m_sections.erase(m_sections.begin() + index);
  SectionsChanged();
}

void THeaderControl::ClearSections() {
  m_sections.clear();
  SectionsChanged();
}

void THeaderControl::SectionsChanged() {
  for (int i = 0; i < SectionCount(); ++i) {
    THeaderSection& s = *m_sections[static_cast<std::size_t>(i)];
    s.m_header = this;
    s.m_index = i;
    // The order matters: each clamp uses the limits settled before it, so the lower bound never
    // exceeds the upper. A minimum of 50, maximum of 30 and width of 10 become 50, 50 and 50.
    s.MinWidth = std::clamp(s.MinWidth, 0, kMaxSectionWidth);
    s.MaxWidth = std::clamp(s.MaxWidth, s.MinWidth, kMaxSectionWidth);
    s.Width = std::clamp(s.Width, s.MinWidth, s.MaxWidth);
  }
  if (m_pressed >= SectionCount()) m_pressed = -1;
  Invalidate();
}

void THeaderControl::UserResize(int index, int width, bool done) {
  // Not range-checked here; the base mouse handlers compare the index with SectionCount before
  // calling.
  THeaderSection* s = Sections(index);
  s->Width = std::clamp(width, s->MinWidth, s->MaxWidth);
  Invalidate();
  FireEvent(this, done ? OnSectionResize : OnSectionTrack, this, s);
}

void THeaderControl::SectionPressed(int index) {
  // A section that refuses clicks is never marked as pressed, so it neither draws sunken nor fires
  // OnSectionClick.
  if (!Sections(index)->AllowClick) return;
  m_pressed = index;
  Invalidate();
}

void THeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  int pressed = m_pressed;
  if (Button == mbLeft && pressed >= 0) {
    // Reset before the event, with the index kept in a local, so a handler sees no section
    // pressed. The click counts only if the button is released over the section where it went
    // down. Grabbing an edge sets no pressed section, so a resize brings no click.
    m_pressed = -1;
    Invalidate();
    bool inside = pressed < SectionCount() && X >= SectionLeft(pressed) &&
                  X < SectionRight(pressed) && Y >= 0 && Y < Height();
    if (inside && !FireEvent(this, OnSectionClick, this, Sections(pressed))) return;
  }
  THeaderBase::MouseUp(Button, Shift, X, Y);
}

void THeaderControl::DefineProperties(TFiler& Filer) {
  THeaderBase::DefineProperties(Filer);
  Filer.DefineProperty(
      "Sections",
      [this](const TFormValue& v) {
        auto bad = [] {
          throw EReadError("Sections must be a list of captions, each followed by its width");
        };
        if (v.Kind != TValueKind::vaList || v.Items.size() % 2 != 0) bad();
        if (v.Items.size() > 2 * 4096) throw EReadError("Sections has too many entries");
        // The list kind, the even item count and the size limit are checked first, so a list
        // rejected on those grounds leaves the existing sections alone. Captions and widths
        // alternate, as in Name, 75, Size, 60, which makes two sections.
        ClearSections();
        for (std::size_t i = 0; i < v.Items.size(); i += 2) {
          if (v.Items[i].Kind != TValueKind::vaString ||
              v.Items[i + 1].Kind != TValueKind::vaInteger)
            bad();
          AddSection(v.Items[i].Text, static_cast<int>(std::clamp<std::int64_t>(
                                          v.Items[i + 1].Int, 0, kMaxSectionWidth)));
        }
      },
      [this] {
        TFormValue v;
        v.Kind = TValueKind::vaList;
        for (const auto& s : m_sections) {
          TFormValue t;
          t.Kind = TValueKind::vaString;
          t.Text = s->Text;
          TFormValue w;
          w.Int = s->Width;
          v.Items.push_back(t);
          v.Items.push_back(w);
        }
        return v;
      },
      !m_sections.empty());
}

void THeaderControl::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(ClientRect());
  for (int i = 0; i < SectionCount(); ++i) {
    const THeaderSection& s = *Sections(i);
    PaintSection(*c, i, s.Text, s.Alignment, i == m_pressed);
  }
  // The rest of the bar is one more raised face, as the classic control draws it.
  int right = SectionCount() > 0 ? SectionRight(SectionCount() - 1) : 0;
  // With sections reaching 150 on a bar 200 wide, the extra face spans 150 to 200. Without
  // sections it covers the whole bar, and nothing is drawn when they fill it.
  if (right < Width()) {
    TRect rest{right, 0, Width(), Height()};
    DrawRaisedFrame(*c, rest);
  }
}

}  // namespace qk
