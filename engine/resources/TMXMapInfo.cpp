/*
 * Reads a TMX map from XML into a TMXMapInfo and then answers lookups by name or GID. Loading from
 * a file ends in the same path as loading from a string: a parser is set on a fresh map object,
 * checks the root element, stores the map's sizes and walks the children in document order. The
 * sizes have to be set before the walk, since layers take them as defaults and objects are flipped
 * by the map's height. A fault in the root gives no map at all, while a bad layer or external
 * tileset is logged and left out.
 */
#include "engine/resources/TMXMapInfo.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/resources/Base64.h"
#include "engine/resources/Inflate.h"

namespace engine {
namespace {

// Far above any map the game ships; keeps a broken size from asking for
// gigabytes. A side of the map or of a layer is at most kMaxMapSide tiles, all
// layers of a map together hold at most kMaxMapTiles, and a layer's data may
// inflate to at most the bytes of a full-size layer.
constexpr int kMaxMapSide = 1024;
// Room for four layers of the largest size: 4 x 1024 x 1024 = 4194304 tiles.
constexpr size_t kMaxMapTiles = 4u * 1024u * 1024u;
// Four bytes for each GID, as readLayerData unpacks them.
constexpr size_t kMaxLayerBytes = size_t(kMaxMapSide) * size_t(kMaxMapSide) * 4u;

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

std::string joinPath(const std::string& folder, const std::string& file) {
    // An absolute path stays as it is, and an empty name stays empty instead of turning into the
    // bare folder. Otherwise "maps" and "a.tsx" give "maps/a.tsx".
    if (file.empty() || file[0] == '/') return file;
    return withSlash(folder) + file;
}

// Whole pixels, as the object dictionaries keep them; 0 for a number that is
// not finite or lies beyond a billion pixels.
int wholePixels(double v) {
    // Converting a double that does not fit an int is undefined, so such values are sorted out
    // first; a billion still fits.
    if (!std::isfinite(v) || std::fabs(v) > 1.0e9) return 0;
    // Cuts towards zero: 12.9 gives 12 and -12.9 gives -12.
    return int(v);
}

int wholePixels(const pugi::xml_attribute& attribute) { return wholePixels(attribute.as_double(0.0)); }

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

// Collects the <property> entries of an element as strings, whatever type the file declares for
// them. Entries without a name are skipped, and of two with the same name the later one wins. An
// element without properties gives an empty map.
ValueMap readProperties(const pugi::xml_node& owner) {
    ValueMap properties;
    for (pugi::xml_node property : owner.child("properties").children("property")) {
        const char* name = property.attribute("name").value();
        if (!*name) continue;
        // Tested for presence, not content: an attribute written as value="" gives an empty string
        // and does not fall back to the element's text.
        pugi::xml_attribute value = property.attribute("value");
        // Multi-line texts are written as the element's content.
        properties[name] = Value(std::string(value ? value.value() : property.text().get()));
    }
    return properties;
}

// Appends the numbers of a comma separated list to out. Empty cells are skipped and not read as 0,
// so "1,,2," gives two values; the caller's count check then notices a short layer. On failure out
// may already hold the values read so far.
bool parseCsv(const char* text, std::vector<uint32_t>& out, std::string& error) {
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        if (*p == ',') {
            ++p;
            continue;
        }
        if (!*p) break;
        // Tested before strtoull, which would accept a sign and wrap "-1" round to a huge number.
        if (*p < '0' || *p > '9') {
            error = "bad CSV character";
            return false;
        }
        // strtoull sets errno on overflow but does not clear it on success, so an old value would
        // look like an error.
        errno = 0;
        char* end = nullptr;
        const unsigned long long v = std::strtoull(p, &end, 10);
        // ERANGE catches what does not fit unsigned long long, the comparison what does not fit
        // the 32 bits of a GID.
        if (errno == ERANGE || v > 0xFFFFFFFFull) {
            error = "CSV value out of range";
            return false;
        }
        out.push_back(uint32_t(v));
        p = end;
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        // Two numbers with only blanks between them, as in "1 2", are an error and not two tiles.
        if (*p && *p != ',') {
            error = "bad CSV separator";
            return false;
        }
    }
    return true;
}

}  // namespace

