/*
 * Loads the battle's tile map and turns its layers and objects into points for the rest of the
 * game. One shared map is kept in _gameMap; loading it finds the layers and fills the skill
 * points, path starts and castle point in DataModel. Lanes and roads are filled by separate calls,
 * and lanes come either from numbered objects or from a path search over the way layers. Searches
 * refill the global A* grid and use pathfinder 1, so each result is copied out before the next
 * search.
 */
#include "game/battle/map/GameMap.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/resources/TMXObjectGroup.h"
#include "game/battle/map/AStar.h"
#include "game/core/app/DataModel.h"

using namespace engine;

GameMap* GameMap::_gameMap = nullptr;

namespace {

constexpr uint32_t kNoPropertiesGid = 9999;
// Enough to name any object or layer of a map.
constexpr size_t kNameBuffer = 64;

std::string numbered(const char* pattern, int n) {
    char name[kNameBuffer];
    std::snprintf(name, sizeof(name), pattern, n);
    return name;
}

// Like the one-number form, the pattern must take exactly the ints passed. A longer name is cut to
// 63 characters.
std::string numbered(const char* pattern, int a, int b) {
    char name[kNameBuffer];
    std::snprintf(name, sizeof(name), pattern, a, b);
    return name;
}

// Tile index from a quotient: truncated toward zero, kept within one tile
// beyond either end so that far-off points stay off the map without
// overflowing the int.
int tileIndex(double quotient, int tiles) {
    // Tested first, because converting NaN to int is undefined. With 20 tiles, 25.3 gives 20, -3.2
    // gives -1 and -0.5 gives 0, so a point less than one tile before the edge still counts as
    // tile 0.
    if (std::isnan(quotient)) return -1;
    const double whole = std::trunc(quotient);
    if (whole < -1.0) return -1;
    if (whole > static_cast<double>(tiles)) return tiles;
    return static_cast<int>(whole);
}

// A tile coordinate as an int, far-off values pinned just off the grid.
int gridIndex(float value) {
    if (std::isnan(value)) return -1;
    if (value < -1.0f) return -1;
    // 40 + 60 = 100 lies beyond both the rows and the columns, so one limit serves either
    // coordinate and FindPath rejects it as outside the grid.
    if (value > static_cast<float>(kAStarRows + kAStarColumns)) return kAStarRows + kAStarColumns;
    return static_cast<int>(value);
}

}  // namespace

// The path banks are global, but their buffers live and die with the map object.
GameMap::GameMap() { InitializePathfinder(); }

GameMap::~GameMap() {
    EndPathfinder();
    // Does nothing after onDelete, which has already cleared the pointer; it matters when the map
    // is destroyed another way.
    if (_gameMap == this) _gameMap = nullptr;
}

GameMap* GameMap::gameMapWithTMXFile(const char* file) {
    // The reference from new belongs to _gameMap and is given back by onDelete. An existing map
    // object is loaded again with the new file.
    if (!_gameMap) _gameMap = new GameMap();
    if (!file || !_gameMap->initWithTMXFile(file)) {
        log("GameMap: cannot load map %s", file ? file : "(null)");
        onDelete();
        return nullptr;
    }
    _gameMap->extraInit();
    _gameMap->getSkillPiont();
    _gameMap->getObjectsDate();
    return _gameMap;
}

void GameMap::onDelete() {
    GameMap* map = _gameMap;
    // Cleared before the release, so nothing run by the destructor can reach the dying map through
    // _gameMap.
    _gameMap = nullptr;
    if (map) map->release();
}

void GameMap::extraInit() {
    m_backgroundLayer = layerNamed("Background");
    m_heroWaypointLayer = layerNamed("heroWaypointLayer");
    m_buildableLayer = layerNamed("buildableLayer");

    m_wayLayers.clear();
    // Key 0 is the background and may be null, so loops over the way layers must skip it.
    m_wayLayers[0] = m_backgroundLayer;
    for (int n = 1;; ++n) {
        TMXLayer* layer = layerNamed(numbered("way%d", n));
        // The numbers must run without a gap: with way1, way2 and way4, only the first two are
        // found.
        if (!layer) break;
        m_wayLayers[n] = layer;
    }
    for (const auto& entry : m_wayLayers) {
        // Hiding affects drawing only; the tiles are still read for the path searches.
        if (entry.first > 0) entry.second->setVisible(false);
    }
    if (m_backgroundLayer) m_backgroundLayer->setVisible(false);
}

