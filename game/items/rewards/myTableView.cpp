/*
 * Builds a table view bound to its data source and registers it for touches at its own priority.
 */
#include "game/items/rewards/myTableView.h"

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"

using namespace engine;

myTableView* myTableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    myTableView* table = new myTableView();
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    // The caller gets no ownership and must retain or parent the table to keep it.
    table->autorelease();
    table->setDataSource(dataSource);
    // Comes after setDataSource, since the table is filled from that source.
    table->reloadData();
    return table;
}

myTableView* myTableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return create(dataSource, viewSize, nullptr);
}

void myTableView::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}
