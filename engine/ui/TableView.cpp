/*
 * Lays out the cells of a scrolling table and keeps just the ones that meet the view in the
 * container. Sizes from the data source become running sums in m_cellsPositions, which the lookups
 * between an index, a distance and a container point rely on. A scroll reaches onScroll, then
 * layoutCells, which recycles the cells that left the window before it shows new ones, so the data
 * source can reuse them in the same pass. The touch handlers hold a reference to the table while
 * the delegate runs.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Touch.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {
namespace {

// A cell that only touches the far edge of the view is not in sight.
constexpr float kEdgeTolerance = 0.01f;

}  // namespace

// The data source is set after init, so init sizes the container for no cells and reloadData does
// the real loading.
TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    TableView* table = new TableView();
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    table->reloadData();
    return table;
}

TableView::TableView() { m_direction = Direction::Vertical; }

TableView::~TableView() = default;

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    updateContentSize();
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setDirection(Direction direction) {
    // An unchanged direction returns early, since a reload would throw the scroll position back to
    // the start.
    if (direction == m_direction) return;
    ScrollView::setDirection(direction);
    reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    reloadData();
}

// Works on a copy of the indexes because recycleCell erases from m_cellsUsed. The sums must come
// before the container size, which is read from their last entry.
void TableView::reloadData() {
    unhighlightTouchedCell();
    std::vector<unsigned int> shown = shownIndexes();
    for (unsigned int idx : shown) recycleCell(idx);
    updateCellPositions();
    updateContentSize();
}

TableViewCell* TableView::cellAtIndex(unsigned int idx) const {
    auto it = m_cellsUsed.find(idx);
    return it == m_cellsUsed.end() ? nullptr : it->second;
}

// The old cell is recycled first, so the free list already holds it when the data source is asked.
// The stored positions stay as they are: a changed cell size needs reloadData.
void TableView::updateCellAtIndex(unsigned int idx) {
    if (!m_dataSource || idx >= numberOfCells()) return;
    if (!cellAtIndex(idx)) return;
    if (m_touchedCell && m_touchedCell->getIdx() == idx) unhighlightTouchedCell();
    recycleCell(idx);
    showCell(idx);
}

TableViewCell* TableView::dequeueCell() {
    if (m_freeCells.empty()) return nullptr;
    RefPtr<TableViewCell> cell = m_freeCells.front();
    m_freeCells.pop_front();
    // The local reference ends with this method; the retain, balanced by autorelease, keeps the
    // cell alive until the caller has used it.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

Point TableView::offsetFromIndex(unsigned int idx) const {
    if (idx >= numberOfCells()) return Point();
    if (m_direction == Direction::Horizontal) return Point(m_cellsPositions[idx], 0.0f);
    if (m_fillOrder == VerticalFillOrder::BottomUp) return Point(0.0f, m_cellsPositions[idx]);
    const float height = m_container ? m_container->getContentSize().height : 0.0f;
    // Counted from the top, a cell's lower edge is where the next one starts. Heights 50, 30 and
    // 20 give sums 0, 50, 80, 100, so cell 0 sits at 100 - 50 = 50 and cell 2 at 0.
    return Point(0.0f, height - m_cellsPositions[idx + 1]);
}

int TableView::indexFromOffset(const Point& offset) const {
    if (numberOfCells() == 0 || !m_container) return -1;
    const Size& size = m_container->getContentSize();
    const bool horizontal = m_direction == Direction::Horizontal;
    const float across = horizontal ? offset.y : offset.x;
    const float width = horizontal ? size.height : size.width;
    if (across < 0.0f || across > width) return -1;
    const float distance = distanceOf(offset);
    // The end is exclusive: with a total of 100, distance 100 is past the last cell, though
    // indexAtDistance would clamp it to that cell.
    if (distance < 0.0f || distance >= m_cellsPositions.back()) return -1;
    return static_cast<int>(indexAtDistance(distance));
}

std::vector<unsigned int> TableView::shownIndexes() const {
    std::vector<unsigned int> indexes;
    for (const auto& entry : m_cellsUsed) indexes.push_back(entry.first);
    return indexes;
}

bool TableView::ccTouchBegan(Touch* touch) {
    if (!ScrollView::ccTouchBegan(touch)) return false;
    const int idx = indexFromOffset(m_container->convertTouchToNodeSpace(touch));
    // A place can be empty when the data source gave no cell; the touch is still claimed, so it
    // can scroll.
    TableViewCell* cell = idx < 0 ? nullptr : cellAtIndex(static_cast<unsigned int>(idx));
    if (cell) {
        RefPtr<TableView> self(this);
        m_touchedCell = cell;
        if (m_tableDelegate) m_tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::ccTouchMoved(Touch* touch) {
    RefPtr<TableView> self(this);
    ScrollView::ccTouchMoved(touch);
    // The base call has to come first, because it updates what isTouchMoved() reads.
    if (m_touchedCell && isTouchMoved()) unhighlightTouchedCell();
}

void TableView::ccTouchEnded(Touch* touch) {
    RefPtr<TableView> self(this);
    // After a drag this is already null, so the lift reports no tap. Clearing the member before
    // the callbacks keeps a reload made inside them from unhighlighting the cell twice.
    if (RefPtr<TableViewCell> cell = m_touchedCell) {
        m_touchedCell = nullptr;
        const bool inView = getViewRect().containsPoint(touch->getLocation());
        if (m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, cell);
        // isRunning() is asked after the unhighlight callback, which may have taken the table off
        // the scene.
        if (inView && m_tableDelegate && isRunning()) m_tableDelegate->tableCellTouched(this, cell);
    }
    ScrollView::ccTouchEnded(touch);
}

void TableView::ccTouchCancelled(Touch* touch) {
    RefPtr<TableView> self(this);
    unhighlightTouchedCell();
    ScrollView::ccTouchCancelled(touch);
}

void TableView::onScroll() {
    // Done before the base tells the delegate, which then finds the cells of the new offset in
    // place.
    layoutCells();
    ScrollView::onScroll();
}

void TableView::updateCellPositions() {
    const unsigned int count = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    // The leading 0 is there even without a data source, so numberOfCells() gives 0 instead of
    // wrapping. Sizes 40 and 60 give 0, 40, 100.
    m_cellsPositions.assign(1, 0.0f);
    m_cellsPositions.reserve(count + 1);
    float position = 0.0f;
    for (unsigned int i = 0; i < count; ++i) {
        const Size size = m_dataSource->tableCellSizeForIndex(this, i);
        position += m_direction == Direction::Horizontal ? size.width : size.height;
        m_cellsPositions.push_back(position);
    }
}

void TableView::updateContentSize() {
    if (!m_container) return;
    const float total = m_cellsPositions.back();
    if (m_direction == Direction::Horizontal) {
        m_container->setContentSize(Size(total, m_viewSize.height));
    } else {
        m_container->setContentSize(Size(m_viewSize.width, total));
    }
    // The bounds depend on the container size, so it is set first. At scale 1, a top-down table
    // 500 high in a view of 200 starts at y = 200 - 500 = -300.
    Point start = maxContainerOffset();
    if (m_direction != Direction::Horizontal && m_fillOrder == VerticalFillOrder::TopDown) {
        start = Point(0.0f, minContainerOffset().y);
    }
    setContentOffset(start);
}

void TableView::layoutCells() {
    // A callback that scrolls the table during the pass comes back here through onScroll and
    // returns at once.
    if (m_layingOut || !m_container) return;
    m_layingOut = true;
    RefPtr<TableView> self(this);

    const unsigned int count = numberOfCells();
    const Point offset = getContentOffset();
    const float scale = getZoomScale() > 0.0f ? getZoomScale() : 1.0f;
    // A container point p shows at offset + p * scale; this solves for p at the view's corners.
    // With view height 200, offset -300 and scale 1, y runs from 300 to 500.
    const Point low = Point(-offset.x, -offset.y) / scale;
    const Point high = Point(m_viewSize.width - offset.x, m_viewSize.height - offset.y) / scale;

    float from = 0.0f;
    float to = 0.0f;
    if (m_direction == Direction::Horizontal) {
        from = low.x;
        to = high.x;
    } else if (m_fillOrder == VerticalFillOrder::BottomUp) {
        from = low.y;
        to = high.y;
    } else {
        const float height = m_container->getContentSize().height;
        // Distances run down from the top, so the ends swap: at height 500, 300 to 500 becomes 0
        // to 200.
        from = height - high.y;
        to = height - low.y;
    }

    // Needed because indexAtDistance clamps, and would name a cell even when the content lies
    // wholly outside the window.
    const bool any = count > 0 && to - kEdgeTolerance > 0.0f && from < m_cellsPositions.back();
    const unsigned int first = any ? indexAtDistance(std::max(0.0f, from)) : 0;
    // With cells 50 high and to = 200, 199.99 gives cell 3, where 200 would give cell 4.
    const unsigned int last = any ? indexAtDistance(to - kEdgeTolerance) : 0;

    for (unsigned int idx : shownIndexes()) {
        if (!any || idx < first || idx > last || idx >= count) recycleCell(idx);
    }
    if (any && m_dataSource) {
        for (unsigned int idx = first; idx <= last; ++idx) {
            if (!cellAtIndex(idx)) showCell(idx);
        }
    }
    m_layingOut = false;
}

float TableView::distanceOf(const Point& containerPoint) const {
    if (m_direction == Direction::Horizontal) return containerPoint.x;
    if (m_fillOrder == VerticalFillOrder::BottomUp) return containerPoint.y;
    const float height = m_container ? m_container->getContentSize().height : 0.0f;
    return height - containerPoint.y;
}

unsigned int TableView::indexAtDistance(float distance) const {
    const unsigned int count = numberOfCells();
    // Without cells the upper limit of the clamp below would be -1, under its lower limit.
    if (count == 0) return 0;
    // Finds the first start beyond the distance and steps back one. For sums 0, 50, 80, 100,
    // distance 55 stops at 80 (entry 2) and gives cell 1; distance 50 also gives cell 1.
    auto it = std::upper_bound(m_cellsPositions.begin(), m_cellsPositions.end(), distance);
    const long idx = static_cast<long>(it - m_cellsPositions.begin()) - 1;
    return static_cast<unsigned int>(std::clamp(idx, 0L, static_cast<long>(count) - 1));
}

void TableView::showCell(unsigned int idx) {
    RefPtr<TableViewCell> cell(m_dataSource->tableCellAtIndex(this, idx));
    if (!cell) return;
    // A kept cell handed back without dequeueCell, or a shown one moved here.
    m_freeCells.erase(std::remove_if(m_freeCells.begin(), m_freeCells.end(),
                                     [&](const RefPtr<TableViewCell>& kept) { return kept.get() == cell.get(); }),
                      m_freeCells.end());
    // A cell is listed under one index at most, so the search can stop at the first match.
    for (auto it = m_cellsUsed.begin(); it != m_cellsUsed.end(); ++it) {
        if (it->second == cell.get()) {
            m_cellsUsed.erase(it);
            break;
        }
    }
    if (cell->getParent() && cell->getParent() != m_container) {
        log("TableView: cell %u already has another parent", idx);
        return;
    }
    cell->setIdx(idx);
    // Makes the position mean the lower left corner, which is what offsetFromIndex returns.
    cell->ignoreAnchorPointForPosition(false);
    cell->setAnchorPoint(Point(0.0f, 0.0f));
    cell->setPosition(offsetFromIndex(idx));
    if (!cell->getParent()) m_container->addChild(cell.get());
    m_cellsUsed[idx] = cell.get();
}

void TableView::recycleCell(unsigned int idx) {
    // The map holds plain pointers, so a reference is taken before the cell leaves its parent. The
    // delegate is told while the cell still has its index and parent; reset() comes after.
    auto it = m_cellsUsed.find(idx);
    if (it == m_cellsUsed.end()) return;
    RefPtr<TableViewCell> cell(it->second);
    m_cellsUsed.erase(it);
    if (m_tableDelegate) m_tableDelegate->tableCellWillRecycle(this, cell);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    m_freeCells.push_back(cell);
    while (m_freeCells.size() > kMaxFreeCells) m_freeCells.pop_front();
}

void TableView::unhighlightTouchedCell() {
    if (!m_touchedCell) return;
    RefPtr<TableViewCell> cell = m_touchedCell;
    m_touchedCell = nullptr;
    if (m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, cell);
}

}  // namespace engine
