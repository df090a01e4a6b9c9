/*
 * Checks the arithmetic of a grid of cards that is dragged sideways page by page: where each card
 * sits, which page it belongs to and how a drag ends. The grid holds the current page; home places
 * cards relative to it, turnFor only decides, and apply changes the page and returns the distance
 * to slide.
 */
#include "game/ui/widgets/PagedGrid.h"

#include <gtest/gtest.h>

namespace {

using engine::Point;

PagedGrid storageGrid() {
    PagedGrid::Layout layout;
    layout.first = Point(97, 441);
    layout.columnStep = 98;
    layout.rowStep = 99;
    layout.columns = 8;
    layout.rows = 3;
    layout.pageWidth = 788;
    layout.pages = 3;
    layout.threshold = 20;
    return PagedGrid(layout);
}

TEST(PagedGridTest, CellsByPage) {
    PagedGrid grid = storageGrid();
    EXPECT_EQ(grid.perPage(), 24);
    EXPECT_EQ(grid.home(0), Point(97, 441));
    // Card 23 is row 2, column 7: x = 97 + 7 * 98 = 783, y = 441 - 2 * 99 = 243.
    EXPECT_EQ(grid.home(23), Point(783, 243));
    EXPECT_EQ(grid.home(24), Point(885, 441)) << "the 25th card opens page 1";
    EXPECT_EQ(grid.home(48), Point(1673, 441));
    EXPECT_EQ(grid.pageOf(47), 1);
    grid.setPage(1);
    EXPECT_EQ(grid.home(24), Point(97, 441));
    // One page to the left: 97 - 788 = -691.
    EXPECT_EQ(grid.home(0), Point(-691, 441));
}

TEST(PagedGridTest, TheEndOfADrag) {
    struct Case {
        int page;
        float drag;
        PagedGrid::Turn turn;
    };
    // A drag must pass the threshold of 20, not just reach it: -20 snaps back and -20.5 turns. The
    // first page has no previous one and the last, page 2, no next, so longer drags there snap
    // back too.
    const Case cases[] = {
        {0, -20.0f, PagedGrid::kSnapBack},    {0, -20.5f, PagedGrid::kNextPage}, {0, 21.0f, PagedGrid::kSnapBack},
        {1, 21.0f, PagedGrid::kPreviousPage}, {2, -50.0f, PagedGrid::kSnapBack}, {2, 20.0f, PagedGrid::kSnapBack},
        {1, -21.0f, PagedGrid::kNextPage},    {1, 0.0f, PagedGrid::kSnapBack},
    };
    for (const Case& c : cases) {
        PagedGrid grid = storageGrid();
        grid.setPage(c.page);
        EXPECT_EQ(grid.turnFor(c.drag), c.turn) << c.page << " " << c.drag;
    }
    PagedGrid grid = storageGrid();
    EXPECT_EQ(grid.apply(PagedGrid::kNextPage), -788.0f);
    EXPECT_EQ(grid.page(), 1);
    EXPECT_EQ(grid.apply(PagedGrid::kPreviousPage), 788.0f);
    EXPECT_EQ(grid.apply(PagedGrid::kSnapBack), 0.0f);
    EXPECT_EQ(grid.page(), 0);
}

}  // namespace
