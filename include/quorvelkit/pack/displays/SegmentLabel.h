// TqCustomSegmentLabel (unit Qseg): a row of TqSegment digits showing a
// caption, points and colons folded onto the digit before them;
// TqSegmentLabel publishes it, TqSegmentClock shows the time of day.
#pragma once

#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/displays/CellRow.h"
#include "quorvelkit/pack/displays/RowClock.h"
#include "quorvelkit/pack/displays/Segment.h"

namespace qk {

// A row of up to 255 digits whose size always snaps to the row. The digits'
// mouse events are the label's own (see TqCellRow); a point or colon in the
// caption lights on the digit before it.
class TqCustomSegmentLabel : public TqCellRow<TqSegment> {
  QK_CLASS(TqCustomSegmentLabel, TqCellRow<TqSegment>)
  explicit TqCustomSegmentLabel(TComponent* AOwner) : inherited(AOwner) {}
  // Publishes Width and Height, both snapping to the row.
  static void Publish(TPublisher<TqCustomSegmentLabel>& p);

  // The digit at index i, or null past NumberOfChars.
  TqSegment* Digit(int i) const { return CellAt(i); }

  // Maps the caption onto the digits.
  void DoCaption() override;

 protected:
  int CellWidth() const override { return 19 * Size(); }
  int CellHeight() const override { return 29 * Size(); }
};

extern template class TqRowClock<TqCustomSegmentLabel>;

// A segment label with its caption and digit count published.
class TqSegmentLabel : public TqCustomSegmentLabel {
  QK_CLASS(TqSegmentLabel, TqCustomSegmentLabel)
  explicit TqSegmentLabel(TComponent* AOwner);
  static void Publish(TPublisher<TqSegmentLabel>& p);
};

// The time of day on four digits (hours and minutes) or six (with seconds).
class TqSegmentClock : public TqRowClock<TqCustomSegmentLabel> {
  QK_CLASS(TqSegmentClock, TqRowClock<TqCustomSegmentLabel>)
  explicit TqSegmentClock(TComponent* AOwner) : inherited(AOwner, 4, 6) {}
  static void Publish(TPublisher<TqSegmentClock>& p);
};

}  // namespace qk
