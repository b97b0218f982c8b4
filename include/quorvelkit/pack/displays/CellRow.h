// TqCellRow<Cell>: what the segment and dot-matrix labels share, a row of
// cells side by side that the label owns, sizes and dresses, whose mouse
// events it relays as its own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "quorvelkit/controls/WinControl.h"

namespace qk {

class TqSegment;
class TqkDotSegment;

// Not a class of the component model: it declares no QK_CLASS, so a label
// built on it keeps TCustomControl as its parent class in the registry and
// in form files.
//
// Owns up to 255 cells and always snaps its size to them. The cells' mouse
// events reach the label's own handlers with the label as Sender and the
// cell's coordinates. A relayed handler may rebuild the row: the cells it
// replaces stay alive, out of sight, until the event has been delivered, and
// are freed from the message loop.
template <class Cell>
class TqCellRow : public TCustomControl {
 public:
  using inherited = TCustomControl;

  explicit TqCellRow(TComponent* AOwner);
  ~TqCellRow() override;

  const std::string& Caption() const { return m_caption; }
  // Stores without comparing (an empty text as one space) and maps it.
  void SetCaption(const std::string& value);
  TColor Color() const { return TControl::Color(); }
  void SetColor(TColor value);
  bool ParentColor() const { return TControl::ParentColor(); }
  void SetParentColor(bool value);
  bool Visible() const { return TControl::Visible(); }
  void SetVisible(bool value);
  TColor LitColor() const { return m_litColor; }
  void SetLitColor(TColor value);
  TColor UnLitColor() const { return m_unLitColor; }
  void SetUnLitColor(TColor value);
  int NumberOfChars() const { return m_count; }
  // Values outside 0 to 255 are taken as the nearest of the two.
  void SetElements(int value);
  int Size() const { return m_size; }
  void SetSize(int value);
  // Any request other than the current value snaps to the row's size.
  void SetWidth(int value);
  void SetHeight(int value);

  // The label's own events, fed by the cells.
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnDblClick, OnClick;

  // Maps the caption onto the cells.
  virtual void DoCaption() = 0;
  // Rebuilds the cells with the current count.
  virtual void DoUpdate();

  void BeforeDestruction() override;
  // The cells are built by the label, never written to a form.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override { (void)Proc, (void)Root; }
  // Forgets a cell that goes elsewhere than through the row.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Frees the cells, makes n new ones and maps the caption onto them.
  void SetCount(int n);

  // One cell's extent at the current size.
  virtual int CellWidth() const = 0;
  virtual int CellHeight() const = 0;
  // Gives a new cell the family's own looks, beyond the colours and size.
  virtual void DressCell(Cell& cell) { (void)cell; }

  // The cell at index i, or null past NumberOfChars.
  Cell* CellAt(int i) const {
    return i >= 0 && i < m_count ? m_cells[static_cast<std::size_t>(i)] : nullptr;
  }
  // Calls f on every cell of the row, for the setters that copy a value.
  template <class F>
  void ForEachCell(F&& f) const {
    for (int i = 0; i < m_count; ++i) f(*m_cells[static_cast<std::size_t>(i)]);
  }

  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void WMSize(TMessage& Message) override;

 private:
  template <class F>
  void Relay(F&& call);
  void EndRelay();
  void WireCell(Cell& cell);
  void FreeCells();
  void FreeRetired();

  std::array<Cell*, 256> m_cells{};
  std::vector<Cell*> m_retired;  // replaced while an event was relayed
  bool m_freeQueued = false;     // a deferred call will free m_retired
  int m_relayDepth = 0;          // relayed mouse events in progress
  int m_count = 0;
  int m_size = 1;
  TColor m_litColor = 0x00FF00;
  TColor m_unLitColor = 0x002000;
  std::string m_caption;
};

extern template class TqCellRow<TqSegment>;
extern template class TqCellRow<TqkDotSegment>;

}  // namespace qk