// The state of one parse. It writes straight into the map it refers to, so the map has to outlive
// it, and a parser serves a single map because tileCount keeps growing across layers and nested
// groups.
struct TMXParser {
    TMXMapInfo& map;
    std::string name;
    size_t tileCount = 0;  // tiles of the layers kept so far

    // Reads a <tileset> element, whether it stands in the map or is the root of its own file.
    // firstGid is passed in because an external file does not know its place in the map; folder is
    // the one that image paths are relative to.
    void parseTileset(const pugi::xml_node& node, uint32_t firstGid, const std::string& folder) {
        RefPtr<TMXTilesetInfo> tileset = TMXTilesetInfo::create();
        tileset->firstGid = firstGid;
        tileset->name = node.attribute("name").value();
        tileset->tileSize =
            Size(float(node.attribute("tilewidth").as_int()), float(node.attribute("tileheight").as_int()));
        tileset->spacing = node.attribute("spacing").as_int();
        tileset->margin = node.attribute("margin").as_int();
        tileset->tileCount = node.attribute("tilecount").as_int();
        pugi::xml_node image = node.child("image");
        if (image) {
            tileset->sourceImage = image.attribute("source").value();
            tileset->sourceImagePath = joinPath(folder, tileset->sourceImage);
            tileset->imageSize =
                Size(float(image.attribute("width").as_int()), float(image.attribute("height").as_int()));
        }
        for (pugi::xml_node tile : node.children("tile")) {
            pugi::xml_attribute id = tile.attribute("id");
            if (!id) continue;
            ValueMap properties = readProperties(tile);
            if (properties.empty()) continue;
            // Tile ids count from 0 within the tileset, while the map's table is keyed by GID:
            // with firstGid 101, tile 4 is stored under 105.
            const uint32_t gid = (firstGid + id.as_uint()) & kTMXTileGIDMask;
            map.m_tileProperties[gid] = std::move(properties);
        }
        map.m_tilesets.push_back(tileset);
    }

    // Handles a tileset as the map lists it: either complete in place, or only a first GID and the
    // path of a file holding the rest. When that file cannot be read or parsed, the tileset is
    // missing from the map but loading goes on.
    void parseTilesetEntry(const pugi::xml_node& node) {
        const uint32_t firstGid = node.attribute("firstgid").as_uint(1);
        const char* source = node.attribute("source").value();
        if (!*source) {
            parseTileset(node, firstGid, map.m_resourcePath);
            return;
        }
        const std::string path = joinPath(map.m_resourcePath, source);
        std::vector<uint8_t> bytes;
        if (!FileUtils::getInstance()->getFileData(path, bytes) || bytes.empty()) {
            log("tmx: cannot read tileset %s of %s", path.c_str(), name.c_str());
            return;
        }
        // Owns the nodes, so it has to live until parseTileset has finished with root.
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
        pugi::xml_node root = doc.child("tileset");
        // Both tests are needed: a broken document may still have a <tileset> element in the part
        // that was read, and a well-formed one may have another root.
        if (!result || !root) {
            log("tmx: bad tileset %s of %s: %s", path.c_str(), name.c_str(),
                result ? "no <tileset> element" : result.description());
            return;
        }
        // Images are looked up beside the tileset file, which may lie in another folder than the
        // map.
        parseTileset(root, firstGid, folderOf(path));
    }

