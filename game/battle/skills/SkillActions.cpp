/*
 * Gives skills shared helpers for playing cached animations, hitting enemies, converting numbers
 * and finding the road under a point. The play helpers build their actions from AnimationCache by
 * name, so a skill registers its animations before calling them. Road and castle positions are
 * read from DataModel at each call, and nothing is stored here between calls.
 */
#include "game/battle/skills/SkillActions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Speed.h"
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

// Never passes on a null animation, so callers can hand the result straight to Animate.
Animation* named(const char* name) {
    Animation* animation = name ? AnimationCache::getInstance()->animationByName(name) : nullptr;
    return animation ? animation : Animation::create();
}

}  // namespace

FiniteTimeAction* playOnce(const char* name) { return Animate::create(named(name)); }

ActionInterval* playForever(const char* name) { return RepeatForever::create(Animate::create(named(name))); }

// Computed in double, then cut toward zero: 15 per cent of 250 is 37.5 and gives 37. A ratio that
// is infinite or not a number gives 0.
float shareOfHealth(int totalHp, float ratio) {
    const double share = static_cast<double>(totalHp) * static_cast<double>(ratio) / 100.0;
    if (!std::isfinite(share)) return 0.0f;
    if (share >= static_cast<double>(INT_MAX)) return static_cast<float>(INT_MAX);
    if (share <= static_cast<double>(INT_MIN)) return static_cast<float>(INT_MIN);
    return static_cast<float>(static_cast<int>(share));
}

float scaleToWidth(const Sprite* sprite, float width) {
    const float own = sprite ? sprite->getContentSize().width : 0.0f;
    // Written as a negated test so that a NaN width also ends here; it prevents a division by
    // zero. A 128-wide picture asked to be 64 wide gets 0.5.
    if (!(own > 0.0f) || !std::isfinite(width)) return 1.0f;
    return width / own;
}

void strike(const std::vector<Enemy*>& enemies, float damage) {
    for (Enemy* enemy : enemies) {
        // The extra reference keeps the enemy valid until takeDamage() returns, even if the hit
        // removes it from its parent.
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

// Stopping the old actions also drops a callback still waiting at the end of an earlier chain, so
// that earlier `done` is not called. The new callback goes last and thus fires after the final
// animation.
void runInTurn(Sprite* sprite, const std::vector<const char*>& names, Ref* target, SEL_CallFuncN done) {
    if (!sprite) return;
    sprite->stopAllActions();
    std::vector<FiniteTimeAction*> steps;
    for (const char* name : names) steps.push_back(playOnce(name));
    if (target && done) steps.push_back(CallFuncN::create(target, done));
    if (!steps.empty()) sprite->runAction(Sequence::create(steps));
}

void runOnce(Sprite* sprite, const char* name, Ref* target, SEL_CallFuncN done) {
    runInTurn(sprite, {name}, target, done);
}

// Takes no callback, because an endless repeat has no end at which to call one.
void runForever(Sprite* sprite, const char* name, float speed) {
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->runAction(Speed::create(playForever(name), speed));
}

// Works in two passes: the first picks the road whose middle lane comes closest, the second finds
// the closest point on it. On failure `lane` and `index` stay untouched.
bool nearestRoad(const Point& point, std::vector<Point>& lane, int& index) {
    const std::map<int, std::vector<Point>>& lanes = DataModel::getModel()->lanes;
    const int roads = static_cast<int>(lanes.size() / 3);
    const std::vector<Point>* chosen = nullptr;
    float chosenDistance = 99999.0f;
    for (int road = 1; road <= roads; ++road) {
        // Lanes are keyed from 1, three to a road: with 6 lanes there are 2 roads, whose middle
        // lanes are 2 and 5.
        const auto middle = lanes.find(3 * road - 1);
        if (middle == lanes.end() || middle->second.empty()) continue;
        float nearest = 99999.0f;
        for (const Point& at : middle->second) nearest = std::min(nearest, at.distance(point));
        if (nearest < chosenDistance) {
            chosen = &middle->second;
            chosenDistance = nearest;
        }
    }
    if (!chosen) return false;
    index = 0;
    float nearest = 99999.0f;
    for (size_t i = 0; i < chosen->size(); ++i) {
        const float distance = (*chosen)[i].distance(point);
        if (distance < nearest) {
            nearest = distance;
            index = static_cast<int>(i);
        }
    }
    // Copied, so the caller's lane stays usable if the model's lane map changes later.
    lane = *chosen;
    return true;
}

int toInt(double value) {
    // NaN fails both range comparisons below and would reach the cast, where its result is
    // undefined.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace SkillActions
