#pragma once

#include <deque>
#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {

class TableViewDataSource;
class TableViewDelegate;

// A scroll view that shows a list of cells from a data source, one after the
// other along its direction (vertical by default): only the cells in sight
// are in the container; cells that leave it are kept for reuse and handed
// out again by dequeueCell().
//
// Vertical tables fill from the top down by default (cell 0 at the top, and
// the view starts at the top); horizontal ones from left to right.
//
// Touches (see ScrollView): the cell under a finger that goes down is
// highlighted; a drag unhighlights it; a lift without a drag unhighlights it
// and touches it.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // Cells kept for reuse at most; the oldest go first.
    static constexpr size_t kMaxFreeCells = 32;

    // Sets the data source and loads the cells.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);

    ~TableView() override;

    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;
    std::string getClassName() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    void setDirection(Direction direction) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source again for everything: count, sizes, the cells in
    // sight (every shown cell is recycled first); back to the start.
    void reloadData();
    // The shown cell at the index, or null.
    TableViewCell* cellAtIndex(unsigned int idx) const;
    // Asks the data source again for that cell, when it is in sight.
    void updateCellAtIndex(unsigned int idx);
    // A cell kept for reuse (autoreleased), or null.
    TableViewCell* dequeueCell();

    unsigned int numberOfCells() const { return static_cast<unsigned int>(m_cellsPositions.size()) - 1; }
    // Lower left corner of the cell's place in the container.
    Point offsetFromIndex(unsigned int idx) const;
    // The cell place under a container point, or -1.
    int indexFromOffset(const Point& offset) const;
    // Indexes of the cells in the container, in order.
    std::vector<unsigned int> shownIndexes() const;
    size_t freeCellCount() const { return m_freeCells.size(); }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

protected:
    TableView();

    void onScroll() override;

    // Distances of the cell starts from the start of the content, one more
    // than the cells (the last is the total length).
    void updateCellPositions();
    // Container size from the cells; the offset back to the start.
    void updateContentSize();
    void layoutCells();

private:
    // Position along the direction, from the start of the content.
    float distanceOf(const Point& containerPoint) const;
    unsigned int indexAtDistance(float distance) const;
    void showCell(unsigned int idx);
    void recycleCell(unsigned int idx);
    void unhighlightTouchedCell();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;

    std::vector<float> m_cellsPositions{0.0f};
    std::map<unsigned int, TableViewCell*> m_cellsUsed;  // children of the container
    std::deque<RefPtr<TableViewCell>> m_freeCells;
    RefPtr<TableViewCell> m_touchedCell;
    bool m_layingOut = false;
};

}  // namespace engine
