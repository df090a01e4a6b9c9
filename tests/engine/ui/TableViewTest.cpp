#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "tests/engine/ui/UiTestFixture.h"

namespace {

using engine::Point;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;

// Rows of a fixed size; cells come back through dequeueCell when asked to.
// Every event the table reports is written to `events`.
class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    unsigned int count = 10;
    Size size{550, 82};
    bool reuse = true;
    std::vector<std::string> events;
    int scrolls = 0;
    int zooms = 0;
    std::vector<unsigned int> asked;  // indexes of tableCellAtIndex
    std::function<void(TableViewCell*)> onTouched;

    unsigned int numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return size; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) override {
        asked.push_back(idx);
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) cell = TableViewCell::create();
        cell->setTag(static_cast<int>(idx));
        cell->setContentSize(size);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        events.push_back("touched " + std::to_string(cell->getIdx()));
        if (onTouched) onTouched(cell);
    }
    void scrollViewDidScroll(engine::ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(engine::ScrollView*) override { ++zooms; }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
};

std::vector<unsigned int> range(unsigned int first, unsigned int last) {
    std::vector<unsigned int> r;
    for (unsigned int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

class TableViewTest : public uitest::UiTestFixture {
protected:
    // A 702 x 400 vertical table at (130, 100) in a running scene.
    TableView* makeTable(Rows& rows) {
        scene = runEmptyScene();
        TableView* table = TableView::create(&rows, Size(702, 400));
        table->setDelegate(&rows);
        table->setPosition(130, 100);
        scene->addChild(table);
        return table;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(TableViewTest, FillsFromTheTopDownAndStartsAtTheTop) {
    Rows rows;
    TableView* table = makeTable(rows);

    EXPECT_EQ(table->numberOfCells(), 10u);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(702, 820));
    // The view shows the top of the content: cells 0 to 4 (4 only in part).
    EXPECT_EQ(table->getContentOffset(), Point(0, 400 - 820));
    EXPECT_EQ(table->shownIndexes(), range(0, 4));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Point(0, 820 - 82));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Point(0, 820 - 164));
    EXPECT_EQ(table->cellAtIndex(0)->getTag(), 0);
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
    // Cell 0 is drawn at the top of the view in the scene; the clip is the view.
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Point(0, 82)), Point(130, 500));
    EXPECT_TRUE(table->isClippingToBounds());
    EXPECT_EQ(table->getViewRect(), engine::Rect(130, 100, 702, 400));
    EXPECT_TRUE(table->isNodeVisible(table->cellAtIndex(4)));

    // Fewer rows than fit: they still hang from the top edge.
    rows.count = 3;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Point(0, 400 - 246));
    EXPECT_EQ(table->shownIndexes(), range(0, 2));
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Point(0, 82)), Point(130, 500));
}

TEST_F(TableViewTest, OtherDirectionsAndFillOrders) {
    Rows rows;
    rows.size = Size(100, 400);
    TableView* table = makeTable(rows);
    table->setDirection(TableView::Direction::Horizontal);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(1000, 400));
    EXPECT_EQ(table->getContentOffset(), Point(0, 0));
    EXPECT_EQ(table->shownIndexes(), range(0, 7)) << "702 points wide: 0-6 whole, 7 in part";
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Point(300, 0));

    rows.size = Size(702, 100);
    table->setDirection(TableView::Direction::Vertical);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table->getContentOffset(), Point(0, 0));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Point(0, 0));
    EXPECT_EQ(table->shownIndexes(), range(0, 3)) << "a cell that only touches the edge is not shown";
}

