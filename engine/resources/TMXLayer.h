#pragma once

#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/TMXLayerInfo.h"
#include "engine/resources/TMXMapInfo.h"
#include "engine/resources/TMXTilesetInfo.h"
#include "engine/resources/Value.h"
#include "engine/scene/Node.h"

namespace engine {

// One tile layer of a tile map. Headless: it keeps the GIDs and answers
// questions about them; nothing is drawn. Tile coordinates count columns from
// the left and rows from the top, as the file stores them.
class TMXLayer : public Node {
public:
    static TMXLayer* create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    std::string getClassName() const override { return "TMXLayer"; }
    std::string describeExtra() const override { return m_layerName; }

    // GID with the flip bits masked off; 0 outside the layer (also for
    // negative or fractional coordinates below zero). flags gets the flip bits.
    uint32_t tileGIDAt(const Point& tileCoordinate, uint32_t* flags = nullptr) const;
    uint32_t tileGIDAt(int x, int y, uint32_t* flags = nullptr) const;
    // Changes a tile; ignored outside the layer.
    void setTileGID(uint32_t gid, const Point& tileCoordinate, uint32_t flags = 0);
    void removeTileAt(const Point& tileCoordinate) { setTileGID(0, tileCoordinate); }

    // Lower-left corner of a tile in the layer's space (points, y up).
    Point positionAt(const Point& tileCoordinate) const;

    const std::string& getLayerName() const { return m_layerName; }
    void setLayerName(const std::string& name) { m_layerName = name; }
    const Size& getLayerSize() const { return m_layerSize; }      // tiles
    const Size& getMapTileSize() const { return m_mapTileSize; }  // pixels
    // The tileset of the layer's first tile; null for an empty layer.
    TMXTilesetInfo* getTileSet() const { return m_tileset.get(); }
    const ValueMap& getProperties() const { return m_properties; }
    const Value& propertyNamed(const std::string& name) const;

protected:
    TMXLayer() = default;
    bool initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

private:
    bool toIndex(const Point& tileCoordinate, size_t& index) const;

    std::string m_layerName;
    Size m_layerSize;
    Size m_mapTileSize;
    std::vector<uint32_t> m_tiles;
    RefPtr<TMXTilesetInfo> m_tileset;
    ValueMap m_properties;
};

}  // namespace engine
