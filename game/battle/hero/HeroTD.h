#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/battle/scene/BattleTypes.h"
#include "game/core/records/gk_data.h"

namespace engine {
class Action;
class Animation;
class Speed;
class Sprite;
}  // namespace engine

class Enemy;

enum HeroState {
    kHeroIdle = 1,
    kHeroWalking = 2,  // on the player's order
    kHeroFighting = 3,
    kHeroFinished = 5,  // an action ended; the next idle tick makes it idle
};

// The general who fights on the battle map: walks the road by the map's path
// finder where the player taps, takes the enemy the player taps or the
// nearest one within its warning range, and strikes it in melee.
class HeroTD : public engine::Node {
public:
    // Action tags: the walk on the hero, the walking animation on its body.
    static constexpr int kMoveActionTag = 707;
    static constexpr int kWalkAnimationTag = 808;
    // The attack animation on the body (its speed control).
    static constexpr int kAttackAnimationTag = 809;
    // Facing while standing on the enemy's spot (plays the right-facing attack).
    static constexpr int kFacingOnSpot = 8;
    static constexpr int kBoatCity = 10;
    static constexpr float kTilePixels = 64.0f;
    static constexpr float kFightInterval = 1.0f / 60.0f;
    static constexpr float kIdleInterval = 0.23f;

    // Not active; the battle places it, adds it and activates it.
    static HeroTD* HeroWithHeroType(const gk_data::_class_hero& record);

    std::string getClassName() const override { return "HeroTD"; }

