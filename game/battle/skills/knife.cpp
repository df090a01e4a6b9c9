/*
 * Wraps one centred sprite in a node that loops an animation where it is placed; init creates the
 * sprite that startAnimation drives, so a node has to come from create, which gives null when init
 * fails.
 */
#include "game/battle/skills/knife.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

knife* knife::create() {
    knife* node = new knife();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return node;
}

bool knife::init() {
    if (!Node::init()) return false;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("knife.plist");
    m_sprite = SkillActions::effectSprite("knife1.png");
    m_sprite->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(m_sprite);
    return true;
}

void knife::startAnimation(const Point& point) {
    setPosition(point + Point(4.0f, 4.0f));
    SkillActions::runForever(m_sprite, "knife_s");
}
