/*
 * Feeds a vertical table view with one row per achievement record, acting as its data source and
 * delegate. init stores the list and its count and then loads the view, which calls back for the
 * count, the cell size and each cell. The touch, highlight and scroll callbacks are empty.
 */
#include "game/castle/achievements/AchievementTable.h"

#include "engine/base/Create.h"
#include "engine/ui/TableView.h"
#include "game/castle/achievements/AchievementCell.h"

using namespace engine;

AchievementTable* AchievementTable::create(const AchievementList* records) {
    return createWithInit<AchievementTable>(records);
}

bool AchievementTable::init(const AchievementList* records) {
    if (!Layer::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    setAnchorPoint(Point(0.0f, 0.0f));
    m_records = records;
    // The count is taken once, so records added to the list later get no rows.
    m_count = records ? static_cast<unsigned int>(records->size()) : 0;

    m_pTableView = TableView::create(this, Size(kViewWidth, kViewHeight));
    if (!m_pTableView) return false;
    m_pTableView->setDirection(ScrollView::Direction::Vertical);
    m_pTableView->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    m_pTableView->setDelegate(this);
    m_pTableView->setPosition(Point(0.0f, 0.0f));
    addChild(m_pTableView);
    // Comes last because loading asks this object for its rows, which needs the records, count,
    // direction and fill order in place.
    m_pTableView->reloadData();
    return true;
}

// Checks the list's present size and not m_count, so an index past the end of a list that has
// shrunk gives null, which becomes an empty row. Ownership stays with the list.
AchievementVO* AchievementTable::recordAt(unsigned int idx) const {
    if (!m_records || idx >= m_records->size()) return nullptr;
    return (*m_records)[idx].get();
}

unsigned int AchievementTable::numberOfCellsInTableView(TableView* /*table*/) { return m_count; }

Size AchievementTable::cellSizeForTable(TableView* /*table*/) {
    return Size(AchievementCell::kWidth, AchievementCell::kHeight);
}

TableViewCell* AchievementTable::tableCellAtIndex(TableView* table, unsigned int idx) {
    AchievementVO* record = recordAt(idx);
    // A row that has scrolled out is refilled instead of built anew. With none waiting, the cast
    // gives null and a new cell is made.
    if (auto* reused = dynamic_cast<AchievementCell*>(table->dequeueCell())) {
        reused->updateCell(record);
        return reused;
    }
    AchievementCell* cell = AchievementCell::create(record);
    if (cell) cell->setTag(static_cast<int>(idx));
    return cell;
}

void AchievementTable::tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}

void AchievementTable::tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}

void AchievementTable::tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}

void AchievementTable::scrollViewDidScroll(ScrollView* /*view*/) {}
