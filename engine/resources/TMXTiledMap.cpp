/*
 * Turns a parsed tile map into a node with one child per layer that can be created. Each create
 * function runs its init function, and both init functions end in buildFrom, which checks the
 * parsed info, drops the layers of an earlier build and adds the new ones. Lookups of groups and
 * properties pass through to the info kept in m_mapInfo, and give null or empty results until a
 * build has succeeded.
 */
#include "engine/resources/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/resources/ContentScale.h"

namespace engine {
namespace {

// getProperties and getObjectGroups return references, so their empty results must outlive the
// call.
const ValueMap kNoProperties;
const std::vector<RefPtr<TMXObjectGroup>> kNoGroups;

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    TMXTiledMap* map = new TMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourcePath) {
    TMXTiledMap* map = new TMXTiledMap();
    if (map->initWithXML(xml, resourcePath)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    return buildFrom(TMXMapInfo::create(tmxFile));
}

bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& resourcePath) {
    if (!Node::init()) return false;
    return buildFrom(TMXMapInfo::createWithXML(xml, resourcePath));
}

// Both refusals come before any member is changed, so a failed second init keeps the earlier map
// info and layers.
bool TMXTiledMap::buildFrom(TMXMapInfo* info) {
    if (!info) return false;  // the parser has logged why
    if (info->getOrientation() != TMXMapInfo::Orientation::Orthogonal) {
        log("tmx: only orthogonal maps are supported: %s", info->getTMXFileName().c_str());
        return false;
    }
    // A second init replaces what the first built.
    for (const RefPtr<TMXLayer>& layer : m_layers) {
        // A layer that has since been given another parent stays there and is only dropped from
        // m_layers.
        if (layer->getParent() == this) removeChild(layer.get(), true);
    }
    m_layers.clear();

    m_mapInfo = info;
    m_mapSize = info->getMapSize();
    m_tileSize = info->getTileSize();
    const float scale = ContentScale::get();
    // Pixels become points here: 10 tiles of 32 pixels at scale 2 give a width of 160.
    setContentSize(Size(m_mapSize.width * m_tileSize.width, m_mapSize.height * m_tileSize.height) / scale);

    int index = 0;
    for (const RefPtr<TMXLayerInfo>& layerInfo : info->getLayers()) {
        TMXTilesetInfo* tileset = nullptr;
        // The first non-empty cell picks the tileset for the whole layer: cells 0, 0, 5 look up
        // GID 5. A layer of empty cells passes on a null tileset.
        for (uint32_t gid : layerInfo->tiles) {
            if ((gid & kTMXTileGIDMask) != 0) {
                tileset = info->tilesetForGID(gid);
                break;
            }
        }
        TMXLayer* layer = TMXLayer::create(tileset, layerInfo.get(), info);
        // A layer that cannot be created uses up no index, so z-orders and tags have no gaps: if
        // the second of three fails, the third gets 1.
        if (!layer) continue;
        addChild(layer, index, index);
        m_layers.emplace_back(layer);
        ++index;
    }
    return true;
}

std::string TMXTiledMap::describeExtra() const { return m_mapInfo ? m_mapInfo->getTMXFileName() : std::string(); }

TMXLayer* TMXTiledMap::layerNamed(const std::string& name) const {
    for (const RefPtr<TMXLayer>& layer : m_layers) {
        // A layer taken out of the map by hand is no longer its layer.
        if (layer->getParent() == this && layer->getLayerName() == name) return layer.get();
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::objectGroupNamed(const std::string& name) const {
    return m_mapInfo ? m_mapInfo->objectGroupNamed(name) : nullptr;
}

const ValueMap* TMXTiledMap::propertiesForGID(uint32_t gid) const {
    return m_mapInfo ? m_mapInfo->propertiesForGID(gid) : nullptr;
}

const Value& TMXTiledMap::propertyNamed(const std::string& name) const {
    return m_mapInfo ? m_mapInfo->propertyNamed(name) : Value::null();
}

const ValueMap& TMXTiledMap::getProperties() const { return m_mapInfo ? m_mapInfo->getProperties() : kNoProperties; }

const std::vector<RefPtr<TMXObjectGroup>>& TMXTiledMap::getObjectGroups() const {
    return m_mapInfo ? m_mapInfo->getObjectGroups() : kNoGroups;
}

}  // namespace engine