bool GameMap::objectPoint(const std::string& group, const std::string& name, Point& out) const {
    const TMXObjectGroup* objects = objectGroupNamed(group);
    const ValueMap* object = objects ? objects->objectNamed(name) : nullptr;
    // On failure out keeps the value the caller gave it.
    if (!object) return false;
    out = Point(static_cast<float>(valueForKey(*object, "x").asInt()),
                static_cast<float>(valueForKey(*object, "y").asInt()));
    return true;
}

// Collects objects numbered from 1 until the first missing number. The factor turns map pixels
// into the caller's units: x = 150 with factor 2 gives 300.
template <typename Name>
std::vector<Point> GameMap::numberedPoints(const std::string& group, Name&& name, int factor) const {
    std::vector<Point> points;
    const TMXObjectGroup* objects = objectGroupNamed(group);
    if (!objects) return points;
    for (int n = 1;; ++n) {
        const ValueMap* object = objects->objectNamed(name(n));
        if (!object) break;
        // Whole pixels, scaled before they become floats.
        const int64_t x = valueForKey(*object, "x").asInt();
        const int64_t y = valueForKey(*object, "y").asInt();
        points.emplace_back(static_cast<float>(x * factor), static_cast<float>(y * factor));
    }
    return points;
}

void GameMap::getObjectsDate() {
    DataModel* model = DataModel::getModel();
    Point castle;
    if (!objectPoint("objects", "end", castle)) log("GameMap: no object \"end\" in group \"objects\"");
    // Stored even when the object is missing; the castle is then a default Point.
    model->castlePoint = castle;
    // Path starts share the "skill" group with the skill points but keep map pixels, while the
    // skill points are doubled.
    model->pathStarts = numberedPoints(
        "skill", [](int n) { return numbered("start_%d", n); }, 1);
}

void GameMap::getSkillPiont() {
    DataModel::getModel()->skillPoints = numberedPoints(
        "skill", [](int n) { return numbered("skill%d", n); }, 2);
}

std::vector<Point> GameMap::findTheBuildAndRecords() const {
    return numberedPoints(
        "buildable", [](int n) { return numbered("buildable%d", n); }, 1);
}

void GameMap::getWaypoint() {
    std::map<int, std::vector<Point>>& lanes = DataModel::getModel()->lanes;
    lanes.clear();
    for (int n = 1;; ++n) {
        const std::string group = numbered("way%d", n);
        // A group that exists but has no waypoints still gets an empty lane; the first missing
        // group ends the loop.
        if (!objectGroupNamed(group)) break;
        lanes[n] = numberedPoints(
            group, [](int i) { return numbered("waypoint%d", i); }, 2);
    }
}

void GameMap::getRoad() {
    std::vector<std::vector<Point>>& roads = DataModel::getModel()->roads;
    roads.clear();
    const TMXObjectGroup* group = objectGroupNamed("road");
    if (!group) return;
    // A road exists if its first point does, so road numbers must also run without a gap.
    for (int i = 1; group->objectNamed(numbered("road_%d_%d", i, 1)); ++i) {
        roads.push_back(numberedPoints(
            "road", [i](int j) { return numbered("road_%d_%d", i, j); }, 1));
    }
}

bool GameMap::tileHasProperty(TMXLayer* layer, int row, int column, const char* key) const {
    if (!layer) return false;
    const ValueMap* properties = propertiesForGID(layer->tileGIDAt(column, row));
    // Only the presence of the key counts, not its value.
    return properties && properties->count(key) != 0;
}

