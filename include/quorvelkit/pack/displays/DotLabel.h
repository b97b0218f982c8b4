// TqkCustomDotLabel (unit Qseg): a row of TqkDotSegment cells showing a
// text, one character per cell; TqkDotLabel publishes it, TqkDotClock shows
// the time of day through a TqkTimer.
#pragma once

#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/displays/CellRow.h"
#include "quorvelkit/pack/displays/DotSegment.h"
#include "quorvelkit/pack/displays/RowClock.h"

namespace qk {

// A row of up to 255 cells, one character each, whose size always snaps to
// the row. The cells' mouse events are the label's own (see TqCellRow).
class TqkCustomDotLabel : public TqCellRow<TqkDotSegment> {
  QK_CLASS(TqkCustomDotLabel, TqCellRow<TqkDotSegment>)

  explicit TqkCustomDotLabel(TComponent* AOwner) : inherited(AOwner) {}
  static void Publish(TPublisher<TqkCustomDotLabel>& p);

  bool UseGap() const { return m_useGap; }
  void SetGap(bool value);
  qkDotStyle Style() const { return m_style; }
  void SetStyle(qkDotStyle value);

  // Declared here, not only in the row: an owner passes the removals among
  // its components only to classes that declare Notification themselves,
  // and this label has always been told of them.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
  }

  // The cell at index i, or null past NumberOfChars.
  TqkDotSegment* Cell(int i) const { return CellAt(i); }

 protected:
  // Shows the caption on the cells, one character each (Windows-1252).
  void DoCaption() override;
  int CellWidth() const override { return DotGeometry(Size()).width; }
  int CellHeight() const override { return DotGeometry(Size()).height; }
  void DressCell(TqkDotSegment& cell) override;

 private:
  bool m_useGap = true;
  qkDotStyle m_style = qkdsRound;
};

extern template class TqRowClock<TqkCustomDotLabel>;

// A dot-matrix text label: 11 cells by default; "Quorvelland" in the designer.
class TqkDotLabel : public TqkCustomDotLabel {
  QK_CLASS(TqkDotLabel, TqkCustomDotLabel)
  explicit TqkDotLabel(TComponent* AOwner);
  static void Publish(TPublisher<TqkDotLabel>& p);
};

// A dot-matrix clock: hours and minutes on 5 cells, or with seconds on 8.
class TqkDotClock : public TqRowClock<TqkCustomDotLabel> {
  QK_CLASS(TqkDotClock, TqRowClock<TqkCustomDotLabel>)
  explicit TqkDotClock(TComponent* AOwner) : inherited(AOwner, 5, 8) {}
  static void Publish(TPublisher<TqkDotClock>& p);

  // Declared here for the same reason as in the label.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
  }
};

}  // namespace qk
