// TqCellRow: building the row of cells, relaying their mouse events, freeing
// the cells a relayed handler replaced, and the setters every cell follows.
#include "quorvelkit/pack/displays/CellRow.h"

#include <algorithm>
#include <memory>

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/pack/displays/DotSegment.h"
#include "quorvelkit/pack/displays/Segment.h"

namespace qk {

// No cells exist yet, and none are built here: SetCount calls the DressCell and DoCaption of the
// derived label, which can't be reached until that part of the object is under construction.
template <class Cell>
TqCellRow<Cell>::TqCellRow(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Exclude(csOpaque);
  SetControlStyle(style);
  TControl::SetColor(clBlack);
}

// Both calls find nothing left to do when BeforeDestruction has already run, since it leaves the
// slots null and the retired list empty.
template <class Cell>
TqCellRow<Cell>::~TqCellRow() {
  FreeCells();
  FreeRetired();
}

template <class Cell>
void TqCellRow<Cell>::BeforeDestruction() {
  // The cells go before the owned components are freed, so that nothing
  // here still points at a freed cell.
  FreeCells();
  FreeRetired();
  inherited::BeforeDestruction();
}

template <class Cell>
void TqCellRow<Cell>::Notification(TComponent* AComponent, TOperation Operation) {
  // A cell can be freed by someone other than this row. Its pointer is dropped from both places
  // that may hold it, or a later FreeCells or FreeRetired would free it a second time.
  if (Operation == opRemove) {
    for (Cell*& cell : m_cells) {
      if (cell == AComponent) cell = nullptr;
    }
    std::erase(m_retired, AComponent);
  }
  inherited::Notification(AComponent, Operation);
}

template <class Cell>
void TqCellRow<Cell>::FreeCells() {
  for (Cell*& slot : m_cells) {
    Cell* cell = slot;
    // The slot is emptied before the cell is freed, so code that reaches the row during the free
    // finds null and not a half-destroyed cell.
    slot = nullptr;
    qk::Free(cell);
  }
}

template <class Cell>
void TqCellRow<Cell>::FreeRetired() {
  std::vector<Cell*> retired;
  // Notification erases from m_retired, so the loop walks a local vector that such an erase can't
  // disturb.
  retired.swap(m_retired);
  for (Cell* cell : retired) qk::Free(cell);
}

template <class Cell>
template <class F>
void TqCellRow<Cell>::Relay(F&& call) {
  // The handler may free this label; touch nothing of it afterwards then.
  std::weak_ptr<void> alive = AliveToken();
  // While the depth is above zero a cell is still on the call stack, and SetCount then retires
  // cells where it would otherwise free them. It is a counter because a handler can cause another
  // relayed event.
  ++m_relayDepth;
  try {
    call();
  } catch (...) {
    if (!alive.expired()) EndRelay();
    throw;
  }
  if (!alive.expired()) EndRelay();
}

template <class Cell>
void TqCellRow<Cell>::EndRelay() {
  --m_relayDepth;
  // Only the outermost relay queues the clean-up, and only one call is queued at a time. Without
  // an Application the retired cells wait until the row itself is destroyed.
  if (m_relayDepth > 0 || m_retired.empty() || m_freeQueued || !Application) return;
  // A nested loop inside a relayed handler may run the call early; the
  // relay queues it again when it is over.
  m_freeQueued = true;
  // The free is deferred because the cell that raised the event is still running when the relay
  // returns to it.
  Application->QueueDeferredCall(this, [this] {
    m_freeQueued = false;
    if (m_relayDepth == 0) FreeRetired();
  });
}

// Handlers get the label as sender, not the cell, while x and y pass through exactly as the cell
// reported them. The label's event fields are read when the event fires, so a handler assigned
// after the row was built still works.
template <class Cell>
void TqCellRow<Cell>::WireCell(Cell& cell) {
  cell.OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    Relay([&] { FireEvent(this, OnMouseDown, this, b, s, x, y); });
  };
  cell.OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    Relay([&] { FireEvent(this, OnMouseUp, this, b, s, x, y); });
  };
  cell.OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
    Relay([&] { FireEvent(this, OnMouseMove, this, s, x, y); });
  };
  cell.OnClick = [this](TObject*) { Relay([&] { FireEvent(this, OnClick, this); }); };
  cell.OnDblClick = [this](TObject*) { Relay([&] { FireEvent(this, OnDblClick, this); }); };
}

