#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

// Told about taps and presses on the cells of a TableView (and, as a scroll
// view delegate, about scrolling).
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap: the finger went down and up on the cell without dragging.
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The finger went down on the cell; unhighlight follows when it lifts,
    // starts a drag or is cancelled.
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The cell goes out of sight and is kept for reuse.
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

}  // namespace engine