TEST_F(TableViewTest, ScrolledOutCellsAreReusedThroughDequeue) {
    Rows rows;
    TableView* table = makeTable(rows);
    std::vector<TableViewCell*> first;
    for (unsigned int i : range(0, 4)) first.push_back(table->cellAtIndex(i));

    // Scroll to the bottom: cells 5 to 9 are asked for, 0 to 4 are reused.
    rows.asked.clear();
    table->setContentOffset(Point(0, 0));
    EXPECT_EQ(table->shownIndexes(), range(5, 9));
    EXPECT_EQ(rows.asked, range(5, 9));
    for (unsigned int i : range(5, 9)) {
        TableViewCell* cell = table->cellAtIndex(i);
        EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << "cell " << i << " is a new object";
        EXPECT_EQ(cell->getIdx(), i);
        EXPECT_EQ(cell->getTag(), static_cast<int>(i));
        EXPECT_EQ(cell->getParent(), table->getContainer());
    }
    EXPECT_EQ(table->freeCellCount(), 0u);

    // A data source that never dequeues: the kept cells stay bounded.
    rows.reuse = false;
    for (int i = 0; i < 20; ++i) {
        table->setContentOffset(Point(0, i % 2 ? 0.0f : -420.0f));
    }
    EXPECT_LE(table->freeCellCount(), TableView::kMaxFreeCells);
}

TEST_F(TableViewTest, ReloadAndUpdateAskTheDataSourceAgain) {
    Rows rows;
    TableView* table = makeTable(rows);
    rows.count = 12;
    rows.size = Size(550, 90);
    rows.asked.clear();
    table->reloadData();
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(702, 1080));
    EXPECT_EQ(table->getContentOffset(), Point(0, 400 - 1080));
    EXPECT_EQ(rows.asked, range(0, 4));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Point(0, 990));

    rows.asked.clear();
    table->updateCellAtIndex(2);
    EXPECT_EQ(rows.asked, std::vector<unsigned int>{2});
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Point(0, 1080 - 270));
    table->updateCellAtIndex(9);  // out of sight
    EXPECT_EQ(rows.asked, std::vector<unsigned int>{2});

    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->shownIndexes().empty());
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
}

TEST_F(TableViewTest, DraggingScrollsWithinTheBounds) {
    Rows rows;
    TableView* table = makeTable(rows);
    const Point top(0, -420);
    rows.scrolls = 0;

    // Without bounce: 150 points up, then far beyond both ends.
    table->setBounceable(false);
    touchDown(0, Point(400, 200));
    touchMove(0, Point(405, 350));
    EXPECT_EQ(table->getContentOffset(), Point(0, -270)) << "vertical only, the whole move counts";
    EXPECT_TRUE(table->isDragging());
    touchMove(0, Point(400, 1200));
    EXPECT_EQ(table->getContentOffset(), Point(0, 0));
    touchMove(0, Point(400, -900));
    EXPECT_EQ(table->getContentOffset(), top);
    touchUp(0, Point(400, -900));
    EXPECT_FALSE(table->isDragging());
    EXPECT_EQ(rows.scrolls, 3) << "one call per move";

    // With bounce: pulled past the top a little, back within the bounce time.
    table->setBounceable(true);
    touchDown(0, Point(400, 300));
    touchMove(0, Point(400, 200));
    EXPECT_EQ(table->getContentOffset(), Point(0, -520));
    touchMove(0, Point(400, -600));
    EXPECT_EQ(table->getContentOffset(), Point(0, -520)) << "a quarter of the view at most";
    touchUp(0, Point(400, -600));
    runFrames(1, 0.05);
    EXPECT_LT(table->getContentOffset().y, top.y);
    runFrames(4, 0.05);
    EXPECT_EQ(table->getContentOffset(), top);
    EXPECT_FALSE(table->isScrolling());
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderTheFinger) {
    Rows rows;
    TableView* table = makeTable(rows);
    // Cell 1 spans y 336..418 of the scene (the top of the view is at 500).
    tap(Point(300, 380));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 1", "unhighlight 1", "touched 1"}));

    // A small wobble is still a tap; a drag is not.
    rows.events.clear();
    touchDown(0, Point(300, 490));
    touchMove(0, Point(304, 485));
    touchUp(0, Point(304, 485));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
    rows.events.clear();
    touchDown(0, Point(300, 490));
    touchMove(0, Point(300, 460));
    touchUp(0, Point(300, 460));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));

    // After scrolling to the bottom the same place holds another cell.
    table->setContentOffset(Point(0, 0));
    rows.events.clear();
    tap(Point(300, 380));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 6", "unhighlight 6", "touched 6"}));

    // Outside the view, or with a hidden parent: not claimed at all.
    rows.events.clear();
    tap(Point(300, 550));
    tap(Point(900, 380));
    scene->setVisible(false);
    tap(Point(300, 380));
    EXPECT_TRUE(rows.events.empty());
}

