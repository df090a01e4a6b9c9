#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/TMXLayer.h"
#include "engine/resources/TMXMapInfo.h"
#include "engine/resources/TMXObjectGroup.h"
#include "engine/resources/Value.h"
#include "engine/scene/Node.h"

namespace engine {

// An orthogonal TMX tile map as a node: one TMXLayer child per tile layer
// (z-order and tag = the layer's index in the file), and the map's object
// groups, tile properties and map properties. Object coordinates stay in the
// file's pixels (y up, see TMXObjectGroup).
//
// Game maps derive from it: construct, then initWithTMXFile.
class TMXTiledMap : public Node {
public:
    // Null when the file cannot be read or is not a usable orthogonal map.
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourcePath);

    virtual bool initWithTMXFile(const std::string& tmxFile);
    virtual bool initWithXML(const std::string& xml, const std::string& resourcePath);

    std::string getClassName() const override { return "TMXTiledMap"; }
    std::string describeExtra() const override;

    // Null when the map has no layer or group of that name.
    TMXLayer* layerNamed(const std::string& name) const;
    TMXObjectGroup* objectGroupNamed(const std::string& name) const;
    // Properties of a tile (flip bits ignored); null when it has none.
    const ValueMap* propertiesForGID(uint32_t gid) const;
    const Value& propertyNamed(const std::string& name) const;

    const Size& getMapSize() const { return m_mapSize; }    // tiles
    const Size& getTileSize() const { return m_tileSize; }  // pixels
    const ValueMap& getProperties() const;
    const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const;
    TMXMapInfo* getMapInfo() const { return m_mapInfo.get(); }

protected:
    TMXTiledMap() = default;

private:
    bool buildFrom(TMXMapInfo* info);

    RefPtr<TMXMapInfo> m_mapInfo;
    Size m_mapSize;
    Size m_tileSize;
    std::vector<RefPtr<TMXLayer>> m_layers;  // the layer children, in file order
};

}  // namespace engine
