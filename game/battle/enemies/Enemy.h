#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/battle/enemies/EnemySkill_struct.h"
#include "game/battle/enemies/TdListenSrc.h"
#include "game/battle/scene/BattleTypes.h"
#include "game/core/records/enemy_data.h"

namespace engine {
class Sprite;
}

class HeroTD;
class Tower;

// One attacking unit: made from its record of the enemy table, it walks the
// points of its lane leg by leg to the castle.
class Enemy : public engine::Node, public TdListenSrc {
public:
    // Action tags: the walk (a Speed around the leg) and the body's walking animation.
    static constexpr int kWalkActionTag = 1125;
    // The first leg of a walk (not wrapped in the speed factor).
    static constexpr int kFirstLegActionTag = 1126;
    static constexpr int kBodyAnimationTag = 2;
    static constexpr size_t kTextureLength = 49;
    // Send-back skill: how many points an enemy is sent back.
    static constexpr int kTurnBackPoints = 7;

    // Death outcomes.
    enum { kReachedCastle = 0, kKilled = 1 };
    // Enemies a split or a summon makes at most.
    static constexpr int kMaxProduceCount = 24;
    // The enemy a spawn on death leaves.
    static constexpr long long kSpawnOnDeathId = 6;

    // Null (logged) for an id the enemy table does not hold.
    static Enemy* create(long long id);
    // create(id) on lane `lane` of DataModel::lanes; null when create fails.
    // The caller places the enemy and starts it walking.
    static Enemy* EnemyWithEnemyType(long long id, int lane);

    std::string getClassName() const override { return "Enemy"; }

    virtual void setStPoint(const engine::Point& point) { m_stPoint = point; }
    virtual engine::Point getStPoint() const { return m_stPoint; }
    virtual void setCurHp(int hp) { m_curHp = hp; }
    virtual int getCurHp() const { return m_curHp; }
    virtual void setTotalHp(int hp) { m_totalHp = hp; }
    virtual int getTotalHp() const { return m_totalHp; }
    virtual void setAir(int air) { m_air = air; }
    virtual int getAir() const { return m_air; }
    virtual void setDamage(int damage) { m_damage = damage; }
    virtual int getDamage() const { return m_damage; }
    virtual void setGrade(int grade) { m_grade = grade; }
    virtual int getGrade() const { return m_grade; }
    virtual void setPrice(int price) { m_price = price; }
    virtual int getPrice() const { return m_price; }
    virtual void setSkill(int skill) { m_skill = skill; }
    virtual int getSkill() const { return m_skill; }
    virtual void setMoveSpeed(float speed) { m_moveSpeed = speed; }
    virtual float getMoveSpeed() const { return m_moveSpeed; }
    // Kept within 0 .. the number of path points.
    virtual void setCurWaypoint(int n);
    virtual int getCurWaypoint() const { return m_curWaypoint; }
    virtual void setWaypointID(int lane) { m_waypointID = lane; }
    virtual int getWaypointID() const { return m_waypointID; }
    // Seconds of a leg at the walking speed (0 when the enemy does not walk);
    // also turns the enemy towards `to`.
    virtual float getmoveDuration(const engine::Point& from, const engine::Point& to);
    virtual int getEnemyID() const { return m_enemyID; }
    virtual void setEnemyID(int id) { m_enemyID = id; }
    virtual Direction getDirection() const { return m_direction; }
    virtual void setDirection(Direction direction) { m_direction = direction; }
    virtual _EnemyState getEnemyState() const { return m_enemyState; }
    virtual void setEnemyState(_EnemyState state) { m_enemyState = state; }
    virtual bool getStateLocking() const { return m_stateLocking; }
    virtual void setStateLocking(bool locking) { m_stateLocking = locking; }
    virtual EnemyDamageState getEnemyDamageState() const { return m_damageState; }
    virtual void setEnemyDamageState(EnemyDamageState state) { m_damageState = state; }

    // Nodes at path points (new, autoreleased). An enemy without a path gets
    // nodes at its spawn point.
    engine::Node* getCurrentWaypoint();
    engine::Node* getNextWaypoint();
    engine::Node* getLastWaypoint();
    engine::Node* getPrevWaypoint();

    // --- walking
    void FollowPathMove();
    void FollowPath(engine::Node* node);
    void FollowPathToTurnBack();
    void moveToback(engine::Node* node);
    void setTurnBackToWaypoint(int n) { m_turnBackTarget = n; }
    int getTurnBackTarget() const { return m_turnBackTarget; }
    void normalAnimation(Direction direction);
    // Stops the leg under way, whichever it is (the first one included).
    void stopWalking();

