/*
 * Shows a looping effect at a given point: init() loads the sheet and centres a child sprite, then
 * startAnimation() places the node and starts the loop.
 */
#include "game/battle/skills/Fire.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

Fire* Fire::create() {
    Fire* node = new Fire();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return node;
}

bool Fire::init() {
    if (!Node::init()) return false;
    // The sheet must be loaded before effectSprite() looks up its frame, or the sprite comes out
    // empty.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GeAnGuanHuo.plist");
    m_sprite = SkillActions::effectSprite("GeAnGuanHuo_1.png");
    m_sprite->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(m_sprite);
    return true;
}

void Fire::startAnimation(const Point& point) {
    setPosition(point);
    SkillActions::runForever(m_sprite, "Fire_s");
}
