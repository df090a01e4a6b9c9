#include "game/battle/map/AStar.h"

#include <cstdlib>

unsigned char walkability[kAStarRows][kAStarColumns];

int openList[kAStarOpenListSize];
int openX[kAStarOpenListSize];
int openY[kAStarOpenListSize];
int Fcost[kAStarOpenListSize];
int Hcost[kAStarOpenListSize];

int Gcost[kAStarRows + 1][kAStarColumns + 1];
int parentX[kAStarRows + 1][kAStarColumns + 1];
int parentY[kAStarRows + 1][kAStarColumns + 1];
int whichList[kAStarRows + 1][kAStarColumns + 1];

int onClosedList = 10;

std::vector<int> pathBank[kAStarPathfinders];
int pathLength[kAStarPathfinders];
int pathLocation[kAStarPathfinders];
int pathStatus[kAStarPathfinders];
int xPath[kAStarPathfinders];
int yPath[kAStarPathfinders];

namespace {

constexpr int kStraightCost = 10;
constexpr int kDiagonalCost = 14;
constexpr int kMarkerLimit = 1000000;

// F of the item at each heap position, kept beside openList so that the heap
// compares without looking the item up first: heapF[i] == Fcost[openList[i]].
int heapF[kAStarOpenListSize];

// Cells of a found path from the target back, before they are stored.
int walkBack[kAStarRows * kAStarColumns * 2];

bool validPathfinder(int id) { return id >= 0 && id < kAStarPathfinders; }

bool insideGrid(int row, int column) { return row >= 0 && row < kAStarRows && column >= 0 && column < kAStarColumns; }

}  // namespace

void InitializePathfinder() {
    for (int i = 0; i < kAStarPathfinders; ++i) {
        pathBank[i].assign(1, 0);
        pathLength[i] = 0;
        pathLocation[i] = 0;
    }
}

void EndPathfinder() {
    for (int i = 0; i < kAStarPathfinders; ++i) {
        std::vector<int>().swap(pathBank[i]);
        pathLength[i] = 0;
        pathLocation[i] = 0;
    }
}

namespace {

// One search: the cell being expanded and the counters of the open list.
struct Search {
    int targetX;
    int targetY;
    int onOpenList;
    int onClosedList;
    int numberOfOpenListItems;
    int newOpenListItemID;
    int parentXval;
    int parentYval;
    int parentG;

    // Removes the heap's first item: the last item goes to the top and sinks,
    // picking u -> 2u when F(u) >= F(2u), then -> 2u+1 when
    // F(picked) >= F(2u+1). Moved as a hole, without the swaps.
    void removeFirst() {
        const int n = --numberOfOpenListItems;
        const int moving = openList[n + 1];
        const int movingF = heapF[n + 1];
        int u = 1;
        for (;;) {
            const int child = 2 * u;
            int v = u;
            if (child + 1 <= n) {
                int pickedF = movingF;
                if (movingF >= heapF[child]) {
                    v = child;
                    pickedF = heapF[child];
                }
                if (pickedF >= heapF[child + 1]) v = child + 1;
            } else if (child <= n) {
                if (movingF >= heapF[child]) v = child;
            }
            if (v == u) break;
            openList[u] = openList[v];
            heapF[u] = heapF[v];
            u = v;
        }
        openList[u] = moving;
        heapF[u] = movingF;
    }

    // Neighbour (a, b) of the parent, inside the grid.
    template <bool Diagonal>
    void visit(int a, int b) {
        if (walkability[a][b] == kBlocked) return;
        const int marker = whichList[a][b];
        if (marker == onClosedList) return;
        // No corner cutting: both cells along the edges must be free.
        if (Diagonal && (walkability[parentXval][b] == kBlocked || walkability[a][parentYval] == kBlocked)) return;
        const int g = parentG + (Diagonal ? kDiagonalCost : kStraightCost);

        if (marker != onOpenList) {
            const int item = ++newOpenListItemID;
            openX[item] = a;
            openY[item] = b;
            Gcost[a][b] = g;
            Hcost[item] = kStraightCost * (std::abs(a - targetX) + std::abs(b - targetY));
            const int itemF = g + Hcost[item];
            Fcost[item] = itemF;
            parentX[a][b] = parentXval;
            parentY[a][b] = parentYval;
            // Appended, then up while F <= the heap parent's F (ties move up).
            int m = ++numberOfOpenListItems;
            while (m != 1 && itemF <= heapF[m / 2]) {
                openList[m] = openList[m / 2];
                heapF[m] = heapF[m / 2];
                m /= 2;
            }
            openList[m] = item;
            heapF[m] = itemF;
            whichList[a][b] = onOpenList;
            return;
        }

        if (g >= Gcost[a][b]) return;
        parentX[a][b] = parentXval;
        parentY[a][b] = parentYval;
        Gcost[a][b] = g;
        // Its item, by a scan of the heap, moves up while its F is strictly
        // below the heap parent's.
        for (int x = 1; x <= numberOfOpenListItems; ++x) {
            const int item = openList[x];
            if (openX[item] == a && openY[item] == b) {
                const int itemF = g + Hcost[item];
                Fcost[item] = itemF;
                int m = x;
                while (m != 1 && itemF < heapF[m / 2]) {
                    openList[m] = openList[m / 2];
                    heapF[m] = heapF[m / 2];
                    m /= 2;
                }
                openList[m] = item;
                heapF[m] = itemF;
                return;
            }
        }
    }