void GameMap::getAStarWaypoint() {
    const int rows = static_cast<int>(getMapSize().height);
    const int columns = static_cast<int>(getMapSize().width);
    std::map<int, std::vector<Point>>& lanes = DataModel::getModel()->lanes;
    for (const auto& entry : m_wayLayers) {
        const int n = entry.first;
        TMXLayer* layer = entry.second;
        if (n < 1) continue;

        int startRow = -1, startColumn = -1, targetRow = -1, targetColumn = -1;
        // The same pass over the grid also finds the start and end tiles; if there are several,
        // the last in row order wins. Tiles beyond the 40 x 60 grid are not asked. The end tile
        // needs "waypoint" too, because FindPath refuses a blocked target.
        FillWalkability(rows, columns, [&](int r, int c) {
            if (tileHasProperty(layer, r, c, "start")) {
                startRow = r;
                startColumn = c;
            }
            if (tileHasProperty(layer, r, c, "end")) {
                targetRow = r;
                targetColumn = c;
            }
            return tileHasProperty(layer, r, c, "waypoint");
        });
        std::vector<Point>& lane = lanes[n];
        lane.clear();
        if (startRow < 0 || targetRow < 0) {
            log("GameMap: way layer %d has no start or end tile", n);
            continue;
        }
        pathStatus[1] = FindPath(1, startRow, startColumn, targetRow, targetColumn);
        if (pathStatus[1] == kPathFound) {
            // The stored path begins after the start tile, so the start is added here.
            lane.push_back(positionForTileCoord(Point(static_cast<float>(startColumn), static_cast<float>(startRow))));
        }
        for (int step = 1; step <= pathLength[1]; ++step) {
            // The path stores the row as X and the column as Y, so the two are swapped for a
            // Point. The results are lower-left tile corners in map pixels, not doubled centres as
            // in FindHeroPath.
            lane.push_back(positionForTileCoord(
                Point(static_cast<float>(ReadPathY(1, step)), static_cast<float>(ReadPathX(1, step)))));
        }
    }
}

Point GameMap::tileCoordForPosition(const Point& position) const {
    const Size& tile = getTileSize();
    const Size& map = getMapSize();
    const int columns = static_cast<int>(map.width);
    const int rows = static_cast<int>(map.height);
    const int column = tileIndex(static_cast<double>(position.x) / tile.width, columns);
    const double mapHeight = static_cast<double>(map.height) * tile.height;
    // Rows count down from the top while y grows upward. With 10 rows of height 32, y = 300 gives
    // 20 / 32, row 0, and y = 10 gives 310 / 32, row 9.
    const int row = tileIndex((mapHeight - static_cast<double>(position.y)) / tile.height, rows);
    return Point(static_cast<float>(column), static_cast<float>(row));
}

Point GameMap::positionForTileCoord(const Point& tileCoord) const {
    const Size& tile = getTileSize();
    const float x = tileCoord.x * tile.width;
    // Lower-left corner of the tile: with 10 rows of height 32, row 0 gives y = 288 and row 9
    // gives 0.
    const float y = (getMapSize().height - tileCoord.y - 1.0f) * tile.height;
    return Point(x, y);
}

uint32_t GameMap::getWaypoinLayertGid(const Point& tileCoord, WaypointType type) const {
    // Other types get the same gid for every tile, so the whole map is then either walkable or
    // blocked.
    if (type != kHeroWaypointType) return kNoPropertiesGid;
    if (!m_backgroundLayer) return 0;
    return m_backgroundLayer->tileGIDAt(tileCoord);
}

void GameMap::getMapWaypoint(const Point& startTile, const Point& targetTile, WaypointType type) {
    const int rows = static_cast<int>(getMapSize().height);
    const int columns = static_cast<int>(getMapSize().width);
    FillWalkability(rows, columns, [&](int r, int c) {
        const uint32_t gid = getWaypoinLayertGid(Point(static_cast<float>(c), static_cast<float>(r)), type);
        const ValueMap* properties = propertiesForGID(gid);
        return properties && properties->count("waypoint") != 0;
    });
    // Tile points hold the column in x and the row in y, but FindHeroPath wants the row first.
    // heroPath is cleared and refilled there, and the outcome stays in pathStatus[1].
    FindHeroPath(gridIndex(startTile.y), gridIndex(startTile.x), gridIndex(targetTile.y), gridIndex(targetTile.x), rows,
                 getTileSize().width, getTileSize().height, DataModel::getModel()->heroPath);
}

int GameMap::updataMap(const char*) { return 0; }

void GameMap::clearWaypointList(int) {}
