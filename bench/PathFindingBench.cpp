// Hero path search on a 40 x 60 winding road, beside a textbook A* with
// std::priority_queue (same grid, moves and costs) and a breadth-first flood
// of the same moves as a lower bound.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/map/AStar.h"

namespace {

// Measures three searches over one shared grid, walkability, which refill() writes from a road
// loaded once from a text file. FindPath, TextbookAStar and Flood are first timed alone on three
// targets, with the grid filled before the loop. The hero benchmarks then repeat the long target
// with the refill inside the loop, so their times include rebuilding the grid. A refill must come
// before any search, and the AStar.h searches run between InitializePathfinder() and
// EndPathfinder().
constexpr int kRows = kAStarRows;
constexpr int kColumns = kAStarColumns;
// Cells are numbered row by row: (2, 12) is 2 x 60 + 12 = 132, and dividing by kColumns gives the
// row back, with the column as remainder.
constexpr int kCells = kRows * kColumns;

struct Cell {
    int row;
    int column;
};

const Cell kStart{1, 1};
const Cell kShort{2, 12};
const Cell kLong{38, 58};
const Cell kUnreachable{4, 36};  // an open island off the road

// The road as tile properties: road tiles have a GID whose properties hold
// "waypoint", the rest a GID without properties, as the map's tiles do.
struct Road {
    std::vector<int> gids;  // row-major
    std::map<int, std::map<std::string, std::string>> properties;

    const std::map<std::string, std::string>* propertiesOf(int gid) const {
        auto it = properties.find(gid);
        return it == properties.end() ? nullptr : &it->second;
    }
    // Only the presence of the key counts, not its value. The indices are not checked, so they
    // must lie inside the grid.
    bool walkable(int row, int column) const {
        const auto* props = propertiesOf(gids[static_cast<size_t>(row * kColumns + column)]);
        return props && props->count("waypoint") > 0;
    }
};

// The static is filled on the first call only, so the file is read once and later refills work
// from memory.
const Road& road() {
    static const Road loaded = [] {
        Road r;
        r.properties[3] = {{"waypoint", "1"}};
        std::ifstream in(std::string(AT_FIXTURES_DIR) + "/battle/winding_road.txt");
        std::string line;
        while (std::getline(in, line)) {
            // A short line is padded with blocked tiles and characters past the last column are
            // ignored. Only the number of lines can therefore make the size check below fail; a
            // missing file gives zero tiles.
            for (int c = 0; c < kColumns; ++c)
                r.gids.push_back(c < static_cast<int>(line.size()) && line[c] == '.' ? 3 : 9999);
        }
        if (r.gids.size() != static_cast<size_t>(kCells)) {
            std::fprintf(stderr, "bad road fixture\n");
            std::exit(1);
        }
        return r;
    }();
    return loaded;
}

// Looks up the properties of each tile by GID and string key, a cost that the hero benchmarks time
// along with the search.
void refill() {
    const Road& r = road();
    FillWalkability(kRows, kColumns, [&r](int row, int column) { return r.walkable(row, column); });
}

// Does no range check, so the neighbour loops test the bounds before they call it.
bool blocked(int row, int column) { return walkability[row][column] == kBlocked; }

// Textbook A*: binary heap of (F, cell) with lazy deletion, closed flags and
// per-cell G and parent, cleared before every search.
class TextbookAStar {
public:
    // A cell is expanded once and pushes at most its eight neighbours, so this reserve keeps the
    // heap from growing during a search.
    TextbookAStar() : m_g(kCells), m_parent(kCells), m_closed(kCells) { m_open.reserve(kCells * 8); }

