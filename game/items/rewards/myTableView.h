#pragma once

#include "engine/ui/TableView.h"

// The table view of the level reward list: a targeted delegate at -129 that
// does not swallow, so it sees touches before the pop-up under it (-128).
class myTableView : public engine::TableView {
public:
    static constexpr int kTouchPriority = -129;

    static myTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                               engine::Node* container);
    static myTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize);
    std::string getClassName() const override { return "myTableView"; }

    void registerWithTouchDispatcher() override;

protected:
    myTableView() = default;
};
