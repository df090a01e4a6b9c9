// The battle map as the battle reads a delivered "map_%d_%d.tmx": layers,
// object lists into the data model, the lanes from the way layers' tiles and
// the hero's path search. Input: 4 bytes (start row and column, target row
// and column of the hero's search), then the TMX file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "game/battle/map/GameMap.h"
#include "game/core/app/DataModel.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    static const std::string path = fuzzsupport::assetDir() + "map_1_1.tmx";
    if (!fuzzsupport::writeFile(path, data + 4, size - 4)) return 0;
    DataModel::getModel()->reset();

    if (GameMap* map = GameMap::gameMapWithTMXFile("map_1_1.tmx")) {
        map->getWaypoint();
        map->findTheBuildAndRecords();
        map->getRoad();
        map->getAStarWaypoint();
        const engine::Point start(float(data[1] % 64), float(data[0] % 64));
        const engine::Point target(float(data[3] % 64), float(data[2] % 64));
        map->getMapWaypoint(start, target, kHeroWaypointType);
        map->getMapWaypoint(target, start, kHeroWaypointType);
        const engine::Size& tile = map->getTileSize();
        map->tileCoordForPosition(engine::Point(start.x * tile.width, start.y * tile.height));
        map->positionForTileCoord(target);
        GameMap::onDelete();
    }
    DataModel::getModel()->reset();
    fuzzsupport::endOfInput();
    return 0;
}