    // Appends the layer's raw GIDs, flip bits included, from any of the accepted forms: <tile>
    // elements, CSV, or base64 that is plain, zlib or gzip. On failure it returns false with error
    // set, and tiles may be partly filled. The number of tiles is left for parseLayer to check.
    bool readLayerData(const pugi::xml_node& data, std::vector<uint32_t>& tiles, std::string& error) {
        if (data.child("chunk")) {
            error = "infinite maps (chunks) are not supported";
            return false;
        }
        const std::string encoding = data.attribute("encoding").value();
        const std::string compression = data.attribute("compression").value();
        if (encoding.empty()) {
            if (!compression.empty()) {
                error = "compression \"" + compression + "\" without an encoding";
                return false;
            }
            for (pugi::xml_node tile : data.children("tile")) {
                // A <tile> without a gid counts as 0 and still takes its place; skipping it would
                // shift the tiles after it.
                const unsigned long long gid = tile.attribute("gid").as_ullong(0);
                tiles.push_back(uint32_t(gid & 0xFFFFFFFFull));
            }
            return true;
        }
        if (encoding == "csv") {
            if (!compression.empty()) {
                error = "compression \"" + compression + "\" with CSV";
                return false;
            }
            return parseCsv(data.text().get(), tiles, error);
        }
        if (encoding != "base64") {
            error = "unknown encoding \"" + encoding + "\"";
            return false;
        }
        if (!compression.empty() && compression != "zlib" && compression != "gzip") {
            error = "unsupported compression \"" + compression + "\"";
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!base64Decode(data.text().get(), bytes)) {
            error = "broken base64 data";
            return false;
        }
        if (!compression.empty()) {
            std::vector<uint8_t> inflated;
            bool tooLarge = false;
            // The limit stops a small piece of compressed data from growing into a huge buffer;
            // tooLarge tells that case from damaged data in the message.
            if (!inflateBytes(bytes.data(), bytes.size(), inflated, kMaxLayerBytes, &tooLarge)) {
                error = tooLarge ? compression + " data inflates past " + std::to_string(kMaxLayerBytes) + " bytes"
                                 : "broken " + compression + " data";
                return false;
            }
            bytes.swap(inflated);
        }
        // The loop below reads four bytes at a time and would run past the end if some were left
        // over.
        if (bytes.size() % 4 != 0) {
            error = "data is not a whole number of GIDs";
            return false;
        }
        tiles.reserve(bytes.size() / 4);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            // The lowest byte comes first in the data, and building the value by shifts makes the
            // result independent of the machine's byte order. The bytes 05 00 00 80 give
            // 0x80000005, which is GID 5 with the horizontal flip bit.
            tiles.push_back(uint32_t(bytes[i]) | (uint32_t(bytes[i + 1]) << 8) | (uint32_t(bytes[i + 2]) << 16) |
                            (uint32_t(bytes[i + 3]) << 24));
        }
        return true;
    }

    // Adds a layer only once its size and data have passed the checks, so a layer in the map has
    // exactly width x height tiles. A layer that fails is logged and left out.
    void parseLayer(const pugi::xml_node& node) {
        const std::string layerName = node.attribute("name").value();
        // A layer without a size of its own takes the map's.
        const int width = node.attribute("width").as_int(int(map.m_mapSize.width));
        const int height = node.attribute("height").as_int(int(map.m_mapSize.height));
        // With both sides limited here, the product below is at most 1048576 and cannot overflow.
        if (width <= 0 || height <= 0 || width > kMaxMapSide || height > kMaxMapSide) {
            log("tmx: layer \"%s\" of %s left out: bad size %dx%d (at most %d tiles a side)", layerName.c_str(),
                name.c_str(), width, height, kMaxMapSide);
            return;
        }
        const size_t expected = size_t(width) * size_t(height);
        // Tested before the data is decoded, so a layer over the limit costs no memory for its
        // tiles.
        if (tileCount + expected > kMaxMapTiles) {
            log("tmx: layer \"%s\" of %s left out: its %zu tiles would take the map past %zu tiles", layerName.c_str(),
                name.c_str(), expected, kMaxMapTiles);
            return;
        }

        std::vector<uint32_t> tiles;
        std::string error;
        pugi::xml_node data = node.child("data");
        if (!data) {
            error = "no <data>";
        } else if (readLayerData(data, tiles, error) && tiles.size() < expected) {
            error = "data too short: " + std::to_string(tiles.size()) + " of " + std::to_string(expected) + " tiles";
        }
        if (!error.empty()) {
            log("tmx: layer \"%s\" of %s left out: %s", layerName.c_str(), name.c_str(), error.c_str());
            return;
        }
        // Surplus tiles are cut off, while missing ones above reject the layer.
        if (tiles.size() > expected) {
            log("tmx: layer \"%s\" of %s: %zu tiles beyond its size ignored", layerName.c_str(), name.c_str(),
                tiles.size() - expected);
            tiles.resize(expected);
        }

        RefPtr<TMXLayerInfo> layer = TMXLayerInfo::create();
        layer->name = layerName;
        layer->layerSize = Size(float(width), float(height));
        // Hands over the tile buffer without copying it; tiles is empty from here on.
        layer->tiles.swap(tiles);
        layer->visible = node.attribute("visible").as_int(1) != 0;
        layer->opacity = node.attribute("opacity").as_float(1.0f);
        layer->offset = Point(node.attribute("offsetx").as_float(), node.attribute("offsety").as_float());
        layer->properties = readProperties(node);
        map.m_layers.push_back(layer);
        // Raised only for layers that were kept, so rejected ones do not use up the map's
        // allowance.
        tileCount += expected;
    }

    // Stops at the first malformed pair and keeps the points before it: "0,0 32.5,-16 x" gives (0,
    // 0) and (32, -16). The y values stay as written; they are not flipped the way an object's own
    // y is.
    static ValueVector readPoints(const char* text) {
        // "x1,y1 x2,y2 ..."
        ValueVector points;
        const char* p = text;
        while (*p) {
            while (*p == ' ') ++p;
            if (!*p) break;
            char* end = nullptr;
            const double x = std::strtod(p, &end);
            // strtod leaves end at p when it finds no number; without that test and the one for y
            // the loop could go on without moving forward.
            if (end == p || *end != ',') break;
            p = end + 1;
            const double y = std::strtod(p, &end);
            if (end == p) break;
            p = end;
            ValueMap point;
            point["x"] = Value(wholePixels(x));
            point["y"] = Value(wholePixels(y));
            points.emplace_back(std::move(point));
        }
        return points;
    }

    // Turns each <object> into a dictionary with whole-pixel positions, y counted from the bottom
    // of the map. The group's offset is already included in each object's x and y, although the
    // group also keeps it.
    void parseObjectGroup(const pugi::xml_node& node) {
        RefPtr<TMXObjectGroup> group = TMXObjectGroup::create();
        group->setGroupName(node.attribute("name").value());
        const Point offset(node.attribute("offsetx").as_float(), node.attribute("offsety").as_float());
        group->setPositionOffset(offset);
        group->getProperties() = readProperties(node);
        // Fits an int because parse() limits the map's height to a billion pixels.
        const int mapHeightPixels = int(map.m_mapSize.height * map.m_tileSize.height);

        for (pugi::xml_node objectNode : node.children("object")) {
            ValueMap object;
            object["name"] = Value(std::string(objectNode.attribute("name").value()));
            pugi::xml_attribute type = objectNode.attribute("type");
            // Either attribute may name the kind of object; "type" wins when both are there.
            if (!type) type = objectNode.attribute("class");
            object["type"] = Value(std::string(type.value()));
            if (pugi::xml_attribute id = objectNode.attribute("id")) object["id"] = Value(id.as_int());
            if (pugi::xml_attribute gid = objectNode.attribute("gid")) {
                // The flip bits are dropped, so the value can be compared with plain tile GIDs.
                object["gid"] = Value(int64_t(gid.as_ullong() & kTMXTileGIDMask));
            }
            const int width = wholePixels(objectNode.attribute("width"));
            const int height = wholePixels(objectNode.attribute("height"));
            // Position and offset are cut to whole pixels separately before they are added: 10.7
            // with an offset of 0.6 gives 10, not 11.
            const long long x = static_cast<long long>(wholePixels(objectNode.attribute("x"))) + wholePixels(offset.x);
            const long long y = static_cast<long long>(wholePixels(objectNode.attribute("y"))) + wholePixels(offset.y);
            object["x"] = Value(clampToInt(x));
            // Moves the origin from the top of the map to the bottom: in a map 320 pixels high, an
            // object at y 64 with height 32 gets 320 - 64 - 32 = 224. Each part can reach a
            // billion or more, so the sum is done in long long and clamped afterwards.
            object["y"] = Value(clampToInt(mapHeightPixels - y - height));
            object["width"] = Value(width);
            object["height"] = Value(height);
            if (pugi::xml_node polygon = objectNode.child("polygon")) {
                object["points"] = Value(readPoints(polygon.attribute("points").value()));
            }
            if (pugi::xml_node polyline = objectNode.child("polyline")) {
                object["polylinePoints"] = Value(readPoints(polyline.attribute("points").value()));
            }
            // Comes last, so a custom property replaces a built-in entry of the same name, and
            // does so with a string value.
            for (auto& property : readProperties(objectNode)) object[property.first] = std::move(property.second);
            group->getObjects().emplace_back(std::move(object));
        }
        map.m_objectGroups.push_back(group);
    }

    // Dispatches child elements by tag and ignores tags it does not know. Since groups are entered
    // where they stand, layers, tilesets and object groups end up in the map in document order.
    void parseChildren(const pugi::xml_node& parent, int depth) {
        // Bounds the recursion, so that a deeply nested file cannot exhaust the stack; what lies
        // deeper is skipped and the rest of the map is kept.
        if (depth > 32) {
            log("tmx: layer groups nested too deep in %s", name.c_str());
            return;
        }
        for (pugi::xml_node child : parent.children()) {
            if (child.type() != pugi::node_element) continue;
            const char* tag = child.name();
            if (std::strcmp(tag, "tileset") == 0) {
                parseTilesetEntry(child);
            } else if (std::strcmp(tag, "layer") == 0) {
                parseLayer(child);
            } else if (std::strcmp(tag, "objectgroup") == 0) {
                parseObjectGroup(child);
            } else if (std::strcmp(tag, "group") == 0) {
                parseChildren(child, depth + 1);  // layer folders: their layers count as the map's own
            }
        }
    }

    // Returns false only for faults of the document or its root element; problems further down are
    // logged by the functions that meet them. After a false return the map may be partly filled,
    // and createWithXML discards it.
    bool parse(const std::string& xml) {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
        if (!result) {
            log("tmx: not well-formed XML in %s: %s at offset %ld", name.c_str(), result.description(),
                static_cast<long>(result.offset));
            return false;
        }
        pugi::xml_node root = doc.child("map");
        if (!root) {
            log("tmx: no <map> element in %s", name.c_str());
            return false;
        }
        const std::string orientation = root.attribute("orientation").value();
        // A map that names no orientation is taken as orthogonal, but an unknown one is refused.
        if (orientation.empty() || orientation == "orthogonal") {
            map.m_orientation = TMXMapInfo::Orientation::Orthogonal;
        } else if (orientation == "isometric") {
            map.m_orientation = TMXMapInfo::Orientation::Isometric;
        } else if (orientation == "staggered") {
            map.m_orientation = TMXMapInfo::Orientation::Staggered;
        } else if (orientation == "hexagonal") {
            map.m_orientation = TMXMapInfo::Orientation::Hexagonal;
        } else {
            log("tmx: unknown orientation \"%s\" in %s", orientation.c_str(), name.c_str());
            return false;
        }
        if (root.attribute("infinite").as_int(0) != 0) {
            log("tmx: infinite map %s not supported", name.c_str());
            return false;
        }
        const int width = root.attribute("width").as_int();
        const int height = root.attribute("height").as_int();
        const int tileWidth = root.attribute("tilewidth").as_int();
        const int tileHeight = root.attribute("tileheight").as_int();
        // The pixel height is multiplied as double because two large ints could overflow before
        // the comparison.
        if (width <= 0 || height <= 0 || tileWidth <= 0 || tileHeight <= 0 || width > kMaxMapSide ||
            height > kMaxMapSide || double(height) * double(tileHeight) > 1.0e9) {
            log("tmx: bad map size in %s: %dx%d tiles of %dx%d (at most %d tiles a side)", name.c_str(), width, height,
                tileWidth, tileHeight, kMaxMapSide);
            return false;
        }
        map.m_mapSize = Size(float(width), float(height));
        map.m_tileSize = Size(float(tileWidth), float(tileHeight));
        map.m_properties = readProperties(root);
        // Has to follow the size assignments above, which parseLayer and parseObjectGroup read.
        parseChildren(root, 0);
        return true;
    }
};

