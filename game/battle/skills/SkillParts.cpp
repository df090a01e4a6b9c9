/*
 * Supplies skills with sprites, named animations, group hits and the nearest road, all as static
 * functions without state of their own. The playing functions fetch animations by name from
 * AnimationCache and replace whatever the sprite was running. Sheets and animations therefore have
 * to be loaded before use; a missing one leads to an empty sprite or animation rather than null.
 */
#include "game/battle/skills/SkillParts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Speed.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/core/app/DataModel.h"

using namespace engine;

Sprite* SkillParts::frameSprite(const char* frame) {
    // The cache is asked first so that a sprite is created by name only for a frame known to
    // exist.
    if (frame && SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        return Sprite::createWithSpriteFrameName(frame);
    log("skill: no frame %s", frame ? frame : "(none)");
    return Sprite::create();
}

float SkillParts::scaleToWidth(const Sprite* sprite, float width) {
    const float own = sprite ? sprite->getContentSize().width : 0.0f;
    // Zero, negative and NaN widths all fail this test, which keeps the division below valid. A
    // 50-wide sprite drawn 200 wide gets 4.
    if (!(own > 0.0f) || !std::isfinite(width)) return 1.0f;
    return width / own;
}

Animation* SkillParts::animation(const char* name) {
    Animation* found = name ? AnimationCache::getInstance()->animationByName(name) : nullptr;
    return found ? found : Animation::createWithSpriteFrames({}, 0.0f);
}

void SkillParts::playOnce(Sprite* sprite, const char* name, Ref* target, SEL_CallFuncN done) {
    playInTurn(sprite, {name}, target, done);
}

// Each call starts afresh: a chain still running on the sprite is cut off together with its
// pending callback. A skill that waits for `done` must not start another animation on the same
// sprite meanwhile.
void SkillParts::playInTurn(Sprite* sprite, const std::vector<const char*>& names, Ref* target, SEL_CallFuncN done) {
    if (!sprite) return;
    sprite->stopAllActions();
    std::vector<FiniteTimeAction*> steps;
    for (const char* name : names) steps.push_back(Animate::create(animation(name)));
    // Both target and selector are needed; without either, the animations play and nothing is
    // called.
    if (target && done) steps.push_back(CallFuncN::create(target, done));
    sprite->runAction(Sequence::create(steps));
}

void SkillParts::loop(Sprite* sprite, const char* name, float speed) {
    if (!sprite) return;
    sprite->stopAllActions();
    // Speed wraps the whole repeat, so the factor holds for every round of the loop.
    sprite->runAction(Speed::create(RepeatForever::create(Animate::create(animation(name))), speed));
}

void SkillParts::strike(const std::vector<Enemy*>& enemies, float damage) {
    // References to the whole group are taken before the first hit, because takeDamage() may lead
    // to enemies being removed while later ones are still waiting.
    std::vector<RefPtr<Enemy>> held(enemies.begin(), enemies.end());
    for (const RefPtr<Enemy>& enemy : held) {
        // Checked at each enemy's turn, not up front, so one that died from an earlier hit in this
        // loop is skipped too.
        if (enemy->getEnemyState() == kEnemyDead) continue;
        enemy->takeDamage(damage, enemy.get(), 0);
    }
}

// Only middle lanes are measured, and distance is taken to their points, not to the segments
// between them. The outputs are written only on success.
bool SkillParts::nearestRoad(const Point& point, std::vector<Point>& lane, int& index) {
    const std::map<int, std::vector<Point>>& lanes = DataModel::getModel()->lanes;
    // Whole division ignores an incomplete road: 7 lanes count as 2 roads.
    const int roads = static_cast<int>(lanes.size() / 3);
    const std::vector<Point>* chosen = nullptr;
    float chosenDistance = 99999.0f;
    for (int road = 1; road <= roads; ++road) {
        const auto middle = lanes.find(3 * road - 1);
        if (middle == lanes.end() || middle->second.empty()) continue;
        float nearest = 99999.0f;
        for (const Point& at : middle->second) nearest = std::min(nearest, at.distance(point));
        // The strict comparison keeps the earlier road on a tie. A road 99999 or more away is
        // never chosen.
        if (nearest < chosenDistance) {
            chosen = &middle->second;
            chosenDistance = nearest;
        }
    }
    if (!chosen) return false;
    index = 0;
    float nearest = 99999.0f;
    // For points (0,0), (100,0) and (200,0) and a target of (130,40), the distances are about 136,
    // 50 and 81, so index becomes 1.
    for (size_t i = 0; i < chosen->size(); ++i) {
        const float distance = (*chosen)[i].distance(point);
        if (distance < nearest) {
            nearest = distance;
            index = static_cast<int>(i);
        }
    }
    lane = *chosen;
    return true;
}

// Cuts toward zero, so 12.9 gives 12 and -12.9 gives -12. The limits are tested before the cast
// because converting an out-of-range double to int is undefined; 3e9 gives INT_MAX.
int SkillParts::toInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}
