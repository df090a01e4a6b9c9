#include "game/battle/skills/Fire.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/SkillParts.h"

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
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GeAnGuanHuo.plist");
    m_sprite = SkillParts::frameSprite("GeAnGuanHuo_1.png");
    m_sprite->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(m_sprite);
    return true;
}

void Fire::startAnimation(const Point& point) {
    setPosition(point);
    SkillParts::loop(m_sprite, "Fire_s");
}