// Rebuilds the whole row even when the count is unchanged, which DoUpdate relies on to apply a new
// size.
template <class Cell>
void TqCellRow<Cell>::SetCount(int n) {
  m_count = std::clamp(n, 0, 255);
  // Every slot is visited, not just the first m_count, because m_count already holds the new
  // number and the old row may have been longer.
  for (Cell*& slot : m_cells) {
    if (!slot) continue;
    if (m_relayDepth > 0) {
      // Still delivering one of its events: out of sight and off the row
      // now, freed once the event is over.
      slot->SetVisible(false);
      slot->SetParent(nullptr);
      m_retired.push_back(slot);
    } else {
      qk::Free(slot);
    }
    slot = nullptr;
  }
  // The 1 is not a real width. SetWidth and SetHeight only compare their argument with the current
  // value and then compute the true extent from the cells.
  SetWidth(1);
  SetHeight(1);
  for (int i = 0; i < m_count; ++i) {
    auto* cell = new Cell(this);
    cell->SetParent(this);
    cell->SetSegSize(m_size);
    cell->SetLeft(i * CellWidth());
    cell->SetTop(0);
    cell->SetLitColor(m_litColor);
    cell->SetUnLitColor(m_unLitColor);
    cell->TControl::SetColor(Color());
    cell->SetVisible(true);
    // Gives the derived label its turn to apply settings that this template doesn't know, such as
    // the dot style and gap.
    DressCell(*cell);
    WireCell(*cell);
    cell->SetParentShowHint(true);
    m_cells[static_cast<std::size_t>(i)] = cell;
  }
  // The new cells hold no text yet, so the stored caption is written to them again.
  if (m_count > 0) DoCaption();
}

template <class Cell>
void TqCellRow<Cell>::DoUpdate() {
  SetCount(m_count);
}

template <class Cell>
void TqCellRow<Cell>::SetCaption(const std::string& value) {
  // An empty caption is kept as a single space.
  m_caption = value.empty() ? std::string(" ") : value;
  DoCaption();
}

template <class Cell>
void TqCellRow<Cell>::SetColor(TColor value) {
  if (value == Color()) return;
  TControl::SetColor(value);
  ForEachCell([value](Cell& c) { c.TControl::SetColor(value); });
}

template <class Cell>
void TqCellRow<Cell>::SetParentColor(bool value) {
  if (value == ParentColor()) return;
  TControl::SetParentColor(value);
  ForEachCell([value](Cell& c) { c.SetParentColor(value); });
}

template <class Cell>
void TqCellRow<Cell>::SetVisible(bool value) {
  if (value == Visible()) return;
  TControl::SetVisible(value);
  ForEachCell([value](Cell& c) { c.SetVisible(value); });
}

template <class Cell>
void TqCellRow<Cell>::SetLitColor(TColor value) {
  if (value == m_litColor) return;
  m_litColor = value;
  ForEachCell([value](Cell& c) { c.SetLitColor(value); });
}

template <class Cell>
void TqCellRow<Cell>::SetUnLitColor(TColor value) {
  if (value == m_unLitColor) return;
  m_unLitColor = value;
  ForEachCell([value](Cell& c) { c.SetUnLitColor(value); });
}

template <class Cell>
void TqCellRow<Cell>::SetElements(int value) {
  // Clamping comes before the comparison, so asking for 300 on a row of 255 doesn't rebuild it.
  value = std::clamp(value, 0, 255);
  if (value == m_count) return;
  SetCount(value);
}

template <class Cell>
void TqCellRow<Cell>::SetSize(int value) {
  value = std::clamp(value, 1, 255);
  if (value == m_size) return;
  m_size = value;
  DoUpdate();
}

template <class Cell>
void TqCellRow<Cell>::SetWidth(int value) {
  if (value == Width()) return;
  // The requested width is not used: 11 cells of 20 pixels give 220 whatever the caller passed.
  SetBounds(Left(), Top(), CellWidth() * m_count, Height());
}

template <class Cell>
void TqCellRow<Cell>::SetHeight(int value) {
  if (value == Height()) return;
  SetBounds(Left(), Top(), Width(), CellHeight());
}

template <class Cell>
void TqCellRow<Cell>::WMSize(TMessage& Message) {
  // Once the base class has handled the new size, the row snaps back to the extent of its cells.
  inherited::WMSize(Message);
  SetHeight(1);
  SetWidth(1);
}

// The member definitions exist only in this source file, so each cell type needs an instantiation
// here or its label won't link.
template class TqCellRow<TqSegment>;
template class TqCellRow<TqkDotSegment>;

}  // namespace qk