    int find(Cell start, Cell target, std::vector<int>& path) {
        std::fill(m_g.begin(), m_g.end(), kInfinite);
        std::fill(m_closed.begin(), m_closed.end(), 0);
        path.clear();
        // Catches only a blocked target. An open target that is cut off, such as kUnreachable,
        // costs a search of everything the start can reach.
        if (blocked(target.row, target.column)) return kPathNonexistent;
        const int s = start.row * kColumns + start.column;
        const int t = target.row * kColumns + target.column;
        m_open.clear();
        m_g[static_cast<size_t>(s)] = 0;
        // F comes first in the pair, so the heap orders by it and breaks ties by the lower cell
        // index.
        m_open.push({heuristic(start.row, start.column, target), s});
        while (!m_open.empty()) {
            const int cell = m_open.top().second;
            m_open.pop();
            // A cell whose G improves is pushed again and its older entry stays in the heap. The
            // entry with the lower F comes out first and closes the cell; the rest are dropped
            // here.
            if (m_closed[static_cast<size_t>(cell)]) continue;
            m_closed[static_cast<size_t>(cell)] = 1;
            if (cell == t) {
                // The path runs from the target back and leaves out the start, so its size is the
                // number of steps. When start and target are the same it is empty, yet found.
                for (int at = t; at != s; at = m_parent[static_cast<size_t>(at)]) path.push_back(at);
                return kPathFound;
            }
            const int r = cell / kColumns;
            const int c = cell % kColumns;
            for (int dc = -1; dc <= 1; ++dc) {
                for (int dr = -1; dr <= 1; ++dr) {
                    const int nr = r + dr;
                    const int nc = c + dc;
                    if ((dr == 0 && dc == 0) || nr < 0 || nc < 0 || nr >= kRows || nc >= kColumns) continue;
                    if (blocked(nr, nc)) continue;
                    const bool diagonal = dr != 0 && dc != 0;
                    // A diagonal may not cut a corner: going from (1, 1) to (2, 2) needs both (1,
                    // 2) and (2, 1) open.
                    if (diagonal && (blocked(r, nc) || blocked(nr, c))) continue;
                    const int next = nr * kColumns + nc;
                    if (m_closed[static_cast<size_t>(next)]) continue;
                    // Costs are integers: 10 for a straight step and 14 for a diagonal, close to
                    // 10 times the square root of 2.
                    const int g = m_g[static_cast<size_t>(cell)] + (diagonal ? 14 : 10);
                    if (g < m_g[static_cast<size_t>(next)]) {
                        m_g[static_cast<size_t>(next)] = g;
                        m_parent[static_cast<size_t>(next)] = cell;
                        m_open.push({g + heuristic(nr, nc, target), next});
                    }
                }
            }
        }
        return kPathNonexistent;
    }

private:
    // Above any real cost: even 2,399 diagonal steps come to 33,586.
    static constexpr int kInfinite = 1 << 30;
    using Item = std::pair<int, int>;
    // Reaches the protected container of std::priority_queue, which has no reserve or clear of its
    // own. Clearing keeps the capacity, so repeated searches reuse the memory.
    struct Queue : std::priority_queue<Item, std::vector<Item>, std::greater<Item>> {
        void reserve(size_t n) { c.reserve(n); }
        void clear() { c.clear(); }
    };
    static int heuristic(int r, int c, Cell target) {
        // From (1, 1) to (2, 12) this is 10 x (1 + 11) = 120.
        return 10 * (std::abs(r - target.row) + std::abs(c - target.column));
    }

    std::vector<int> m_g;
    // Not cleared between searches: the walk back from the target passes only through cells given
    // a parent in the current one.
    std::vector<int> m_parent;
    std::vector<char> m_closed;
    Queue m_open;
};

// Breadth-first flood with the same moves, stopping at the target.
class Flood {
public:
    Flood() : m_seen(kCells), m_queue(kCells) {}