// The file's own folder becomes the base for its tilesets and images. The result is autoreleased,
// or null when the file cannot be read or parsed.
TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getFileData(tmxFile, bytes)) {
        log("tmx: cannot read file: %s", tmxFile.c_str());
        return nullptr;
    }
    TMXMapInfo* info = createWithXML(std::string(bytes.begin(), bytes.end()), folderOf(tmxFile), tmxFile);
    if (info) info->m_fileName = tmxFile;
    return info;
}

// resourcePath is the folder that relative paths start from; name appears only in log messages.
TMXMapInfo* TMXMapInfo::createWithXML(const std::string& xml, const std::string& resourcePath,
                                      const std::string& name) {
    TMXMapInfo* info = new TMXMapInfo();
    info->m_resourcePath = resourcePath;
    TMXParser parser{*info, name};
    if (!parser.parse(xml)) {
        // The object has not been autoreleased yet, so deleting it here is its only release.
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

const Value& TMXMapInfo::propertyNamed(const std::string& name) const { return valueForKey(m_properties, name); }

// Gives the first layer of that name in document order, or null; names need not be unique.
TMXLayerInfo* TMXMapInfo::layerNamed(const std::string& name) const {
    for (const RefPtr<TMXLayerInfo>& layer : m_layers) {
        if (layer->name == name) return layer.get();
    }
    return nullptr;
}

TMXObjectGroup* TMXMapInfo::objectGroupNamed(const std::string& name) const {
    for (const RefPtr<TMXObjectGroup>& group : m_objectGroups) {
        if (group->getGroupName() == name) return group.get();
    }
    return nullptr;
}

// Null when the tile has no properties. Flip bits are masked off, so a raw value from a layer can
// be passed. The pointer leads into the map's own table and must not be used after the map is
// gone.
const ValueMap* TMXMapInfo::propertiesForGID(uint32_t gid) const {
    auto found = m_tileProperties.find(gid & kTMXTileGIDMask);
    return found == m_tileProperties.end() ? nullptr : &found->second;
}

// Picks the tileset with the highest first GID that is not above gid, in whatever order they are
// listed. With tilesets starting at 1 and 101, GID 100 belongs to the first and 150 to the second.
TMXTilesetInfo* TMXMapInfo::tilesetForGID(uint32_t gid) const {
    gid &= kTMXTileGIDMask;
    // GID 0 means an empty cell and belongs to no tileset.
    if (gid == 0) return nullptr;
    TMXTilesetInfo* best = nullptr;
    for (const RefPtr<TMXTilesetInfo>& tileset : m_tilesets) {
        if (tileset->firstGid <= gid && (!best || tileset->firstGid > best->firstGid)) best = tileset.get();
    }
    return best;
}

}  // namespace engine
