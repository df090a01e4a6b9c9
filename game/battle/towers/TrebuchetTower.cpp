/*
 * Drives a tower that swings and then throws a shell at ClosestEnemy, with a splash set by level
 * and a timed special shell at level 5. initTower builds it and schedules towerLogic 60 times a
 * second and checkTarget twice a second. attack plays the swing, whose callback leads to
 * finishFiring; that makes the shell, lists it in the data model and starts smoke and sound. Time
 * passes between the two steps, so both check the target.
 */
#include "game/battle/towers/TrebuchetTower.h"

#include <string>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/towers/Projectile.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"

using namespace engine;

namespace {

// The pattern must hold exactly one integer placeholder. Results longer than 63 characters are
// cut.
std::string levelName(const char* pattern, int level) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, level);
    return name;
}

}  // namespace

Tower* TrebuchetTower::initTower() {
    TrebuchetTower* tower = new TrebuchetTower();
    if (!tower->initKind(kTowerTrebuchet)) {
        // Deleted directly, as the tower is not in the autorelease pool yet. Past autorelease the
        // caller must retain it or add it to a parent to keep it.
        delete tower;
        return nullptr;
    }
    tower->autorelease();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Trebuchet_Level1.plist");
    tower->setBodyFrame("Trebuchet_Level1_Attack_1.png", Point(0.5f, 0.2f), false);
    tower->m_smoke = SpriteFrameCache::getInstance()->getSpriteFrameByName("null_8X8.png")
                         ? Sprite::createWithSpriteFrameName("null_8X8.png")
                         : Sprite::create();
    tower->m_smoke->setPosition(tower->getPosition());
    tower->m_smoke->setVisible(false);
    tower->addChild(tower->m_smoke, 333);
    tower->m_lastSpecialShot = 0.0;
    tower->schedule(schedule_selector(TrebuchetTower::towerLogic), 1.0f / 60.0f);
    tower->schedule(schedule_selector(TrebuchetTower::checkTarget), 0.5f);
    return tower;
}

void TrebuchetTower::upgradeTower(Tower* tower, _TowerLevel level) {
    if (tower) tower->upgrade(level);
}

void TrebuchetTower::showLevel() {
    const int level = static_cast<int>(TowerLevel);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(levelName("Trebuchet_Level%d.plist", level));
    setBodyFrame(levelName("Trebuchet_Level%d_Attack_1.png", level), Point(0.5f, 0.2f), true);
}

void TrebuchetTower::attack() {
    // A flying enemy is refused unless the tower's own Air is set; a missing or dead target ends
    // the attack before any swing.
    if (!ClosestEnemy || (ClosestEnemy->getAir() != 0 && Air == 0) || ClosestEnemy->getEnemyState() == kEnemyDead)
        return;
    const int level = static_cast<int>(TowerLevel);
    setBodyFrame(levelName("Trebuchet_Level%d_Attack_1.png", level), Point(0.5f, 0.2f), false);
    Animation* swing = cAnimationStall::instance()->createAnimate(levelName("anim_Trebuchet_Level%d", level).c_str());
    // Without a swing animation or a body the shot is still fired, just at once.
    if (!swing || !m_body) {
        finishFiring(0.0f);
        return;
    }
    m_body->runAction(Sequence::create(Animate::create(swing),
                                       CallFuncN::create(this, callfuncN_selector(TrebuchetTower::fireAtEndOfSwing))));
}

void TrebuchetTower::fireAtEndOfSwing(Node*) { finishFiring(0.0f); }

void TrebuchetTower::finishFiring(float) {
    // The target may have died or been cleared during the swing; then there is no shell, smoke or
    // sound.
    if (!ClosestEnemy || ClosestEnemy->getEnemyState() == kEnemyDead) return;
    Node* parent = getParent();
    if (!parent) return;
    const int level = static_cast<int>(TowerLevel);
    Projectile* shell = Projectile::ProjectileWithProjectileType(this, ClosestEnemy, level, 0, Point());
    if (shell) {
        shell->setPosition(launchPoint(0.5f));
        // The shell is a child of the tower's parent, so it moves in that space and is not tied to
        // the tower's own transform.
        parent->addChild(shell, 2001);
        DataModel::getModel()->projectiles.push_back(shell);
        if (TowerLevel != kTowerLevel5) {
            // Levels 1 to 4 strike the square of the level-4 shell (their own when the server sent no level 4).
            const TowerLevelRecord* fourth = levelRecord(kTowerTrebuchet, 4);
            // The clamp keeps the value inside the range of int, where the cast is defined: 3e9
            // becomes 2e9, below the limit of 2147483647.
            shell->setSplashSide(fourth ? static_cast<int>(std::max(-2e9, std::min(2e9, double(fourth->splashDis))))
                                        : static_cast<int>(SplashDist));
        } else {
            shell->setSplashSide(static_cast<int>(SplashDist));
            const double now = millisecondNow();
            // A stored time of 0 means no special shell yet, so the first level-5 shell is
            // special. The wait shrinks with game speed: at a time scale of 2 it is 5000 / 2 =
            // 2500 ms on the clock.
            if (m_lastSpecialShot == 0.0 || now - m_lastSpecialShot >= kSpecialShellMillis / timeScale()) {
                shell->setSpecial(true);
                m_lastSpecialShot = now;
            }
        }
    }
    if (m_smoke) {
        const float height = m_body ? m_body->getContentSize().height : 0.0f;
        // Seven tenths up the body: 70 for a body 100 high, or 0 without a body.
        m_smoke->setPosition(Point(0.0f, 0.7f * height));
        m_smoke->setVisible(true);
        if (Animation* smoke = cAnimationStall::instance()->createAnimate("TrebuchetSmoke")) {
            // Stopping the previous run also drops its end callback, which would otherwise hide
            // the new smoke partway through.
            m_smoke->stopAllActions();
            m_smoke->runAction(
                Sequence::create(Animate::create(smoke),
                                 CallFuncN::create(this, callfuncN_selector(TrebuchetTower::EnemyMoveFinished))));
        } else {
            m_smoke->setVisible(false);
        }
    }
    DDPlayMusic::getIntance()->playTowerMusic(TowerType, level);
}

// Ends the smoke run. The sprite is only hidden, so the next shot can use it again.
void TrebuchetTower::EnemyMoveFinished(Node*) {
    if (m_smoke) m_smoke->setVisible(false);
}
