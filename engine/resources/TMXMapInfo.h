#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/TMXLayerInfo.h"
#include "engine/resources/TMXObjectGroup.h"
#include "engine/resources/TMXTilesetInfo.h"
#include "engine/resources/Value.h"

namespace engine {

// What a TMX tile map file holds: map size in tiles, tile size in pixels,
// tilesets (also external .tsx ones) with their per-tile properties, tile
// layers, object groups and the map's own properties.
//
// Layer data may be XML <tile gid> elements, CSV, or base64 with no, zlib or
// gzip compression. A layer whose data cannot be read (unknown encoding or
// compression, broken base64 or stream, fewer GIDs than its size needs) is
// left out with a log line; the rest of the map still loads. A file that is
// missing, not well-formed, or has no usable map size gives null.
class TMXMapInfo : public Ref {
public:
    enum class Orientation { Orthogonal, Isometric, Staggered, Hexagonal };

    // Through the file utilities' search paths.
    static TMXMapInfo* create(const std::string& tmxFile);
    // resourcePath: folder (with or without a trailing slash) that external
    // tilesets and pictures are relative to; name is used in log lines.
    static TMXMapInfo* createWithXML(const std::string& xml, const std::string& resourcePath,
                                     const std::string& name = "<memory>");

    const std::string& getTMXFileName() const { return m_fileName; }
    Orientation getOrientation() const { return m_orientation; }
    const Size& getMapSize() const { return m_mapSize; }    // tiles
    const Size& getTileSize() const { return m_tileSize; }  // pixels
    const ValueMap& getProperties() const { return m_properties; }
    const Value& propertyNamed(const std::string& name) const;

    const std::vector<RefPtr<TMXTilesetInfo>>& getTilesets() const { return m_tilesets; }
    const std::vector<RefPtr<TMXLayerInfo>>& getLayers() const { return m_layers; }
    const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return m_objectGroups; }

    // Null when there is none of that name.
    TMXLayerInfo* layerNamed(const std::string& name) const;
    TMXObjectGroup* objectGroupNamed(const std::string& name) const;
    // Properties of a tile (flip bits ignored); null when the tile has none.
    const ValueMap* propertiesForGID(uint32_t gid) const;
    const std::map<uint32_t, ValueMap>& getTileProperties() const { return m_tileProperties; }
    // The tileset a GID belongs to (the one with the largest first GID not above it).
    TMXTilesetInfo* tilesetForGID(uint32_t gid) const;

protected:
    TMXMapInfo() = default;

private:
    friend struct TMXParser;

    std::string m_fileName;
    std::string m_resourcePath;
    Orientation m_orientation = Orientation::Orthogonal;
    Size m_mapSize;
    Size m_tileSize;
    ValueMap m_properties;
    std::vector<RefPtr<TMXTilesetInfo>> m_tilesets;
    std::vector<RefPtr<TMXLayerInfo>> m_layers;
    std::vector<RefPtr<TMXObjectGroup>> m_objectGroups;
    std::map<uint32_t, ValueMap> m_tileProperties;
};

}  // namespace engine
