/*
 * Turns a parsed layer into a scene node and answers questions about its tiles. Initialisation
 * copies the tiles and properties out of the layer info, so later edits here do not reach the
 * parsed map. Reads and writes by coordinate go through toIndex, which rejects whatever lies
 * outside.
 */
#include "engine/resources/TMXLayer.h"

#include <cmath>

#include "engine/resources/ContentScale.h"

namespace engine {

TMXLayer* TMXLayer::create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    TMXLayer* layer = new TMXLayer();
    if (layer->initWithTilesetInfo(tileset, layerInfo, mapInfo)) {
        // Reached only after a successful init; a layer that failed is deleted directly and must
        // not be in the pool as well.
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!Node::init() || !layerInfo || !mapInfo) return false;
    m_tileset = tileset;
    m_layerName = layerInfo->name;
    m_layerSize = layerInfo->layerSize;
    m_mapTileSize = mapInfo->getTileSize();
    m_tiles = layerInfo->tiles;
    m_properties = layerInfo->properties;
    setVisible(layerInfo->visible);
    // Limits the value to 0..1 before the narrowing to a byte: 0.5 gives 128 and 1.7 gives 255. A
    // NaN comes out as 0.
    const float opacity = std::fmin(std::fmax(layerInfo->opacity, 0.0f), 1.0f);
    setOpacity(uint8_t(std::lround(opacity * 255.0f)));

    const float scale = ContentScale::get();
    // The file's offset is y down.
    setPosition(Point(layerInfo->offset.x, -layerInfo->offset.y) / scale);
    setContentSize(Size(m_layerSize.width * m_mapTileSize.width, m_layerSize.height * m_mapTileSize.height) / scale);
    return true;
}

// Rounds down, then counts row by row: in a layer 10 wide, (3, 2) gives 23 and (3.7, 2) the same.
// Rounding down instead of towards zero makes -0.5 become -1, which is rejected.
bool TMXLayer::toIndex(const Point& tileCoordinate, size_t& index) const {
    const float fx = std::floor(tileCoordinate.x);
    const float fy = std::floor(tileCoordinate.y);
    if (!(fx >= 0.0f && fy >= 0.0f && fx < m_layerSize.width && fy < m_layerSize.height)) return false;  // NaN too
    index = size_t(fy) * size_t(m_layerSize.width) + size_t(fx);
    return index < m_tiles.size();
}

uint32_t TMXLayer::tileGIDAt(const Point& tileCoordinate, uint32_t* flags) const {
    if (flags) *flags = 0;
    size_t index = 0;
    if (!toIndex(tileCoordinate, index)) return 0;
    if (flags) *flags = m_tiles[index] & kTMXTileFlagsMask;
    return m_tiles[index] & kTMXTileGIDMask;
}

uint32_t TMXLayer::tileGIDAt(int x, int y, uint32_t* flags) const {
    if (x < 0 || y < 0) {
        if (flags) *flags = 0;
        return 0;
    }
    return tileGIDAt(Point(float(x), float(y)), flags);
}

void TMXLayer::setTileGID(uint32_t gid, const Point& tileCoordinate, uint32_t flags) {
    size_t index = 0;
    if (!toIndex(tileCoordinate, index)) return;
    // Flip bits inside gid are dropped; only those passed in flags are stored.
    m_tiles[index] = (gid & kTMXTileGIDMask) | (flags & kTMXTileFlagsMask);
}

// Rows count from the top but y goes up: with 10 rows of 32 pixel tiles at scale 1, row 0 is at y
// 288 and row 9 at 0. The coordinate is not checked against the layer.
Point TMXLayer::positionAt(const Point& tileCoordinate) const {
    const float scale = ContentScale::get();
    return Point(tileCoordinate.x * m_mapTileSize.width,
                 (m_layerSize.height - tileCoordinate.y - 1.0f) * m_mapTileSize.height) /
           scale;
}

const Value& TMXLayer::propertyNamed(const std::string& name) const { return valueForKey(m_properties, name); }

}  // namespace engine
