/*
 * Maps a GID, with its flip bits masked off, to membership in a tileset and to a pixel rectangle
 * in its picture.
 */
#include "engine/resources/TMXTilesetInfo.h"

#include "engine/resources/TMXLayerInfo.h"

namespace engine {

TMXTilesetInfo* TMXTilesetInfo::create() {
    TMXTilesetInfo* info = new TMXTilesetInfo();
    info->autorelease();
    return info;
}

bool TMXTilesetInfo::containsGID(uint32_t gid) const {
    gid &= kTMXTileGIDMask;
    if (gid < firstGid || gid == 0) return false;
    // Without a declared count the range has no upper end; first GID 1 with count 4 covers GIDs 1
    // to 4.
    return tileCount <= 0 || gid - firstGid < uint32_t(tileCount);
}

Rect TMXTilesetInfo::rectForGID(uint32_t gid) const {
    gid &= kTMXTileGIDMask;
    if (gid < firstGid || tileSize.width <= 0.0f || tileSize.height <= 0.0f) return Rect();
    const uint32_t index = gid - firstGid;
    const float stepX = tileSize.width + float(spacing);
    // The last column has no spacing after it, so one is added back: width 138, margin 2, spacing
    // 2 and tile width 32 give 136 / 34 = 4 columns.
    const int columns = stepX > 0.0f ? int((imageSize.width - 2.0f * float(margin) + float(spacing)) / stepX) : 0;
    if (columns <= 0) return Rect(0.0f, 0.0f, tileSize.width, tileSize.height);
    const float x = float(index % uint32_t(columns)) * stepX + float(margin);
    const float y = float(index / uint32_t(columns)) * (tileSize.height + float(spacing)) + float(margin);
    return Rect(x, y, tileSize.width, tileSize.height);
}

}  // namespace engine
