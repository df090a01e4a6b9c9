#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

// What a TableView shows: how many cells, how big, and the cell for an index.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual unsigned int numberOfCellsInTableView(TableView* table) = 0;
    // A new (autoreleased) cell or one taken back with table->dequeueCell(),
    // filled for the index. Null leaves the place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) = 0;
    // One size for every cell...
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size(); }
    // ...unless the cells differ.
    virtual Size tableCellSizeForIndex(TableView* table, unsigned int /*idx*/) { return cellSizeForTable(table); }
};

}  // namespace engine
