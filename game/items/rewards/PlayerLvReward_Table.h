/*
 * Stands between the record list and the table view as its data source and delegate. The list is
 * handed over at creation and stays the same for the table's whole life. Each row receives its
 * record and a share of the list when the view asks for it.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/items/rewards/PlayerLvRewardVO.h"

class myTableView;

// The rows of the level reward list in a 702x400 view that scrolls.
class PlayerLvReward_Table : public engine::Layer,
                             public engine::TableViewDataSource,
                             public engine::TableViewDelegate {
public:
    static constexpr float kWidth = 702;
    static constexpr float kViewHeight = 400;
    // The step from row to row. The 400 high view shows four whole rows, 360 in all, and 40 of the
    // fifth.
    static constexpr float kRowHeight = 90;

    static PlayerLvReward_Table* create(std::shared_ptr<const PlayerLvRewardArray> array);
    std::string getClassName() const override { return "PlayerLvReward_Table"; }

    void initView();
    void setData(std::shared_ptr<const PlayerLvRewardArray> array);

    unsigned int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    myTableView* getTableView() const { return m_pTableView; }

protected:
    friend struct engine::Factory;
    PlayerLvReward_Table() = default;
    bool init(std::shared_ptr<const PlayerLvRewardArray> array);

private:
    // The list cannot be changed from here, but the records it points to can, and a collect does
    // so.
    std::shared_ptr<const PlayerLvRewardArray> m_array;
    // Size of the list, taken once in setData.
    unsigned int m_count = 0;
    // Null until setData has built the view; afterwards it blocks a second build.
    myTableView* m_pTableView = nullptr;
};
