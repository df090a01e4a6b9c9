/*
 * Builds a layer of twelve scaled background cells that continue an 8-column grid from its
 * thirteenth cell onward. create() runs initView() once, so the layer is ready to place when
 * returned.
 */
#include "game/items/storage/StorageCover_Equipment.h"

#include "engine/nodes/Sprite.h"
#include "game/items/gems/GemScreenParts.h"

using namespace engine;

StorageCover_Equipment* StorageCover_Equipment::create() {
    StorageCover_Equipment* cover = createWithInit<StorageCover_Equipment>();
    if (cover) cover->initView();
    return cover;
}

void StorageCover_Equipment::initView() {
    setContentSize(Size(768, 278));
    setAnchorPoint(Point(0.5f, 0.5f));
    for (int i = 12; i < 24; ++i) {
        // Cell 12 gives column 4, row 1, so (392, 97); cell 23 gives column 7, row 2, so (686,
        // -2).
        const Point at(98.0f * static_cast<float>(i % 8), 196.0f - 99.0f * static_cast<float>(i / 8));
        if (Sprite* cell = gemscreen::addArt(this, "WuJiangXuanZe_Di.png", at, 2, true))
            cell->setScale(cell->getScale() * 0.7f);
    }
}
