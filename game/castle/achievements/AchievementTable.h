#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/castle/achievements/AchievementVO.h"

namespace engine {
class TableView;
}

// The scrolling achievement list of the lord panel: one AchievementCell per
// record, top down. The records belong to the caller and must outlive the
// table.
class AchievementTable : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr float kWidth = 550.0f;
    static constexpr float kHeight = 380.0f;
    static constexpr float kViewWidth = 702.0f;
    static constexpr float kViewHeight = 400.0f;

    // Null records: a table with no rows.
    static AchievementTable* create(const AchievementList* records);

    std::string getClassName() const override { return "AchievementTable"; }

    unsigned int numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;

    // Touching, highlighting and scrolling do nothing.
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    engine::TableView* getTableView() const { return m_pTableView; }
    unsigned int getCount() const { return m_count; }

protected:
    friend struct engine::Factory;
    AchievementTable() = default;
    bool init(const AchievementList* records);

private:
    AchievementVO* recordAt(unsigned int idx) const;

    const AchievementList* m_records = nullptr;
    unsigned int m_count = 0;
    engine::TableView* m_pTableView = nullptr;
};