    // The 8 neighbours: columns outside, rows inside.
    void visitNeighbours() {
        const int px = parentXval;
        const int py = parentYval;
        const bool up = px > 0;
        const bool down = px < kAStarRows - 1;
        if (py > 0) {
            if (up) visit<true>(px - 1, py - 1);
            visit<false>(px, py - 1);
            if (down) visit<true>(px + 1, py - 1);
        }
        if (up) visit<false>(px - 1, py);
        if (down) visit<false>(px + 1, py);
        if (py < kAStarColumns - 1) {
            if (up) visit<true>(px - 1, py + 1);
            visit<false>(px, py + 1);
            if (down) visit<true>(px + 1, py + 1);
        }
    }
};

}  // namespace

int FindPath(int pathfinderID, int startingX, int startingY, int targetX, int targetY) {
    if (!validPathfinder(pathfinderID)) return kPathNonexistent;
    const int id = pathfinderID;

    if (startingX == targetX && startingY == targetY) {
        return pathLocation[id] > 0 ? kPathFound : kPathNonexistent;
    }
    if (!insideGrid(startingX, startingY)) return kPathNonexistent;

    // A target off the grid counts as a blocked cell.
    if (!insideGrid(targetX, targetY) || walkability[targetX][targetY] == kBlocked) {
        xPath[id] = startingX;
        yPath[id] = startingY;
        return kPathNonexistent;
    }

    if (onClosedList > kMarkerLimit) {
        for (int r = 0; r < kAStarRows; ++r) {
            for (int c = 0; c < kAStarColumns; ++c) whichList[r][c] = 0;
        }
        onClosedList = 10;
    }
    onClosedList += 2;
    pathLength[id] = 0;
    pathLocation[id] = 0;
    Gcost[startingX][startingY] = 0;

    Search search{};
    search.targetX = targetX;
    search.targetY = targetY;
    search.onClosedList = onClosedList;
    search.onOpenList = onClosedList - 1;
    search.numberOfOpenListItems = 1;
    search.newOpenListItemID = 1;
    openList[1] = 1;
    heapF[1] = 0;
    openX[1] = startingX;
    openY[1] = startingY;

    bool found = false;
    while (search.numberOfOpenListItems != 0) {
        search.parentXval = openX[openList[1]];
        search.parentYval = openY[openList[1]];
        whichList[search.parentXval][search.parentYval] = onClosedList;
        search.parentG = Gcost[search.parentXval][search.parentYval];
        search.removeFirst();
        search.visitNeighbours();
        if (whichList[targetX][targetY] == search.onOpenList) {
            found = true;
            break;
        }
    }

    if (!found) return kPathNonexistent;

    // Walk the parents back from the target once, counting the steps, then
    // store them from the first step after the start to the target.
    int steps = 0;
    int pathX = targetX;
    int pathY = targetY;
    do {
        walkBack[steps * 2] = pathX;
        walkBack[steps * 2 + 1] = pathY;
        ++steps;
        const int tempx = parentX[pathX][pathY];
        pathY = parentY[pathX][pathY];
        pathX = tempx;
    } while (pathX != startingX || pathY != startingY);
    pathLength[id] = steps;

    pathBank[id].resize(static_cast<size_t>(steps) * 2);
    int* bank = pathBank[id].data();
    for (int n = 0; n < steps; ++n) {
        bank[n * 2] = walkBack[(steps - 1 - n) * 2];
        bank[n * 2 + 1] = walkBack[(steps - 1 - n) * 2 + 1];
    }

    ReadPath(id, startingX, startingY, 1);
    return kPathFound;
}

void ReadPath(int pathfinderID, int currentX, int currentY, int tolerance) {
    if (!validPathfinder(pathfinderID)) return;
    const int id = pathfinderID;
    if (pathStatus[id] == kPathFound) {
        if (pathLocation[id] < pathLength[id]) {
            if (pathLocation[id] == 0 ||
                (std::abs(currentX - xPath[id]) < tolerance && std::abs(currentY - yPath[id]) < tolerance)) {
                ++pathLocation[id];
            }
        }
        xPath[id] = ReadPathX(id, pathLocation[id]);
        yPath[id] = ReadPathY(id, pathLocation[id]);
        if (pathLocation[id] == pathLength[id] && std::abs(currentX - xPath[id]) < tolerance &&
            std::abs(currentY - yPath[id]) < tolerance) {
            pathStatus[id] = kPathNotStarted;
        }
    } else {
        xPath[id] = currentX;
        yPath[id] = currentY;
    }
}

namespace {

// Stored value of step n, component 0 (row) or 1 (column); tile size 1, so
// the value plus half a tile truncates back to the stored value.
int readStep(int id, int step, int component) {
    if (!validPathfinder(id) || step < 1 || step > pathLength[id]) return -1;
    const size_t index = static_cast<size_t>(step) * 2 - 2 + static_cast<size_t>(component);
    if (index >= pathBank[id].size()) return -1;
    return static_cast<int>(pathBank[id][index] + 0.5);
}

}  // namespace

int ReadPathX(int pathfinderID, int step) { return readStep(pathfinderID, step, 0); }

int ReadPathY(int pathfinderID, int step) { return readStep(pathfinderID, step, 1); }

int FindHeroPath(int startRow, int startColumn, int targetRow, int targetColumn, int mapRows, float tileWidth,
                 float tileHeight, std::vector<engine::Point>& out) {
    pathStatus[1] = FindPath(1, startRow, startColumn, targetRow, targetColumn);
    out.clear();
    for (int n = 1; n <= pathLength[1]; ++n) {
        const int row = ReadPathX(1, n);
        const int column = ReadPathY(1, n);
        // Lower-left corner of the tile in map pixels, then its centre, doubled.
        const float x = static_cast<float>(column) * tileWidth;
        const float y = static_cast<float>(mapRows - row - 1) * tileHeight;
        out.emplace_back((x + tileWidth / 2.0f) * 2.0f, (y + tileHeight / 2.0f) * 2.0f);
    }
    return pathStatus[1];
}
