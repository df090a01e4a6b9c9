#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "game/core/records/TowerLevelRecord.h"

namespace engine {
class Sprite;
}

class Enemy;
class Projectile;

enum _TowerType {
    kTowerArrow = 2,
    kTowerPoison = 3,
    kTowerTrebuchet = 4,
    kTowerGiantHammer = 5,
};

// 1, 2 and 3 follow each other; from 3 the player picks 4 or 5.
enum _TowerLevel {
    kTowerLevel1 = 1,
    kTowerLevel2 = 2,
    kTowerLevel3 = 3,
    kTowerLevel4 = 4,
    kTowerLevel5 = 5,
};

// A built tower: its numbers come from the tower record of its kind and
// level; it picks the nearest enemy in range on its own timers and attacks it.
class Tower : public engine::Node {
public:
    static constexpr int kBodyTag = 8;
    static constexpr int kBuffTag = 5;

    // Level 1 of the kind with its record applied, or null (logged) for a kind
    // that makes no tower or a kind without a level-1 record.
    static Tower* TowerWithTowerType(_TowerType type);
    // The record of the kind and level the server sent, or null.
    static const TowerLevelRecord* levelRecord(int type, int level);
    // Time of day in milliseconds.
    static double millisecondNow();

    std::string getClassName() const override { return "Tower"; }

    virtual void setRange(int range) { Range = range; }
    virtual int getRange() const { return Range; }
    virtual void setRangeRate(float rate) { RangeRate = rate; }
    virtual float getRangeRate() const { return RangeRate; }
    virtual void setDamageMin(int damage) { DamageMin = damage; }
    virtual int getDamageMin() const { return DamageMin; }
    virtual void setDamageRandom(int damage) { DamageRandom = damage; }
    virtual int getDamageRandom() const { return DamageRandom; }
    virtual void setFireRate(float rate) { FireRate = rate; }
    virtual float getFireRate() const { return FireRate; }
    virtual void setFreezeDur(float duration) { FreezeDur = duration; }
    virtual float getFreezeDur() const { return FreezeDur; }
    virtual void setRetard(float retard) { Retard = retard; }
    virtual float getRetard() const { return Retard; }
    virtual void setSplashDist(float distance) { SplashDist = distance; }
    virtual float getSplashDist() const { return SplashDist; }
    virtual void setPrice(int price) { Price = price; }
    virtual int getPrice() const { return Price; }
    virtual void setUpgradePrice(int price) { UpgradePrice = price; }
    virtual int getUpgradePrice() const { return UpgradePrice; }
    virtual void setAir(int air) { Air = air; }
    virtual int getAir() const { return Air; }
    virtual void setUnlock(int unlock) { Unlock = unlock; }
    virtual int getUnlock() const { return Unlock; }
    virtual void setFunction(int function) { Function = function; }
    virtual int getFunction() const { return Function; }
    virtual void setTowerID(int id) { TowerID = id; }
    virtual int getTowerID() const { return TowerID; }
    virtual _TowerLevel getTowerLevel() const { return TowerLevel; }
    virtual void setTowerLevel(_TowerLevel level) { TowerLevel = level; }
    virtual _TowerType getTowerType() const { return TowerType; }
    virtual void setTowerType(_TowerType type) { TowerType = type; }
    // A new target hears of the tower, so that it lets go of it when it goes.
    virtual void setClosestEnemy(Enemy* enemy);
    virtual Enemy* getClosestEnemy() const { return ClosestEnemy; }
    virtual void setNextProjectile(Projectile* projectile) { NextProjectile = projectile; }
    virtual Projectile* getNextProjectile() const { return NextProjectile; }
    virtual void setBaseData(double retardTime, long long splashDis, long long air, long long price,
                             long long upgradePrice, double retard, long long id, double atk, double atkSpeed,
                             double range);
    // Bonuses in: damage, range and the shot interval. Once after every setBaseData.
    virtual void addExtraData();

    // setBaseData of the kind's record of that level; false (logged) when the
    // server sent no such record.
    bool applyRecord(int level);
    void setBonuses(float damage, float attackSpeed, float range);
    float getDamageBonus() const { return m_damageBonus; }
    float getAttackSpeedBonus() const { return m_attackSpeedBonus; }
    float getRangeBonus() const { return m_rangeBonus; }
    int getSkill8Flag() const { return m_skill8Flag; }
    void setSkill8Flag(int flag) { m_skill8Flag = flag; }
    double getLastShotTime() const { return m_lastShotTime; }
    engine::Sprite* getBody() const { return m_body; }
    engine::Sprite* getBuffSprite() const { return m_buffSprite; }
    engine::Sprite* getBuildSprite() const { return m_buildSprite; }

    // The nearest live enemy strictly within range, registered as aimed at; null when none.
    Enemy* getClosestTarget();
    // To the next level; false (logged, nothing changed) when it is not a step
    // the tower may take or the server sent no record of it.
    bool upgrade(_TowerLevel level);
    bool isUpgradeAvailable() const { return TowerLevel < kTowerLevel4; }
    // Takes the tower off the battle: its target, the enemies' aimer lists, its parent, the tower list.
    void sell();

    void initAnimation();
    void playBuildAnim();
    void playUpgradeAnim();
    void animDone(engine::Node* node);

    // Scheduled by the kinds.
    void towerLogic(float dt);
    void checkTarget(float dt);
    virtual void finishFiring(float dt) = 0;

protected:
    Tower() = default;
    ~Tower() override;

    // Kind, level 1 and its record, no target, the placeholders; false without a level-1 record.
    bool initKind(_TowerType type);
    // Swaps the body for the frame (tag 8, z 1); the old one goes.
    void setBodyFrame(const std::string& frame, const engine::Point& anchor, bool replace);
    // The shot of the kind once the timer allows one.
    virtual void attack() = 0;
    // The kind's picture of its level.
    virtual void showLevel() = 0;
    float timeScale() const;
    // Forgets the target, and the target forgets it.
    void dropTarget();
    // The target is there, alive and not flung.
    bool targetUsable() const;
    // The point a projectile leaves from: raised by `share` of the body's height.
    engine::Point launchPoint(float share) const;

    int Range = 0;
    float RangeRate = 0.0f;
    int DamageMin = 0;
    int DamageRandom = 0;
    float FireRate = 0.0f;
    float FreezeDur = 0.0f;
    float Retard = 0.0f;
    float SplashDist = 0.0f;
    int Price = 0;
    int UpgradePrice = 0;
    int Air = 0;
    int Unlock = 0;
    int Function = 0;
    int TowerID = 0;
    _TowerLevel TowerLevel = kTowerLevel1;
    _TowerType TowerType = kTowerArrow;
    Enemy* ClosestEnemy = nullptr;  // not retained; cleared by the enemy when it goes
    Projectile* NextProjectile = nullptr;
    float m_damageBonus = 0.0f;
    float m_attackSpeedBonus = 0.0f;
    float m_rangeBonus = 0.0f;
    int m_skill8Flag = 0;
    double m_lastShotTime = 0.0;
    // The record's atkSpeed until addExtraData turns it into the interval.
    double m_attackSpeed = 0.0;
    engine::Sprite* m_buffSprite = nullptr;
    engine::Sprite* m_secondSprite = nullptr;
    engine::Sprite* m_body = nullptr;
    engine::Sprite* m_buildSprite = nullptr;
};
