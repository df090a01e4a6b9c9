/*
 * Creates the arrow tower and fires its shots. initTower starts two inherited timer methods,
 * towerLogic about 60 times a second and checkTarget every half second. attack turns away a
 * missing or dead target and goes straight on to finishFiring, which puts each new projectile both
 * into the tower's parent node and into the model's shared list.
 */
#include "game/battle/towers/ArrowTower.h"

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/towers/Projectile.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"

using namespace engine;

namespace {

constexpr float kLogicInterval = 1.0f / 60.0f;
constexpr float kCheckInterval = 0.5f;
// Where the four arrows of level 5 land around the target's next waypoint.
const Point kVolley[] = {Point(-30.0f, -30.0f), Point(30.0f, -30.0f), Point(-30.0f, 30.0f), Point(30.0f, 30.0f)};

}  // namespace

Tower* ArrowTower::initTower() {
    ArrowTower* tower = new ArrowTower();
    if (!tower->initKind(kTowerArrow)) {
        delete tower;
        return nullptr;
    }
    // Only after initKind has succeeded: the failure path deletes the tower directly, which must
    // not happen to an object already in the autorelease pool.
    tower->autorelease();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ArrowTower.plist");
    tower->setBodyFrame("ArrowTower_1.png", Point(0.5f, 0.25f), false);
    tower->schedule(schedule_selector(ArrowTower::towerLogic), kLogicInterval);
    tower->schedule(schedule_selector(ArrowTower::checkTarget), kCheckInterval);
    return tower;
}

void ArrowTower::upgradeTower(Tower* tower, _TowerLevel level) {
    if (tower) tower->upgrade(level);
}

void ArrowTower::showLevel() {
    // The level number is part of the frame name: level 3 shows ArrowTower_3.png.
    setBodyFrame("ArrowTower_" + std::to_string(static_cast<int>(TowerLevel)) + ".png", Point(0.5f, 0.25f), false);
}

void ArrowTower::attack() {
    if (!ClosestEnemy || ClosestEnemy->getEnemyState() == kEnemyDead) return;
    finishFiring(0.0f);
}

void ArrowTower::finishFiring(float) {
    // Checked here as well, since this method is public and can be reached without attack.
    if (!targetUsable()) return;
    Node* parent = getParent();
    // Without a parent there is nowhere to put arrows, so neither shot nor sound follows.
    if (!parent) return;
    const int level = static_cast<int>(TowerLevel);
    const Point from = launchPoint(0.5f);
    std::vector<Projectile*>& projectiles = DataModel::getModel()->projectiles;
    if (TowerLevel != kTowerLevel5) {
        Projectile* arrow = Projectile::ProjectileWithProjectileType(this, ClosestEnemy, level, 0, Point());
        if (arrow) {
            arrow->setPosition(from);
            parent->addChild(arrow, 2000);
            projectiles.push_back(arrow);
            arrow->setRotation(-90.0f);
        }
    } else {
        const Point next = ClosestEnemy->getNextWaypoint()->getPosition();
        // For a waypoint at (400, 300) the arrows aim at (370, 270), (430, 270), (370, 330) and
        // (430, 330).
        for (const Point& offset : kVolley) {
            Projectile* arrow = Projectile::ProjectileWithProjectileType(this, ClosestEnemy, level, 0, next + offset);
            // One arrow that cannot be made does not stop the others.
            if (!arrow) continue;
            arrow->setPosition(from);
            parent->addChild(arrow, 2001);
            projectiles.push_back(arrow);
            arrow->setRotation(-90.0f);
        }
    }
    // Played once per firing, so the four arrows of level 5 share one sound.
    DDPlayMusic::getIntance()->playTowerMusic(TowerType, level);
}
