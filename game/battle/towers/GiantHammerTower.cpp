/*
 * Plays a hammer tower's swing and, a short delay later, damages the ground enemies around it.
 * attack checks the target and starts the body animation, then schedules finishFiring, which shows
 * the impact sprites and deals the damage. The target in ClosestEnemy decides whether a strike
 * happens, but the square around the tower decides who is hit. m_effect and m_crack are created
 * once, hidden, and reused by every strike until finishEffects hides them again.
 */
#include "game/battle/towers/GiantHammerTower.h"

#include <cstdio>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/towers/Projectile.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"

using namespace engine;

namespace {

constexpr float kStrikeDelay = 0.12f;

// The pattern must hold exactly one %d; a result longer than 63 characters is cut to fit the
// buffer.
std::string levelName(const char* pattern, int level) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, level);
    return name;
}

Sprite* placeholder() {
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName("null_8X8.png"))
        return Sprite::createWithSpriteFrameName("null_8X8.png");
    return Sprite::create();
}

}  // namespace

Tower* GiantHammerTower::initTower() {
    GiantHammerTower* tower = new GiantHammerTower();
    // Until autorelease is called the tower belongs to this function, so a failed initKind has to
    // delete it here.
    if (!tower->initKind(kTowerGiantHammer)) {
        delete tower;
        return nullptr;
    }
    tower->autorelease();
    tower->setBodyFrame("GiantHammerLevel1_Attack_1.png", Point(0.5f, 0.2f), false);
    tower->m_effect = placeholder();
    tower->m_effect->setVisible(false);
    tower->addChild(tower->m_effect, static_cast<int>(tower->getPositionY() + 10.0f));
    tower->m_crack = placeholder();
    tower->m_crack->setVisible(false);
    tower->addChild(tower->m_crack, 0);
    tower->schedule(schedule_selector(GiantHammerTower::towerLogic), 1.0f / 60.0f);
    tower->schedule(schedule_selector(GiantHammerTower::checkTarget), 0.5f);
    return tower;
}

void GiantHammerTower::upgradeTower(Tower* tower, _TowerLevel level) {
    if (tower) tower->upgrade(level);
}

void GiantHammerTower::showLevel() {
    setBodyFrame(levelName("GiantHammerLevel%d_Attack_1.png", static_cast<int>(TowerLevel)), Point(0.5f, 0.2f), true);
}

void GiantHammerTower::attack() {
    // A flying nearest enemy holds the swing when the tower cannot reach the air.
    if (!ClosestEnemy || (ClosestEnemy->getAir() != 0 && Air == 0) || ClosestEnemy->getEnemyState() == kEnemyDead)
        return;
    m_lastAnimation = levelName("anim_GiantHammerLevel%d", static_cast<int>(TowerLevel));
    if (m_body) {
        if (Animation* swing = cAnimationStall::instance()->createAnimate(m_lastAnimation.c_str()))
            m_body->runAction(Animate::create(swing));
    }
    // Scheduled even when the body or the swing animation is missing, so damage does not depend on
    // the artwork.
    scheduleOnce(schedule_selector(GiantHammerTower::finishFiring), kStrikeDelay);
}

void GiantHammerTower::finishFiring(float) {
    unschedule(schedule_selector(GiantHammerTower::finishFiring));
    m_strikePoint = Point(getPositionX() + 41.0f, getPositionY());
    bool effects = false;
    // The target may have changed during the delay. A flung target suppresses the effects, yet the
    // strike below still goes ahead.
    if (ClosestEnemy && !ClosestEnemy->isFlung() && m_effect && m_crack) {
        const int level = static_cast<int>(TowerLevel);
        const char* effect = level <= 3   ? "GiantHammerEffect1"
                             : level == 4 ? "GiantHammerEffect4"
                                          : "GiantHammerEffect5";
        const char* crack = level <= 3 ? "LieWen1" : level == 4 ? "LieWen4" : "LieWen5";
        if (level == 4) {
            m_effect->setScaleX(2.0f);
            m_effect->setScaleY(4.0f);
        } else {
            m_effect->setScale(2.0f);
        }
        cAnimationStall* catalogue = cAnimationStall::instance();
        if (Animation* cracking = catalogue->createAnimate(crack)) {
            m_crack->stopAllActions();
            m_crack->runAction(Animate::create(cracking));
        }
        if (Animation* striking = catalogue->createAnimate(effect)) {
            // Stopping the previous run also cancels its pending finishEffects, which would
            // otherwise hide the new effect partway through.
            m_effect->stopAllActions();
            m_effect->runAction(
                Sequence::create(Animate::create(striking),
                                 CallFuncN::create(this, callfuncN_selector(GiantHammerTower::finishEffects))));
            // Set only here because the callback ending this sequence is what hides both sprites;
            // without the animation they stay hidden.
            effects = true;
        }
    }
    if (m_effect) m_effect->setVisible(effects);
    if (m_crack) m_crack->setVisible(effects);
    if (!ClosestEnemy) return;
    ++m_strikes;
    // Range is half the side: a Range of 100 gives a 200 by 200 square centred on the tower.
    const float side = 2.0f * static_cast<float>(Range);
    const Rect square(getPositionX() - side / 2.0f, getPositionY() - side / 2.0f, side, side);
    // DamageRandom is added whole, with no roll: 40 and 10 give 50 for every enemy struck.
    const float damage = static_cast<float>(DamageMin) + static_cast<float>(DamageRandom);
    const int level = static_cast<int>(TowerLevel);
    // The list may change under the hits: walk a held copy.
    std::vector<RefPtr<Enemy>> struck;
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        // Flying enemies are passed over here whatever Air says; Air matters only for the target
        // test in attack.
        if (enemy->getEnemyState() == kEnemyDead || enemy->getAir() != 0) continue;
        if (Projectile::enemyBox(enemy, 0.0f).intersectsRect(square)) struck.emplace_back(enemy);
    }
    for (const RefPtr<Enemy>& enemy : struck)
        enemy->takeDamage(damage, enemy.get(), kTowerGiantHammer, level, Retard, FreezeDur);
    DDPlayMusic::getIntance()->playTowerMusic(TowerType, level);
}

void GiantHammerTower::finishEffects(Node*) {
    if (m_effect) m_effect->setVisible(false);
    if (m_crack) m_crack->setVisible(false);
}
