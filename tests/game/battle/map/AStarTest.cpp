#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/map/AStar.h"

namespace {

using Cell = std::pair<int, int>;  // (row, column)
using Grid = std::vector<std::string>;

// '.' walkable, anything else blocked; every cell beyond the strings blocked.
void loadGrid(const Grid& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    FillWalkability(height, width, [&](int r, int c) {
        return c < static_cast<int>(rows[static_cast<size_t>(r)].size()) &&
               rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '.';
    });
}

std::vector<Cell> storedPath(int id = 1) {
    std::vector<Cell> cells;
    for (int n = 1; n <= pathLength[id]; ++n) cells.emplace_back(ReadPathX(id, n), ReadPathY(id, n));
    return cells;
}

// Search as the hero does: the status is stored for pathfinder 1.
int search(Cell start, Cell target) {
    pathStatus[1] = FindPath(1, start.first, start.second, target.first, target.second);
    return pathStatus[1];
}

class AStarTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializePathfinder();
        for (int i = 0; i < kAStarPathfinders; ++i) {
            pathStatus[i] = kPathNotStarted;
            xPath[i] = 0;
            yPath[i] = 0;
        }
    }
    void TearDown() override { EndPathfinder(); }
};

struct PathCase {
    const char* name;
    Grid grid;
    Cell start;
    Cell target;
    std::vector<Cell> path;
};