    void lockToHero();
    void unlockToHero();

    // --- damage (hit of the hero, kind 1, or of a skill or a poison tick, kind 0)
    void takeDamage(float damage, Enemy* enemy, int kind);
    // Hit of a tower or projectile: kind is the tower kind, level its level,
    // retard the slow's strength or the poison per tick, freeze its seconds.
    void takeDamage(float damage, Enemy* enemy, int kind, int level, float retard, float freeze);
    void reduceSpeed(float factor, float duration, int unused = 0);
    void speedRecovery(float dt);
    void poisonDebuff(float damagePerTick, float duration);
    void poisonDebuffBegin(float dt);
    void poisonDebuffEnd(float dt);
    void restoredHp(float amount);
    void playStateAnimation(int n);
    void doneStateAnimation(engine::Node* node);
    void playDieAnimation();
    void doneDieAnimation(engine::Node* node);

    // --- abilities
    void createSkill(int id);
    void skillLogic(float dt);
    void skillYinShen(float dt);
    void doneSkill(float dt);
    void skillZiLiao(float dt);
    void skillSuLiao(float dt);
    void skillTanLang(float dt);
    void skillYinZhong(float dt);
    void skillZhaoHuan(float dt);
    void runSkill(const EnemySkill_struct& flags);
    void addHpAnimeDone(engine::Node*) {}

    // Death; outcome kReachedCastle or kKilled. Runs once.
    void die(engine::Node* node, int outcome);

    // --- state read by the battle, the towers, the hero and the skills
    const std::string& getTexture() const { return m_texture; }
    // Unique for the process: no later enemy gets the same number.
    uint64_t getSerial() const { return m_serial; }
    const std::vector<engine::Point>& getPath() const { return m_path; }
    float getBaseMoveSpeed() const { return m_baseMoveSpeed; }
    float getSpeedFactor() const { return m_speedFactor; }
    void setSpeedFactor(float factor) { m_speedFactor = factor; }
    bool isSentBack() const { return m_sentBack; }
    void setSentBack(bool sent) { m_sentBack = sent; }
    bool isFlung() const { return m_flung; }
    void setFlung(bool flung) { m_flung = flung; }
    bool isHeld() const { return m_held; }
    void setHeld(bool held) { m_held = held; }
    int getEntranceGroup() const { return m_entranceGroup; }
    void setEntranceGroup(int group) { m_entranceGroup = group; }
    bool isUntouchable() const { return m_untouchable; }
    void setUntouchable(bool untouchable) { m_untouchable = untouchable; }

    // Towers and heroes aiming at it (not retained; cleared at its death).
    void addTowerAimer(Tower* tower);
    void removeTowerAimer(Tower* tower);
    void addHeroAimer(HeroTD* hero);
    void removeHeroAimer(HeroTD* hero);
    // Tells every tower and hero aiming at it to let go, and forgets them.
    void releaseAimers();

    // --- ability values and flags
    const EnemySkill_struct& getSkillFlags() const { return m_skillFlags; }
    EnemySkill_struct& skillFlags() { return m_skillFlags; }
    float getDizzy() const { return m_dizzy; }
    int getRadius() const { return m_radius; }
    float getDodge() const { return m_dodge; }
    void setDodge(float dodge) { m_dodge = dodge; }
    float getCutDamage() const { return m_cutDamage; }
    void setCutDamage(float cut) { m_cutDamage = cut; }
    float getBaseCutDamage() const { return m_baseCutDamage; }
    float getAddSpeed() const { return m_addSpeed; }
    float getCD() const { return m_CD; }
    int getProduceCount() const { return m_produceCount; }
    float getDueation() const { return m_dueation; }
    float getAddHp() const { return m_addHp; }
    long long getEType() const { return m_eType; }
    int getHitCount() const { return m_hitCount; }
    float getPoisonDamage() const { return m_poisonDamage; }
    bool isPoisoned() const { return m_poisoned; }
    bool isDying() const { return m_dying; }
    bool getDoubleMoney() const { return m_doubleMoney; }
    void setDoubleMoney(bool on) { m_doubleMoney = on; }
    float getMoneyFactor() const { return m_moneyFactor; }
    void setMoneyFactor(float factor) { m_moneyFactor = factor; }
    // Seconds of the logic timer's interval (0 without one).
    float getSkillLogicInterval() const { return m_skillLogicInterval; }
    const std::vector<Tower*>& getTowerAimers() const { return m_towerAimers; }

