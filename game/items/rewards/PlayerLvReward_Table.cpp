/*
 * Feeds the shared record list to a scrolling table view and passes the view's press events on to
 * the rows. Creation runs through init to setData, which builds the view and calls reloadData; the
 * view then asks this class for the row count, the row size and the rows themselves.
 */
#include "game/items/rewards/PlayerLvReward_Table.h"

#include "game/items/rewards/PlayerLvReward_Cell.h"
#include "game/items/rewards/myTableView.h"

using namespace engine;

PlayerLvReward_Table* PlayerLvReward_Table::create(std::shared_ptr<const PlayerLvRewardArray> array) {
    return createWithInit<PlayerLvReward_Table>(std::move(array));
}

bool PlayerLvReward_Table::init(std::shared_ptr<const PlayerLvRewardArray> array) {
    if (!Layer::init()) return false;
    initView();
    setData(std::move(array));
    // Without a view the table is useless, so init reports failure.
    return m_pTableView != nullptr;
}

void PlayerLvReward_Table::initView() {
    setAnchorPoint(Point(0, 0));
    setContentSize(Size(kWidth, kViewHeight));
}

// Once a view exists, further calls do nothing. A new list needs a new table, which is how the
// scene replaces one.
void PlayerLvReward_Table::setData(std::shared_ptr<const PlayerLvRewardArray> array) {
    if (m_pTableView) return;
    m_array = std::move(array);
    // A null list counts as empty.
    m_count = m_array ? static_cast<unsigned int>(m_array->size()) : 0;
    m_pTableView = myTableView::create(this, Size(kWidth, kViewHeight));
    if (!m_pTableView) return;
    // Direction, fill order and delegate are set before reloadData, so they are in place when the
    // rows are loaded.
    m_pTableView->setDirection(ScrollView::Direction::Vertical);
    m_pTableView->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    m_pTableView->setDelegate(this);
    m_pTableView->setPosition(Point(0, 0));
    m_pTableView->reloadData();
    addChild(m_pTableView);
}

unsigned int PlayerLvReward_Table::numberOfCellsInTableView(TableView* /*table*/) { return m_count; }

// Rows are 90 apart and a cell is 82 high, which leaves 8 between neighbours.
Size PlayerLvReward_Table::cellSizeForTable(TableView* /*table*/) { return Size(kWidth, kRowHeight); }

TableViewCell* PlayerLvReward_Table::tableCellAtIndex(TableView* /*table*/, unsigned int idx) {
    if (!m_array || idx >= m_array->size()) return nullptr;
    // Rows are always built anew, so they show the record as it is now.
    PlayerLvReward_Cell* cell = PlayerLvReward_Cell::create((*m_array)[idx].get());
    if (!cell) return nullptr;
    cell->setTag(static_cast<int>(idx));
    cell->setSourceArray(m_array);
    return cell;
}

// A tap on a row does nothing by itself; collecting goes through the button inside the row.
void PlayerLvReward_Table::tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}

void PlayerLvReward_Table::tableCellHighlight(TableView* /*table*/, TableViewCell* cell) {
    // The view hands over the base type, so the cast picks out the rows of this list and passes
    // over anything else.
    if (auto* row = dynamic_cast<PlayerLvReward_Cell*>(cell)) row->highlight();
}

void PlayerLvReward_Table::tableCellUnhighlight(TableView* /*table*/, TableViewCell* cell) {
    if (auto* row = dynamic_cast<PlayerLvReward_Cell*>(cell)) row->unHighlight();
}

void PlayerLvReward_Table::scrollViewDidScroll(ScrollView* /*view*/) {}

void PlayerLvReward_Table::scrollViewDidZoom(ScrollView* /*view*/) {}
