/*
 * Makes the parts a tower ring is put together from and fits them to the window: offsets are
 * scaled from a 960 by 640 frame, buttons shrink on a small window, and a price label is enlarged
 * there to make up for it.
 */
#include "game/battle/towers/RingParts.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/battle/scene/GameLayer.h"
#include "game/core/app/DataModel.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace ringparts {

Point offset(float x, float y) {
    const Size window = Director::getInstance()->getWinSize();
    // Each axis has its own factor: on a 480 by 320 window (-60, 60) becomes (-30, 30).
    return Point(window.width / 960.0f * x, window.height / 640.0f * y);
}

Sprite* picture(const std::string& file) {
    if (Sprite* sprite = Sprite::create(file)) return sprite;
    log("tower ring: no picture %s", file.c_str());
    return Sprite::create();
}

int battleMoney() {
    const GameLayer* battle = DataModel::getModel()->getBattle();
    return battle ? battle->getBattleData().money : 0;
}

float buttonScale() { return ScreenLayout::isSmallWindowInPixels() ? 0.5f : 1.0f; }

LabelTTF* priceLabel(Node* button, int z) {
    LabelTTF* label = LabelTTF::create("0", "Arial-BoldMT", 18);
    label->setAnchorPoint(Point(0.0f, 0.5f));
    const bool small = ScreenLayout::isSmallWindowInPixels();
    // The button is drawn at half scale there: the label keeps its size.
    label->setPosition(small ? Point(64.0f, 20.0f) : Point(32.0f, 10.0f));
    // Child positions and scales are multiplied by the button's 0.5, so 2.0 shows as 1 and (64,
    // 20) as (32, 10).
    if (small) label->setScale(2.0f);
    button->addChild(label, z);
    return label;
}

Sprite* overlay(Node* button, const std::string& file, int z) {
    Sprite* sprite = picture(file);
    sprite->setAnchorPoint(Point(0.0f, 0.0f));
    sprite->setPosition(Point(0.0f, 0.0f));
    sprite->setVisible(false);
    button->addChild(sprite, z);
    return sprite;
}

}  // namespace ringparts
