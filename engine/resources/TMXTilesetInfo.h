#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One tileset of a tile map: the tiles of one picture, numbered from the
// first GID on, row by row. Sizes are in pixels.
class TMXTilesetInfo : public Ref {
public:
    static TMXTilesetInfo* create();

    std::string name;
    uint32_t firstGid = 0;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    // The picture as the file names it, and with the map's folder in front.
    std::string sourceImage;
    std::string sourceImagePath;
    Size imageSize;
    // Number of tiles the file declares (0 when it does not say).
    int tileCount = 0;

    // Pixel rectangle of a GID's tile in the picture (flip bits ignored).
    Rect rectForGID(uint32_t gid) const;
    bool containsGID(uint32_t gid) const;

protected:
    TMXTilesetInfo() = default;
};

}  // namespace engine
