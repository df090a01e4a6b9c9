/*
 * Runs a poison tower that launches one Projectile per attack. attack calls finishFiring at once,
 * with no swing delay, then keeps or replaces ClosestEnemy. The projectile works out its own
 * flight and damage from the tower's values, so this code only places and registers it.
 */
#include "game/battle/towers/PosionTower.h"

#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/towers/Projectile.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"

using namespace engine;

Tower* PosionTower::initTower() {
    PosionTower* tower = new PosionTower();
    if (!tower->initKind(kTowerPoison)) {
        delete tower;
        return nullptr;
    }
    tower->autorelease();
    // The sheet is loaded first because setBodyFrame names one of its frames.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("poisonTower.plist");
    tower->setBodyFrame("poisonTower_1.png", Point(0.5f, 0.25f), false);
    tower->schedule(schedule_selector(PosionTower::towerLogic), 1.0f / 60.0f);
    return tower;
}

void PosionTower::upgradeTower(Tower* tower, _TowerLevel level) {
    if (tower) tower->upgrade(level);
}

void PosionTower::showLevel() {
    setBodyFrame("poisonTower_" + std::to_string(static_cast<int>(TowerLevel)) + ".png", Point(0.5f, 0.25f), false);
}

void PosionTower::attack() {
    if (!ClosestEnemy) return;
    finishFiring(0.0f);
    // After the shot it looks at its target again.
    if (!ClosestEnemy || ClosestEnemy->getEnemyState() == kEnemyDead) return;
    // The target is kept while it has health and is within Range; at distance 130 with Range 120
    // it is dropped and the closest one sought.
    if (ClosestEnemy->getCurHp() > 0 &&
        getPosition().distance(ClosestEnemy->getPosition()) <= static_cast<float>(Range))
        return;
    dropTarget();
    ClosestEnemy = getClosestTarget();
}

void PosionTower::finishFiring(float) {
    if (!ClosestEnemy || ClosestEnemy->getEnemyState() == kEnemyDead) return;
    Node* parent = getParent();
    if (!parent) return;
    const int level = static_cast<int>(TowerLevel);
    Projectile* arrow = Projectile::ProjectileWithProjectileType(this, ClosestEnemy, level, 0, Point());
    if (arrow) {
        // The flight was already computed from the projectile's own start point, so this does not
        // alter its path.
        arrow->setPosition(launchPoint(0.4f));
        parent->addChild(arrow, 2000);
        DataModel::getModel()->projectiles.push_back(arrow);
    }
    DDPlayMusic::getIntance()->playTowerMusic(TowerType, level);
}