TEST_F(AStarTest, FindsTheExactPath) {
    const std::vector<PathCase> cases = {
        {"adjacent cell", {".."}, {0, 0}, {0, 1}, {{0, 1}}},
        {"open diagonal", {"...", "...", "..."}, {0, 0}, {2, 2}, {{1, 1}, {2, 2}}},
        {"corner below is blocked", {"..", "#."}, {0, 0}, {1, 1}, {{0, 1}, {1, 1}}},
        {"corner beside is blocked", {".#", ".."}, {0, 0}, {1, 1}, {{1, 0}, {1, 1}}},
        // Two routes of 40 round the block: columns are the outer loop, so
        // the step right is added after the step down and wins the F tie.
        {"neighbour order", {"...", ".#.", "..."}, {0, 0}, {2, 2}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        // Two routes of 40: an item that ties its heap parent moves up.
        {"sift-up tie", {"...", ".#.", "..."}, {1, 0}, {1, 2}, {{2, 0}, {2, 1}, {2, 2}, {1, 2}}},
        // The dead end right of the start is taken first; the last item then
        // sinks below its equal child, so the upper route is searched next.
        {"sift-down tie", {"#...#", "#.#..", "#...#"}, {1, 3}, {1, 1}, {{0, 3}, {0, 2}, {0, 1}, {1, 1}}},
        // Two routes of 40: the last item, (0, 1), ties its left child (2, 1)
        // below a dearer right one and sinks, so the lower route goes first.
        {"sift-down tie with the left child",
         {"....", "..#.", "...."},
         {1, 0},
         {1, 3},
         {{2, 1}, {2, 2}, {2, 3}, {1, 3}}},
        // Every short cut here cuts a corner.
        {"no corner cutting on a detour",
         {".#...", ".#.#.", "...#."},
         {0, 0},
         {0, 4},
         {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 3}, {0, 4}}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        loadGrid(c.grid);
        EXPECT_EQ(search(c.start, c.target), kPathFound);
        EXPECT_EQ(storedPath(), c.path);
    }
}

TEST_F(AStarTest, RunsAlongTheGridEdges) {
    FillWalkability(kAStarRows, kAStarColumns, [](int, int) { return true; });
    ASSERT_EQ(search({39, 0}, {39, 59}), kPathFound);
    std::vector<Cell> path = storedPath();
    ASSERT_EQ(path.size(), 59u);
    for (int n = 0; n < 59; ++n) EXPECT_EQ(path[static_cast<size_t>(n)], Cell(39, n + 1));

    ASSERT_EQ(search({0, 59}, {39, 59}), kPathFound);
    path = storedPath();
    ASSERT_EQ(path.size(), 39u);
    EXPECT_EQ(path.back(), Cell(39, 59));
}

TEST_F(AStarTest, UnreachableOpenCellLeavesAnEmptyPath) {
    loadGrid({"...#."});
    ASSERT_EQ(search({0, 0}, {0, 2}), kPathFound);
    EXPECT_EQ(search({0, 0}, {0, 4}), kPathNonexistent);
    EXPECT_EQ(pathLength[1], 0);
    EXPECT_TRUE(storedPath().empty());
}

TEST_F(AStarTest, BlockedTargetKeepsThePreviousPath) {
    loadGrid({"....", "...#"});
    ASSERT_EQ(search({0, 0}, {0, 3}), kPathFound);
    const std::vector<Cell> before = storedPath();
    ASSERT_EQ(before, (std::vector<Cell>{{0, 1}, {0, 2}, {0, 3}}));

    EXPECT_EQ(search({1, 0}, {1, 3}), kPathNonexistent);
    EXPECT_EQ(storedPath(), before);
    EXPECT_EQ(xPath[1], 1);
    EXPECT_EQ(yPath[1], 0);
}

TEST_F(AStarTest, StartEqualToTargetDependsOnTheCursor) {
    loadGrid({"...."});
    // Nothing followed yet: nonexistent, nothing changes.
    EXPECT_EQ(FindPath(1, 0, 0, 0, 0), kPathNonexistent);
    EXPECT_EQ(pathLength[1], 0);

    // First search: the status before it was "not started", so the cursor
    // stays at 0 and takes the start cell.
    ASSERT_EQ(search({0, 0}, {0, 2}), kPathFound);
    EXPECT_EQ(pathLocation[1], 0);
    EXPECT_EQ(xPath[1], 0);
    EXPECT_EQ(yPath[1], 0);
    EXPECT_EQ(FindPath(1, 0, 2, 0, 2), kPathNonexistent);

    // Second search: the stored status is "found", so the cursor moves to
    // step 1 and the same-cell search reports found.
    ASSERT_EQ(search({0, 0}, {0, 3}), kPathFound);
    EXPECT_EQ(pathLocation[1], 1);
    EXPECT_EQ(xPath[1], 0);
    EXPECT_EQ(yPath[1], 1);
    EXPECT_EQ(FindPath(1, 0, 3, 0, 3), kPathFound);
    EXPECT_EQ(pathLength[1], 3);
    EXPECT_EQ(pathLocation[1], 1);
}

TEST_F(AStarTest, CursorFollowsThePathWithinTheTolerance) {
    loadGrid({"...."});
    search({0, 0}, {0, 1});
    search({0, 0}, {0, 3});  // status "found" before: cursor at step 1
    ASSERT_EQ(pathLocation[1], 1);

    ReadPath(1, 0, 0, 1);  // not yet at step 1: stays
    EXPECT_EQ(pathLocation[1], 1);
    ReadPath(1, 0, 1, 1);  // at step 1: on to step 2
    EXPECT_EQ(pathLocation[1], 2);
    EXPECT_EQ(yPath[1], 2);
    ReadPath(1, 0, 2, 1);
    EXPECT_EQ(pathLocation[1], 3);
    EXPECT_EQ(pathStatus[1], kPathFound);
    ReadPath(1, 0, 3, 1);  // at the last step: done
    EXPECT_EQ(pathStatus[1], kPathNotStarted);

    ReadPath(1, 7, 8, 1);  // any other status: the given cell
    EXPECT_EQ(xPath[1], 7);
    EXPECT_EQ(yPath[1], 8);
}

TEST_F(AStarTest, ListMarkersResetPastTheLimit) {
    loadGrid({"...", ".#.", "..."});
    // Stale markers that equal the open and closed markers after the reset.
    for (int r = 0; r <= kAStarRows; ++r) {
        for (int c = 0; c <= kAStarColumns; ++c) whichList[r][c] = (r + c) % 2 ? 11 : 12;
    }
    onClosedList = 1000001;
    ASSERT_EQ(search({0, 0}, {2, 2}), kPathFound);
    EXPECT_EQ(onClosedList, 12);
    EXPECT_EQ(storedPath(), (std::vector<Cell>{{0, 1}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(whichList[20][30], 0);

    // At the limit itself there is no reset.
    onClosedList = 1000000;
    search({0, 0}, {2, 0});
    EXPECT_EQ(onClosedList, 1000002);
}

TEST_F(AStarTest, ManySearchesKeepTheirResults) {
    loadGrid({"......", ".####.", "......"});
    // Both ways take the upper of two routes of 70.
    const std::vector<Cell> there = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 5}, {2, 5}};
    const std::vector<Cell> back = {{1, 5}, {0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}};
    onClosedList = 999000;  // crosses the reset on the way
    for (int i = 0; i < 2000; ++i) {
        const bool even = i % 2 == 0;
        ASSERT_EQ(even ? search({0, 0}, {2, 5}) : search({2, 5}, {0, 0}), kPathFound) << i;
        ASSERT_EQ(storedPath(), even ? there : back) << i;
    }
    EXPECT_LT(onClosedList, 999000);
}

TEST_F(AStarTest, OutOfRangeInputsAreRefused) {
    loadGrid({"...."});
    ASSERT_EQ(search({0, 0}, {0, 2}), kPathFound);
    const std::vector<Cell> kept = storedPath();
    const int closed = onClosedList;

    struct Bad {
        int id;
        Cell start;
        Cell target;
    };
    const std::vector<Bad> bad = {
        {-1, {0, 0}, {0, 1}}, {4, {0, 0}, {0, 1}},  {1, {-1, 0}, {0, 1}},          {1, {40, 0}, {0, 1}},
        {1, {0, -1}, {0, 1}}, {1, {0, 60}, {0, 1}}, {1, {0, 0}, {-1, 0}},          {1, {0, 0}, {40, 0}},
        {1, {0, 0}, {0, -1}}, {1, {0, 0}, {0, 60}}, {1, {100000, 5}, {-7, 99999}}, {1, {0, 0}, {39, 59}},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(testing::Message() << b.id << " " << b.start.first << "," << b.start.second << " -> "
                                        << b.target.first << "," << b.target.second);
        EXPECT_EQ(FindPath(b.id, b.start.first, b.start.second, b.target.first, b.target.second), kPathNonexistent);
        EXPECT_EQ(storedPath(), kept);
        EXPECT_EQ(onClosedList, closed);
    }
    // A target off the grid is handled as a blocked one.
    FindPath(1, 0, 3, 40, 3);
    EXPECT_EQ(xPath[1], 0);
    EXPECT_EQ(yPath[1], 3);

    for (const Cell& read : std::vector<Cell>{{1, 0}, {1, 3}, {1, -5}, {-1, 1}, {4, 1}}) {
        EXPECT_EQ(ReadPathX(read.first, read.second), -1);
        EXPECT_EQ(ReadPathY(read.first, read.second), -1);
    }
    ReadPath(-1, 0, 0, 1);
    ReadPath(4, 0, 0, 1);
}

TEST_F(AStarTest, RefillClipsTheMapToTheGrid) {
    int maxRow = -1;
    int maxColumn = -1;
    FillWalkability(50, 70, [&](int r, int c) {
        maxRow = std::max(maxRow, r);
        maxColumn = std::max(maxColumn, c);
        return true;
    });
    EXPECT_EQ(maxRow, kAStarRows - 1);
    EXPECT_EQ(maxColumn, kAStarColumns - 1);
    EXPECT_EQ(search({0, 0}, {39, 59}), kPathFound);
}

TEST_F(AStarTest, CellsBeyondASmallMapAreBlocked) {
    // Walkable leftovers beyond the map must not open a way round the wall.
    for (auto& row : walkability) {
        for (unsigned char& cell : row) cell = kWalkable;
    }
    loadGrid({".#.", ".#."});
    EXPECT_EQ(walkability[2][1], kBlocked);
    EXPECT_EQ(walkability[0][3], kBlocked);
    EXPECT_EQ(search({0, 0}, {0, 2}), kPathNonexistent);
}

TEST_F(AStarTest, HeroPathIsTileCentresInLayerPoints) {
    std::vector<engine::Point> heroPath;
    loadGrid({"...", "..."});
    // Map of 2 rows, tiles 16 x 8: tile (row, column) has its lower-left
    // corner at (16 column, 8 (2 - row - 1)).
    EXPECT_EQ(FindHeroPath(1, 0, 0, 2, 2, 16.0f, 8.0f, heroPath), kPathFound);
    EXPECT_EQ(pathStatus[1], kPathFound);
    ASSERT_EQ(heroPath.size(), 2u);
    EXPECT_EQ(heroPath[0], engine::Point((16 + 8) * 2, (8 + 4) * 2));  // (0, 1)
    EXPECT_EQ(heroPath[1], engine::Point((32 + 8) * 2, (8 + 4) * 2));  // (0, 2)
}

TEST_F(AStarTest, HeroPathAfterFailedSearches) {
    std::vector<engine::Point> heroPath;
    loadGrid({"...#.", "...##"});
    ASSERT_EQ(FindHeroPath(0, 0, 0, 2, 2, 8.0f, 8.0f, heroPath), kPathFound);
    const std::vector<engine::Point> before = heroPath;
    ASSERT_EQ(before.size(), 2u);

    // Blocked target: the previous cells again.
    EXPECT_EQ(FindHeroPath(1, 0, 1, 3, 2, 8.0f, 8.0f, heroPath), kPathNonexistent);
    EXPECT_EQ(heroPath, before);

    // Unreachable open cell: empty.
    EXPECT_EQ(FindHeroPath(0, 0, 0, 4, 2, 8.0f, 8.0f, heroPath), kPathNonexistent);
    EXPECT_TRUE(heroPath.empty());
}

TEST_F(AStarTest, FreshBanksHoldNoPath) {
    std::vector<engine::Point> heroPath;
    loadGrid({"....#"});
    ASSERT_EQ(FindHeroPath(0, 0, 0, 3, 1, 8.0f, 8.0f, heroPath), kPathFound);
    ASSERT_EQ(heroPath.size(), 3u);

    // Next battle: its first search goes to a blocked cell.
    EndPathfinder();
    InitializePathfinder();
    EXPECT_EQ(FindHeroPath(0, 0, 0, 4, 1, 8.0f, 8.0f, heroPath), kPathNonexistent);
    EXPECT_TRUE(heroPath.empty());

    // A search after EndPathfinder still stores its path.
    EndPathfinder();
    EXPECT_EQ(FindHeroPath(0, 0, 0, 2, 1, 8.0f, 8.0f, heroPath), kPathFound);
    EXPECT_EQ(heroPath.size(), 2u);
}

}  // namespace
