#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/Value.h"

namespace engine {

// The top bits of a GID in a layer tell how the tile is flipped.
enum TMXTileFlags : uint32_t {
    kTMXTileHorizontalFlag = 0x80000000u,
    kTMXTileVerticalFlag = 0x40000000u,
    kTMXTileDiagonalFlag = 0x20000000u,
    kTMXTileRotatedHexFlag = 0x10000000u,
    kTMXTileFlagsMask = 0xF0000000u,
    kTMXTileGIDMask = 0x0FFFFFFFu,
};

// One tile layer as read from the file: width x height GIDs, row by row from
// the top row, with their flip bits still in place.
class TMXLayerInfo : public Ref {
public:
    static TMXLayerInfo* create();

    std::string name;
    Size layerSize;  // in tiles
    std::vector<uint32_t> tiles;
    bool visible = true;
    float opacity = 1.0f;
    Point offset;  // pixels, as written (y down)
    ValueMap properties;

    // GID at column x, row y (row 0 on top) with the flip bits masked off;
    // 0 outside the layer. flags, when given, receives the flip bits.
    uint32_t tileGIDAt(int x, int y, uint32_t* flags = nullptr) const;
    bool contains(int x, int y) const;

protected:
    TMXLayerInfo() = default;
};

}  // namespace engine
