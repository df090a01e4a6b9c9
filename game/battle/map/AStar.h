#pragma once

#include <vector>

#include "engine/base/Geometry.h"

// A* path search of the battle map on a fixed grid. The first coordinate of
// the arrays ("x") is the tile row, the second ("y") the tile column.

constexpr int kAStarRows = 40;
constexpr int kAStarColumns = 60;
constexpr int kAStarPathfinders = 4;
constexpr int kAStarOpenListSize = kAStarRows * kAStarColumns + 2;

constexpr unsigned char kWalkable = 0;
constexpr unsigned char kBlocked = 1;

// Values of FindPath and of pathStatus.
constexpr int kPathNotStarted = 0;
constexpr int kPathFound = 1;
constexpr int kPathNonexistent = 2;

// 0 walkable, 1 blocked.
extern unsigned char walkability[kAStarRows][kAStarColumns];

// Open list: a 1-based binary min-heap of item ids, and per item id its cell
// and its F and H costs.
extern int openList[kAStarOpenListSize];
extern int openX[kAStarOpenListSize];
extern int openY[kAStarOpenListSize];
extern int Fcost[kAStarOpenListSize];
extern int Hcost[kAStarOpenListSize];

// Per cell: G cost, parent cell and list marker.
extern int Gcost[kAStarRows + 1][kAStarColumns + 1];
extern int parentX[kAStarRows + 1][kAStarColumns + 1];
extern int parentY[kAStarRows + 1][kAStarColumns + 1];
extern int whichList[kAStarRows + 1][kAStarColumns + 1];

// Marker of "closed" in the current search; "open" is onClosedList - 1.
extern int onClosedList;

// Stored path of each pathfinder id: (row, column) pairs from the first step
// after the start to the target.
extern std::vector<int> pathBank[kAStarPathfinders];
extern int pathLength[kAStarPathfinders];
extern int pathLocation[kAStarPathfinders];
extern int pathStatus[kAStarPathfinders];
extern int xPath[kAStarPathfinders];
extern int yPath[kAStarPathfinders];

// Gives every path bank a fresh one-int buffer (holding no path).
void InitializePathfinder();
// Frees the path banks.
void EndPathfinder();

// kPathFound or kPathNonexistent. A start or target outside the grid, or a
// pathfinder id outside 0-3, gives kPathNonexistent without touching the grid.
int FindPath(int pathfinderID, int startingX, int startingY, int targetX, int targetY);

// Follower cursor over the stored path of a pathfinder id.
void ReadPath(int pathfinderID, int currentX, int currentY, int tolerance);

// Row / column of step n (1-based) of the stored path; -1 when there is no
// such step.
int ReadPathX(int pathfinderID, int step);
int ReadPathY(int pathfinderID, int step);

// Refills the grid for a map of mapRows x mapColumns tiles: cell (r, c) is
// walkable when isWalkable(r, c) is true. Only cells inside both the map and
// the grid are asked; every other cell of the grid is blocked.
template <typename IsWalkable>
void FillWalkability(int mapRows, int mapColumns, IsWalkable&& isWalkable) {
    for (int r = 0; r < kAStarRows; ++r) {
        for (int c = 0; c < kAStarColumns; ++c) {
            const bool inMap = r < mapRows && c < mapColumns;
            walkability[r][c] = (inMap && isWalkable(r, c)) ? kWalkable : kBlocked;
        }
    }
}

// The hero's search on the refilled grid: stores FindPath(1, ...) as the
// status of pathfinder 1 and returns it, and fills `out` with the stored path
// of pathfinder 1 as tile centres in battle-layer points (map point x 2) of a
// map mapRows tiles high. The start tile is not in the path; the target is
// its last point. A search that stored nothing leaves the previous path.
int FindHeroPath(int startRow, int startColumn, int targetRow, int targetColumn, int mapRows, float tileWidth,
                 float tileHeight, std::vector<engine::Point>& out);