    engine::Sprite* getBody() const { return m_body; }
    engine::Sprite* getHealthBar() const { return m_healthBar; }
    engine::Sprite* getHealthBack() const { return m_healthBack; }
    engine::Sprite* getTargetMarker() const { return m_targetMarker; }
    engine::Sprite* getStunNode() const { return m_stunNode; }
    engine::Sprite* getPoisonNode() const { return m_poisonNode; }
    engine::Sprite* getPoisonIcon() const { return m_poisonIcon; }
    engine::Sprite* getHitNode() const { return m_hitNode; }
    engine::Sprite* getResistBadge() const { return m_resistBadge; }
    engine::Sprite* getSmokeNode() const { return m_smokeNode; }
    engine::Sprite* getHealNode() const { return m_healNode; }
    engine::Sprite* getAuraIcon() const { return m_auraIcon; }

protected:
    Enemy() = default;
    ~Enemy() override;
    friend struct engine::Factory;

private:
    bool initWithRecord(long long id);
    void buildChildren();
    // Point i of the path kept within it; the spawn point when there is none.
    engine::Point pathPoint(int i) const;
    engine::Node* nodeAt(const engine::Point& point) const;
    bool walks() const;
    // A leg to `to`, then `done`; wrapped in the speed factor when asked.
    void runLeg(const engine::Point& to, engine::SEL_CallFuncN done, bool withSpeed);
    void clampTurnBackTarget();
    // Ability values of the record (when it has an ability) and the timers of the id.
    void setUpAbilities(const enemy_data::_class_enemy& record);
    void setHealthBarScale(float scale);
    void setHealthBarAfterHit(double left);
    // A reduced and possibly dodged hit of kind `kind`.
    float reducedDamage(float damage);
    // One enemy of `id` made by this one's split, summon or spawn on death.
    // Placed at `at`, or at the point of its own waypoint when null.
    Enemy* produce(long long id, int lane, int waypoint, const engine::Point* at);
    void playHealAnimation();
    void showAuraIcon(const char* frame, float casterScale);
    void hideAuraIcon();
    // True when the point lies in the square of side 2 x radius around this enemy.
    bool inSquare(const engine::Point& point) const;

    uint64_t m_serial = 0;
    std::string m_texture;
    int m_curHp = 0;
    int m_totalHp = 0;
    float m_moveSpeed = 0.0f;
    float m_baseMoveSpeed = 0.0f;
    int m_enemyID = 0;
    int m_grade = 0;
    int m_damage = 0;
    int m_air = 0;
    int m_price = 0;
    int m_skill = 0;
    std::vector<engine::Point> m_path;
    int m_curWaypoint = 0;
    int m_waypointID = 0;
    engine::Point m_stPoint;
    Direction m_direction = kDirectionRight;
    float m_speedFactor = 1.0f;
    int m_turnBackTarget = 0;
    bool m_sentBack = false;
    bool m_flung = false;
    bool m_held = false;
    int m_entranceGroup = 0;
    _EnemyState m_enemyState = kEnemyAlive;
    bool m_stateLocking = false;
    EnemyDamageState m_damageState = 0;
    bool m_untouchable = false;
    int m_hitCount = 0;
    bool m_dying = false;
    bool m_poisoned = false;
    bool m_paid = false;
    float m_skillLogicInterval = 0.0f;

    // Ability values.
    float m_dizzy = 0.0f;
    int m_radius = 0;
    float m_dodge = 0.0f;
    float m_cutDamage = 0.0f;
    float m_addSpeed = 0.0f;
    float m_CD = 0.0f;
    int m_produceCount = 0;
    float m_dueation = 0.0f;
    float m_addHp = 0.0f;
    float m_phOver = 0.0f;
    long long m_eType = 0;
    float m_baseDodge = 0.0f;
    float m_baseCutDamage = 0.0f;
    float m_poisonDamage = 0.0f;
    bool m_doubleMoney = false;
    float m_moneyFactor = 1.0f;
    EnemySkill_struct m_skillFlags;

    std::vector<Tower*> m_towerAimers;
    std::vector<HeroTD*> m_heroAimers;

    engine::Sprite* m_body = nullptr;
    engine::Sprite* m_healthBack = nullptr;
    engine::Sprite* m_healthBar = nullptr;
    engine::Sprite* m_poisonIcon = nullptr;
    engine::Sprite* m_smokeNode = nullptr;
    engine::Sprite* m_poisonNode = nullptr;
    engine::Sprite* m_hitNode = nullptr;
    engine::Sprite* m_stunNode = nullptr;
    engine::Sprite* m_targetMarker = nullptr;
    engine::Sprite* m_resistBadge = nullptr;
    engine::Sprite* m_healNode = nullptr;
    engine::Sprite* m_auraIcon = nullptr;
};