TEST_F(TableViewTest, ZoomScalesTheContainerAroundTheMiddle) {
    Rows rows;
    TableView* table = makeTable(rows);
    table->setBounceable(false);
    table->setContentOffset(Point(0, -200));
    table->setZoomScale(2.0f);
    EXPECT_EQ(rows.zooms, 1);
    EXPECT_EQ(table->getZoomScale(), 2.0f);
    // The content point under the middle of the view stays there: (351, 400) of
    // the content was at (351, 200) of the view; at scale 2 the offset is
    // (-351, -600), inside the new bounds (-702, -1240)..(0, 0).
    EXPECT_EQ(table->getContentOffset(), Point(-351, -600));
    EXPECT_EQ(table->minContainerOffset(), Point(-702, -1240));
    table->setZoomScale(9.0f);
    EXPECT_EQ(table->getZoomScale(), 2.0f) << "kept within the limits";
    EXPECT_EQ(rows.zooms, 1);
}

TEST_F(TableViewTest, TouchPriorityAndSwallowing) {
    Rows rows;
    TableView* table = makeTable(rows);

    // A swallowing targeted layer at -128 under the table, as a modal pop-up.
    struct Popup : engine::Layer {
        int began = 0;
        bool ccTouchBegan(engine::Touch*) override {
            ++began;
            return true;
        }
    };
    auto* popup = new Popup();
    popup->init();
    popup->autorelease();
    popup->setTouchMode(engine::Layer::TouchMode::OneByOne);
    popup->setTouchPriority(-128);
    popup->setTouchEnabled(true);
    scene->addChild(popup);

    // At priority 0 the pop-up swallows the tap first.
    tap(Point(300, 380));
    EXPECT_TRUE(rows.events.empty());
    EXPECT_EQ(popup->began, 1);

    // At -129 without swallowing both see it.
    table->setTouchPriority(-129);
    tap(Point(300, 380));
    EXPECT_EQ(rows.events.back(), "touched 1");
    EXPECT_EQ(popup->began, 2);

    // Swallowing: the pop-up no longer gets taps on the table.
    table->setSwallowsTouches(true);
    tap(Point(300, 380));
    EXPECT_EQ(popup->began, 2);
    tap(Point(50, 50));
    EXPECT_EQ(popup->began, 3);
}

// A table that registers on its own terms, as a game's own table view does.
class OwnTable : public TableView {
public:
    static OwnTable* create(engine::TableViewDataSource* source, const Size& viewSize) {
        auto* table = new OwnTable();
        table->initWithViewSize(viewSize);
        table->autorelease();
        table->setDataSource(source);
        table->reloadData();
        return table;
    }
    void registerWithTouchDispatcher() override {
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -129, false);
    }
};

TEST_F(TableViewTest, ATableRemovedByItsTapHandlerIsSafe) {
    Rows rows;
    scene = runEmptyScene();
    OwnTable* table = OwnTable::create(&rows, Size(702, 400));
    table->setDelegate(&rows);
    scene->addChild(table);
    runFrames(1);  // the scene is the table's only owner now
    EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(table));

    rows.onTouched = [&](TableViewCell*) { table->removeFromParent(); };
    tap(Point(10, 390));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap(Point(10, 390));
    EXPECT_EQ(rows.events.size(), 3u);
}

}  // namespace