    bool reach(Cell start, Cell target) {
        // A new stamp makes all earlier marks stale at once, so m_seen needs no clearing. It
        // starts at zero and the first stamp is 1.
        ++m_stamp;
        const int t = target.row * kColumns + target.column;
        int head = 0;
        int tail = 0;
        const int s = start.row * kColumns + start.column;
        m_seen[static_cast<size_t>(s)] = m_stamp;
        m_queue[static_cast<size_t>(tail++)] = s;
        while (head < tail) {
            const int cell = m_queue[static_cast<size_t>(head++)];
            if (cell == t) return true;
            const int r = cell / kColumns;
            const int c = cell % kColumns;
            for (int dc = -1; dc <= 1; ++dc) {
                for (int dr = -1; dr <= 1; ++dr) {
                    const int nr = r + dr;
                    const int nc = c + dc;
                    if ((dr == 0 && dc == 0) || nr < 0 || nc < 0 || nr >= kRows || nc >= kColumns) continue;
                    if (blocked(nr, nc)) continue;
                    if (dr != 0 && dc != 0 && (blocked(r, nc) || blocked(nr, c))) continue;
                    const int next = nr * kColumns + nc;
                    if (m_seen[static_cast<size_t>(next)] == m_stamp) continue;
                    // Marked when queued, not when taken out, so a cell enters the queue once at
                    // most and kCells slots are enough.
                    m_seen[static_cast<size_t>(next)] = m_stamp;
                    m_queue[static_cast<size_t>(tail++)] = next;
                }
            }
        }
        return false;
    }

private:
    std::vector<int> m_seen;
    std::vector<int> m_queue;
    int m_stamp = 0;
};

// The benchmark argument picks the target; labelOf() must keep the same order.
Cell targetOf(int which) {
    switch (which) {
    case 0: return kShort;
    case 1: return kLong;
    default: return kUnreachable;
    }
}

const char* labelOf(int which) {
    switch (which) {
    case 0: return "short";
    case 1: return "long";
    default: return "unreachable";
    }
}

void BM_FindPath(benchmark::State& state) {
    InitializePathfinder();
    refill();
    const Cell target = targetOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Path 1 is also the index under which the label reads pathLength.
        benchmark::DoNotOptimize(FindPath(1, kStart.row, kStart.column, target.row, target.column));
    }
    state.SetLabel(std::string(labelOf(static_cast<int>(state.range(0)))) + ", steps " + std::to_string(pathLength[1]));
    EndPathfinder();
}

void BM_TextbookAStar(benchmark::State& state) {
    refill();
    // Built outside the loop, like the path, so the timed searches reuse their buffers.
    TextbookAStar search;
    std::vector<int> path;
    path.reserve(kCells);
    const Cell target = targetOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(search.find(kStart, target, path));
    state.SetLabel(std::string(labelOf(static_cast<int>(state.range(0)))) + ", steps " + std::to_string(path.size()));
}

void BM_Flood(benchmark::State& state) {
    refill();
    Flood flood;
    const Cell target = targetOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(flood.reach(kStart, target));
    // No step count here, as the flood keeps no parents.
    state.SetLabel(labelOf(static_cast<int>(state.range(0))));
}

// The hero's search: refill from the tile properties, search, tile centres.
void BM_HeroPathSearch(benchmark::State& state) {
    InitializePathfinder();
    std::vector<engine::Point> heroPath;
    heroPath.reserve(kCells);
    for (auto _ : state) {
        // Inside the loop on purpose, so the refill is part of the measured time.
        refill();
        benchmark::DoNotOptimize(
            FindHeroPath(kStart.row, kStart.column, kLong.row, kLong.column, kRows, 8.0f, 8.0f, heroPath));
    }
    state.SetLabel("long, points " + std::to_string(heroPath.size()));
    EndPathfinder();
}

// Pays for the same refill as BM_HeroPathSearch but yields cell indices, not points.
void BM_HeroRefillTextbookAStar(benchmark::State& state) {
    TextbookAStar search;
    std::vector<int> path;
    path.reserve(kCells);
    for (auto _ : state) {
        refill();
        benchmark::DoNotOptimize(search.find(kStart, kLong, path));
    }
    state.SetLabel("long");
}

void BM_HeroRefillFlood(benchmark::State& state) {
    Flood flood;
    for (auto _ : state) {
        refill();
        benchmark::DoNotOptimize(flood.reach(kStart, kLong));
    }
    state.SetLabel("long");
}

}  // namespace

namespace {

// With --benchmark_repetitions, the fastest repetition is the least disturbed
// one on a busy machine.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

// DenseRange(0, 2) runs the arguments 0, 1 and 2: short, long and unreachable.
BENCHMARK(BM_FindPath)->DenseRange(0, 2)->ComputeStatistics("min", fastest);
BENCHMARK(BM_TextbookAStar)->DenseRange(0, 2)->ComputeStatistics("min", fastest);
BENCHMARK(BM_Flood)->DenseRange(0, 2)->ComputeStatistics("min", fastest);
BENCHMARK(BM_HeroPathSearch)->ComputeStatistics("min", fastest);
BENCHMARK(BM_HeroRefillTextbookAStar)->ComputeStatistics("min", fastest);
BENCHMARK(BM_HeroRefillFlood)->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