    virtual int getWarnRange() const { return m_warnRange; }
    virtual void setWarnRange(int range) { m_warnRange = range; }
    virtual int getFightRange() const { return m_fightRange; }
    virtual void setFightRange(int range) { m_fightRange = range; }
    virtual std::string getHeroNmae() const { return m_heroNmae; }
    virtual void setHeroNmae(const std::string& name) { m_heroNmae = name; }
    virtual Enemy* getClosestEnemy() const { return m_closestEnemy; }
    virtual void setClosestEnemy(Enemy* enemy) { m_closestEnemy = enemy; }
    virtual int getDamageMin() const { return m_damageMin; }
    virtual void setDamageMin(int damage) { m_damageMin = damage; }
    virtual HeroState getHeroState() const { return m_heroState; }
    virtual void setHeroState(HeroState state) { m_heroState = state; }
    virtual void setID(int id) { m_id = id; }
    virtual int getID() const { return m_id; }
    virtual void setHP(int hp) { m_hp = hp; }
    virtual int getHP() const { return m_hp; }
    virtual void setPhyDef(int def) { m_phyDef = def; }
    virtual int getPhyDey() const { return m_phyDef; }
    virtual void setAtcStatus(bool status) { m_atcStatus = status; }
    virtual bool getAtcStatus() const { return m_atcStatus; }
    virtual void setJob(int job) { m_job = job; }
    virtual int getJob() const { return m_job; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    virtual float getSpeed() const { return m_speed; }
    virtual void setAtcSpeed(float seconds) { m_atcSpeed = seconds; }
    virtual float getActSpeed() const { return m_atcSpeed; }
    virtual void setCurWaypoint(int n) { m_curWaypoint = n; }
    virtual int getCurWaypoint() const { return m_curWaypoint; }
    virtual void setPrice(int price) { m_price = price; }
    virtual int getPrice() const { return m_price; }
    virtual void setDodge(int dodge) { m_dodge = dodge; }
    virtual int getDodge() const { return m_dodge; }
    virtual void setCounterattack(int value) { m_counterattack = value; }
    virtual int getCounterattack() const { return m_counterattack; }
    virtual void setKnock(int knock) { m_knock = knock; }
    virtual int getKnock() const { return m_knock; }
    virtual void setHitRate(int rate) { m_hitRate = rate; }
    virtual int getHitRate() const { return m_hitRate; }

    // Timers on (fight every 1/60 s, idle every 0.23 s) or off (hidden, state 5).
    void Activation(bool active);
    bool isActive() const { return m_active; }

    // Tap on an enemy: unlocks every locked enemy, locks the first one whose
    // body box holds the point. True when one was locked.
    bool containsTouchLocation(const engine::Point& point);
    // True for a point on a walkable road tile other than the hero's own.
    bool canMoveOnTilePosition(const engine::Point& point);
    // Walk to a point by the path finder; orders closer together than the
    // time to cross one tile are dropped.
    void move(const engine::Point& point);
    // What a single tap of the battle input does with the hero: lock an
    // enemy under it and walk there when the tile is walkable. True when the
    // hero was sent.
    bool orderByTap(const engine::Point& point);

    Enemy* getClosestTarget();
    void fight();
    void fightFinish();
    void fightLogic(float dt);
    void logic(float dt);
    void FollowPath();

    void normalAnimation(int facing);
    void fightAnimation(int facing);
    void stopAnimation(int facing);

    // --- state read by the battle, the skills and the tests
    int getFacing() const { return m_facing; }
    bool isWalking() const { return m_walking; }
    bool isAttacking() const { return m_attacking; }
    void setAttacking(bool attacking) { m_attacking = attacking; }
    float getBaseAtcSpeed() const { return m_baseAtcSpeed; }
    double getLastAttackTime() const { return m_lastAttackTime; }
    bool ridesBoat() const { return m_boat; }
    engine::Sprite* getBody() const { return m_body; }
    engine::Sprite* getGround() const { return m_ground; }
    // Effect pictures of the skills that work on the hero.
    engine::Sprite* getEffectSprite() const { return m_effect; }
    // The speed control of the attack under way, or null.
    engine::Speed* getAttackSpeedControl() const;
    const std::vector<std::string>& getAnimationNames() const { return m_animationNames; }
    // The map tile of a battle-layer point, kept on the map; false without a map.
    static bool tileOf(const engine::Point& point, engine::Point& tile);

    // Process-wide: the time of the last accepted move order and the facing
    // of the running walk animation (tests).
    static double lastMoveOrder();
    static void resetMoveOrders();

protected:
    HeroTD() = default;
    ~HeroTD() override;
    friend struct engine::Factory;

private:
    bool initWithRecord(const gk_data::_class_hero& record);
    void initAnimation();
    void heroInit();
    // Frames "<stem><n>.png" from `first` up to the first missing one, into the
    // animation cache under `name`.
    engine::Animation* addFrames(const std::string& name, const std::string& stem, int first, int last, float delay);
    engine::Animation* namedAnimation(const char* kind, int facing) const;
    void setFacingTowards(const engine::Point& towards);
    void playBoat(int facing);
    engine::Rect bodyBox() const;
    // Seconds of the clock of day, in milliseconds.
    static double now();
    static float timeScale();

    int m_id = 0;
    int m_job = 0;
    float m_speed = 0.0f;
    float m_atcSpeed = 0.0f;
    float m_baseAtcSpeed = 0.0f;
    int m_price = 0;
    int m_hp = 0;
    int m_phyDef = 0;
    int m_hitRate = 0;
    int m_dodge = 0;
    int m_counterattack = 0;
    int m_knock = 0;
    int m_curWaypoint = 0;
    bool m_atcStatus = false;
    int m_facing = kDirectionDown;
    bool m_active = false;
    bool m_walking = false;
    bool m_attacking = false;
    bool m_boat = false;
    int m_warnRange = 0;
    int m_fightRange = 0;
    std::string m_heroNmae;
    Enemy* m_closestEnemy = nullptr;  // not retained; the enemy tells the hero when it goes
    int m_damageMin = 0;
    HeroState m_heroState = kHeroFinished;
    engine::Sprite* m_body = nullptr;
    engine::Sprite* m_ground = nullptr;
    engine::Sprite* m_effect = nullptr;
    double m_lastAttackTime = 0.0;
    std::vector<std::string> m_animationNames;
};
