#include "game/battle/skills/SkillActions.h"

#include <climits>
#include <cmath>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/scene/GameLayer.h"
#include "game/core/app/DataModel.h"

using namespace engine;

namespace SkillActions {

namespace {

Animation* named(const char* name) {
    Animation* animation = name ? AnimationCache::getInstance()->animationByName(name) : nullptr;
    return animation ? animation : Animation::create();
}

}  // namespace

FiniteTimeAction* playOnce(const char* name) { return Animate::create(named(name)); }

ActionInterval* playForever(const char* name) { return RepeatForever::create(Animate::create(named(name))); }

float shareOfHealth(int totalHp, float ratio) {
    const double share = static_cast<double>(totalHp) * static_cast<double>(ratio) / 100.0;
    if (!std::isfinite(share)) return 0.0f;
    if (share >= static_cast<double>(INT_MAX)) return static_cast<float>(INT_MAX);
    if (share <= static_cast<double>(INT_MIN)) return static_cast<float>(INT_MIN);
    return static_cast<float>(static_cast<int>(share));
}

float scaleToWidth(const Sprite* sprite, float width) {
    const float own = sprite ? sprite->getContentSize().width : 0.0f;
    if (!(own > 0.0f) || !std::isfinite(width)) return 1.0f;
    return width / own;
}

void strike(const std::vector<Enemy*>& enemies, float damage) {
    for (Enemy* enemy : enemies) {
        RefPtr<Enemy> keep(enemy);
        enemy->takeDamage(damage, enemy, 0);
    }
}

Point castleSpot() { return DataModel::getModel()->castlePoint * 2.0f; }

GameLayer* battleOf(Node* node) { return dynamic_cast<GameLayer*>(node); }

Sprite* effectSprite(const char* frame) {
    if (frame && SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        return Sprite::createWithSpriteFrameName(frame);
    return Sprite::create();
}

}  // namespace SkillActions
