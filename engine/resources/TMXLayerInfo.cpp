/*
 * Creates parsed layers and looks up their tiles by column and row, splitting a stored value such
 * as 0x80000005 into GID 5 and its flip bits.
 */
#include "engine/resources/TMXLayerInfo.h"

namespace engine {

TMXLayerInfo* TMXLayerInfo::create() {
    TMXLayerInfo* info = new TMXLayerInfo();
    info->autorelease();
    return info;
}

// The test against tiles.size() also covers a layer whose tile list is shorter than its size
// promises.
bool TMXLayerInfo::contains(int x, int y) const {
    const int width = int(layerSize.width);
    const int height = int(layerSize.height);
    return x >= 0 && y >= 0 && x < width && y < height && size_t(y) * size_t(width) + size_t(x) < tiles.size();
}

uint32_t TMXLayerInfo::tileGIDAt(int x, int y, uint32_t* flags) const {
    if (flags) *flags = 0;
    if (!contains(x, y)) return 0;
    const uint32_t raw = tiles[size_t(y) * size_t(int(layerSize.width)) + size_t(x)];
    if (flags) *flags = raw & kTMXTileFlagsMask;
    return raw & kTMXTileGIDMask;
}

}  // namespace engine
