// Headers: THeader (sections as a list of strings, each with a width) and
// THeaderControl (sections as objects with Left and Right). Both draw the
// sections as raised buttons and let the user drag a section's right edge
// to resize it (AllowResize); THeaderControl also reports clicks.
#pragma once

#include "quorvelkit/controls/StdCtrls.h"

namespace qk {

using TSectionEvent = std::function<void(TObject* Sender, int ASection, int AWidth)>;

// Resizing by the right edges shared by both headers.
class THeaderBase : public TCustomControl {
  QK_CLASS(THeaderBase, TCustomControl)
  explicit THeaderBase(TComponent* AOwner);

  bool AllowResize() const { return m_allowResize; }
  void SetAllowResize(bool v) { m_allowResize = v; }
  virtual int SectionCount() const = 0;
  virtual int SectionWidthAt(int index) const = 0;
  // The section's left edge and right edge in client pixels.
  int SectionLeft(int index) const;
  int SectionRight(int index) const { return SectionLeft(index) + SectionWidthAt(index); }
  // The section whose right edge is within two pixels of x, or -1.
  int EdgeAt(int x) const;

 protected:
  // Sets a width while the user drags (clamped by the subclass); `done`
  // is true at the release.
  virtual void UserResize(int index, int width, bool done) = 0;
  virtual void SectionPressed(int index) { (void)index; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Paints one section as a button with its caption.
  void PaintSection(TCanvas& c, int index, const std::string& text, TAlignment align, bool pressed) const;
  int m_pressed = -1;

 private:
  bool m_allowResize = true;
  int m_sizing = -1;
  int m_grab = 0;
};

// A header whose sections are the lines of Sections; SectionWidth gives
// each one's width (a new line starts 75 pixels wide). The widths are
// stored in form files as SectionWidths, after Sections.
class THeader : public THeaderBase {
  QK_CLASS(THeader, THeaderBase)
  explicit THeader(TComponent* AOwner);
  static void Publish(TPublisher<THeader>& p);

  TStringList* Sections() const { return m_sections.get(); }
  int SectionWidth(int index) const;
  void SetSectionWidth(int index, int width);
  int SectionCount() const override { return m_sections->Count(); }
  int SectionWidthAt(int index) const override { return SectionWidth(index); }

  TSectionEvent OnSizing, OnSized;

  void Paint() override;
  void DefineProperties(TFiler& Filer) override;

 protected:
  void UserResize(int index, int width, bool done) override;

 private:
  std::unique_ptr<TStringList> m_sections;
  std::vector<int> m_widths;
};

class THeaderControl;

// One section of a header control.
class THeaderSection {
 public:
  std::string Text;
  int Width = 50;
  int MinWidth = 0;
  int MaxWidth = 10000;
  TAlignment Alignment = taLeftJustify;
  bool AllowClick = true;
  int Left() const;
  int Right() const { return Left() + Width; }
  int Index() const { return m_index; }

 private:
  friend class THeaderControl;
  const THeaderControl* m_header = nullptr;
  int m_index = 0;
};

using TSectionNotifyEvent = std::function<void(TObject* Sender, THeaderSection* Section)>;

// A header with section objects. A click on a section that allows clicks
// presses it and fires OnSectionClick at the release; dragging an edge
// fires OnSectionTrack while it moves and OnSectionResize at the end.
// Form files store the sections as Sections = ( 'text' width ... ).
class THeaderControl : public THeaderBase {
  QK_CLASS(THeaderControl, THeaderBase)
  explicit THeaderControl(TComponent* AOwner);
  static void Publish(TPublisher<THeaderControl>& p);

  THeaderSection* AddSection(const std::string& text, int width);
  void DeleteSection(int index);
  void ClearSections();
  THeaderSection* Sections(int index) { return m_sections.at(static_cast<std::size_t>(index)).get(); }
  const THeaderSection* Sections(int index) const { return m_sections.at(static_cast<std::size_t>(index)).get(); }
  int SectionCount() const override { return static_cast<int>(m_sections.size()); }
  int SectionWidthAt(int index) const override { return Sections(index)->Width; }
  // Call after changing a section's fields directly.
  void SectionsChanged();

  TSectionNotifyEvent OnSectionClick, OnSectionResize, OnSectionTrack;

  void Paint() override;
  void DefineProperties(TFiler& Filer) override;

 protected:
  void UserResize(int index, int width, bool done) override;
  void SectionPressed(int index) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  std::vector<std::unique_ptr<THeaderSection>> m_sections;
};

}  // namespace qk
