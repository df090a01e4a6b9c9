/*
 * Calls the lookups of a loaded map and drops their results, so a harness exercises them on
 * whatever the file held. Layers come from the map info and are paired by name with the map's own
 * layer objects; object groups and one map property follow. A null map ends the walk at once, and
 * a missing info skips only the layers.
 */
#pragma once

#include "engine/resources/TMXLayer.h"
#include "engine/resources/TMXMapInfo.h"
#include "engine/resources/TMXTiledMap.h"

namespace fuzzsupport {

// Reads back what a loaded map holds the way the battle map does: every
// tile of every layer with its properties, and every object's position.
inline void walkMap(engine::TMXTiledMap* map) {
    if (!map) return;
    const engine::TMXMapInfo* info = map->getMapInfo();
    if (info) {
        for (const auto& layerInfo : info->getLayers()) {
            const int width = int(layerInfo->layerSize.width);
            const int height = int(layerInfo->layerSize.height);
            engine::TMXLayer* layer = map->layerNamed(layerInfo->name);
            // Goes one step outside the layer on both sides: a height of 3 gives rows -1 to 3. The
            // cap of 64 bounds the work when a file declares a huge size.
            for (int y = -1; y <= height && y < 64; ++y) {
                for (int x = -1; x <= width && x < 64; ++x) {
                    uint32_t flags = 0;
                    const uint32_t gid = layerInfo->tileGIDAt(x, y, &flags);
                    map->propertiesForGID(gid);
                    info->tilesetForGID(gid);
                    if (layer) {
                        layer->tileGIDAt(x, y);
                        layer->positionAt(engine::Point(float(x), float(y)));
                    }
                }
            }
            if (layer) layer->setTileGID(1, engine::Point(0, 0));
        }
    }
    for (const auto& group : map->getObjectGroups()) {
        for (const engine::Value& object : group->getObjects()) {
            const engine::ValueMap& fields = object.asValueMap();
            engine::valueForKey(fields, "x").asFloat();
            engine::valueForKey(fields, "y").asFloat();
            engine::valueForKey(fields, "name").asString();
        }
        group->objectNamed("end");
    }
    map->propertyNamed("title");
}

}  // namespace fuzzsupport
