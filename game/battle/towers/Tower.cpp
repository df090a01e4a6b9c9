/*
 * Creates towers and runs what the kinds share: numbers, target and shot timing. setBaseData
 * copies a record in and addExtraData then turns it into damage, pixel range and shot interval, so
 * an upgrade runs them in that order. checkTarget and towerLogic both look after ClosestEnemy, and
 * towerLogic calls the kind's attack() once the interval has passed. The target is a plain
 * pointer, so the tower registers with the enemy it picks and takes itself off again when it drops
 * it, is sold or is destroyed.
 */
#include "game/battle/towers/Tower.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/towers/ArrowTower.h"
#include "game/battle/towers/GiantHammerTower.h"
#include "game/battle/towers/PosionTower.h"
#include "game/battle/towers/TrebuchetTower.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"

using namespace engine;

namespace {

constexpr float kTilePixels = 64.0f;
constexpr int kBuildBatchCapacity = 29;
constexpr int kMaxBuildFrames = 5;

// Cuts off the fraction (7.9 gives 7) and clamps to the int range, because casting a double that
// does not fit is undefined. NaN and infinity give 0.
int toInt(double value) {
    if (!std::isfinite(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

// The clamp to 1e30 stays below the largest float, about 3.4e38, so the cast cannot overflow.
float toFloat(double value) {
    if (!std::isfinite(value)) return 0.0f;
    return static_cast<float>(std::max(-1e30, std::min(1e30, value)));
}

template <class Record>
const TowerLevelRecord* recordAt(const std::vector<Record>& list, int level) {
    // Levels count from 1 and the list from 0. Without the first test, level 0 would pass the size
    // check and index -1.
    if (level < 1 || static_cast<size_t>(level) > list.size()) return nullptr;
    return &list[static_cast<size_t>(level - 1)];
}

Animation* framesFrom(const char* pattern, float delay) {
    std::vector<SpriteFrame*> frames;
    // Stops at the first number without a frame: with 1, 2 and 4 loaded, only 1 and 2 are used.
    // None at all makes an animation without frames, which the play methods check for.
    for (int n = 1; n <= kMaxBuildFrames; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, n);
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) break;
        frames.push_back(frame);
    }
    return Animation::createWithSpriteFrames(frames, delay);
}

Sprite* frameOrEmpty(const std::string& frame) {
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) return Sprite::createWithSpriteFrameName(frame);
    return Sprite::create();
}

}  // namespace

Tower* Tower::TowerWithTowerType(_TowerType type) {
    Tower* tower = nullptr;
    switch (type) {
    case kTowerArrow: tower = ArrowTower::initTower(); break;
    case kTowerPoison: tower = PosionTower::initTower(); break;
    case kTowerTrebuchet: tower = TrebuchetTower::initTower(); break;
    case kTowerGiantHammer: tower = GiantHammerTower::initTower(); break;
    default: log("Tower: kind %d makes no tower", static_cast<int>(type)); return nullptr;
    }
    if (!tower) return nullptr;
    tower->setAnchorPoint(Point(0.5f, 0.5f));
    // Has to come before playBuildAnim, which needs both the sprite and the cached animation made
    // here.
    tower->initAnimation();
    tower->playBuildAnim();
    tower->setScale(1.1f);
    return tower;
}

const TowerLevelRecord* Tower::levelRecord(int type, int level) {
    const tower_data& tables = DataModel::getModel()->towerTables;
    switch (type) {
    case kTowerArrow: return recordAt(tables.ArrowTower, level);
    case kTowerPoison: return recordAt(tables.PoisonTower, level);
    case kTowerTrebuchet: return recordAt(tables.TrebuchetTower, level);
    case kTowerGiantHammer: return recordAt(tables.GiantHammerTower, level);
    default: return nullptr;
    }
}

double Tower::millisecondNow() { return static_cast<double>(Clock::timeOfDayMillis()); }

Tower::~Tower() {
    // No enemy keeps a tower that is gone.
    for (Enemy* enemy : DataModel::getModel()->enemies) enemy->removeTowerAimer(this);
    if (ClosestEnemy) ClosestEnemy->removeTowerAimer(this);
    std::vector<Tower*>& towers = DataModel::getModel()->towers;
    // sell() may have taken the tower off the list already; erasing a pointer that is not there
    // changes nothing.
    towers.erase(std::remove(towers.begin(), towers.end(), this), towers.end());
}

bool Tower::initKind(_TowerType type) {
    if (!init()) return false;
    // Set before applyRecord, which looks the record up by this kind.
    TowerType = type;
    TowerLevel = kTowerLevel1;
    if (!applyRecord(1)) return false;
    ClosestEnemy = nullptr;
    m_lastShotTime = 0.0;
    m_buffSprite = frameOrEmpty("null_8X8.png");
    m_buffSprite->setVisible(false);
    addChild(m_buffSprite, 0, kBuffTag);
    m_secondSprite = frameOrEmpty("null_8X8.png");
    m_secondSprite->setVisible(false);
    addChild(m_secondSprite, 20);
    return true;
}

// A missing record leaves the tower's numbers as they were. The arguments follow setBaseData's
// parameter order; several are plain numbers, so a swapped pair would still compile.
bool Tower::applyRecord(int level) {
    const TowerLevelRecord* record = levelRecord(TowerType, level);
    if (!record) {
        log("Tower: no record of kind %d at level %d", static_cast<int>(TowerType), level);
        return false;
    }
    setBaseData(record->retardTime, record->splashDis, record->air, record->price, record->upgradePrice, record->retard,
                record->id, record->atk, record->atkSpeed, record->range);
    return true;
}

void Tower::setBaseData(double retardTime, long long splashDis, long long air, long long price, long long upgradePrice,
                        double retard, long long id, double atk, double atkSpeed, double range) {
    FreezeDur = toFloat(retardTime);
    SplashDist = toFloat(static_cast<double>(splashDis));
    Air = toInt(static_cast<double>(air));
    Price = toInt(static_cast<double>(price));
    UpgradePrice = toInt(static_cast<double>(upgradePrice));
    Retard = toFloat(retard);
    TowerID = toInt(static_cast<double>(id));
    // For now this is attacks per second; addExtraData replaces it with seconds per attack. Range
    // is not set here either and keeps its old value until then.
    FireRate = toFloat(atkSpeed);
    m_attackSpeed = std::isfinite(atkSpeed) ? atkSpeed : 0.0;
    RangeRate = toFloat(range);
    DamageMin = toInt(atk);
    DamageRandom = 0;
}

// Damage is added to DamageMin itself, so a second call without a new setBaseData adds the bonus
// twice. Range and interval are worked out afresh: a rate of 2.5 with a bonus of 0.5 gives 3 * 64
// = 192 pixels, and 2 attacks per second with a bonus of 0.25 give 2.5, so 0.4 seconds.
void Tower::addExtraData() {
    DamageMin = toInt(static_cast<double>(DamageMin) + m_damageBonus);
    Range = toInt((static_cast<double>(RangeRate) + m_rangeBonus) * kTilePixels);
    // From the record's rate, so a second call does not invert it again; a
    // tower without attacks per second never shoots.
    const double perSecond = m_attackSpeed * (1.0 + static_cast<double>(m_attackSpeedBonus));
    FireRate = perSecond > 0.0 && std::isfinite(perSecond) ? static_cast<float>(1.0 / perSecond)
                                                           : std::numeric_limits<float>::infinity();
}

// Only stores the bonuses; they count from the next addExtraData. Damage is an amount, range is in
// units of 64 pixels, and attack speed is a share, 0.25 meaning a quarter faster. A value that is
// not finite counts as none.
void Tower::setBonuses(float damage, float attackSpeed, float range) {
    m_damageBonus = std::isfinite(damage) ? damage : 0.0f;
    m_attackSpeedBonus = std::isfinite(attackSpeed) ? attackSpeed : 0.0f;
    m_rangeBonus = std::isfinite(range) ? range : 0.0f;
}

// With `replace` a new sprite is made. Otherwise the present one only changes its frame and stays
// the same node; if the frame is unknown it keeps its picture, but the anchor is still applied.
void Tower::setBodyFrame(const std::string& frame, const Point& anchor, bool replace) {
    if (m_body && replace) {
        m_body->removeFromParentAndCleanup(true);
        m_body = nullptr;
    }
    if (!m_body) {
        m_body = frameOrEmpty(frame);
        addChild(m_body, 1, kBodyTag);
    } else if (SpriteFrame* shown = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        m_body->setDisplayFrame(shown);
    }
    m_body->setAnchorPoint(anchor);
}

void Tower::initAnimation() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("BuildAnim.plist");
    const bool framed = frames->getSpriteFrameByName("BuildAnim_1.png") != nullptr;
    m_buildSprite = frameOrEmpty("BuildAnim_1.png");
    m_buildSprite->setAnchorPoint(Point(0.5f, 0.5f));
    // The batch is made only when the first frame was found; an empty sprite has no picture from
    // that sheet and goes straight onto the tower.
    SpriteBatchNode* batch = framed ? SpriteBatchNode::create("BuildAnim.png", kBuildBatchCapacity) : nullptr;
    if (batch) {
        batch->addChild(m_buildSprite);
        addChild(batch, 5);
    } else {
        addChild(m_buildSprite, 5);
    }
    AnimationCache* cache = AnimationCache::getInstance();
    cache->addAnimation(framesFrom("BuildAnim_%d.png", 0.15f), "BuildAnim");
    cache->addAnimation(framesFrom("UpgradeAnim_%d.png", 0.15f), "UpgradeAnim");
}

void Tower::playBuildAnim() {
    if (!m_buildSprite) return;
    Animation* build = AnimationCache::getInstance()->animationByName("BuildAnim");
    // With nothing to play, animDone would have no animation to follow, so the sprite is hidden at
    // once.
    if (!build || build->getFrames().empty()) {
        m_buildSprite->setVisible(false);
        return;
    }
    m_buildSprite->runAction(
        Sequence::create(Animate::create(build), CallFuncN::create(this, callfuncN_selector(Tower::animDone))));
}

void Tower::playUpgradeAnim() {
    if (!m_buildSprite) return;
    m_buildSprite->setVisible(true);
    // Moving the anchor from 0.5 down to 0.2 lifts the picture by 0.3 of its height.
    m_buildSprite->setAnchorPoint(Point(0.5f, 0.2f));
    Animation* upgrade = AnimationCache::getInstance()->animationByName("UpgradeAnim");
    if (!upgrade || upgrade->getFrames().empty()) {
        m_buildSprite->setVisible(false);
        return;
    }
    // Ends a build animation still running; its animDone would otherwise hide the sprite in the
    // middle of the upgrade.
    m_buildSprite->stopAllActions();
    m_buildSprite->runAction(
        Sequence::create(Animate::create(upgrade), CallFuncN::create(this, callfuncN_selector(Tower::animDone))));
}

void Tower::animDone(Node*) {
    if (m_buildSprite) m_buildSprite->setVisible(false);
}

// towerLogic divides by this, so a zero, negative or non-finite scale is taken as 1.
float Tower::timeScale() const {
    const float scale = Director::getInstance()->getScheduler()->getTimeScale();
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

Enemy* Tower::getClosestTarget() {
    Enemy* best = nullptr;
    float bestDistance = 99999.0f;
    const Point& at = getPosition();
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        if (enemy->getEnemyState() == kEnemyDead) continue;
        const float height = enemy->getBody() ? enemy->getBody()->getContentSize().height : 0.0f;
        // Distance is measured to a point 0.4 of the body's height above the enemy's position. Of
        // two equally near enemies the earlier in the list wins.
        const Point aim(enemy->getPositionX(), enemy->getPositionY() + height * 0.4f);
        const float distance = at.distance(aim);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = enemy;
        }
    }
    if (!best || !(bestDistance < static_cast<float>(Range)) || best->isFlung()) return nullptr;
    // Registration happens here, so callers may assign the result to ClosestEnemy directly.
    best->addTowerAimer(this);
    return best;
}

// Setting the same enemy again does not register the tower twice. Null only clears the pointer;
// dropTarget also tells the enemy.
void Tower::setClosestEnemy(Enemy* enemy) {
    if (enemy && enemy != ClosestEnemy) {
        if (ClosestEnemy) ClosestEnemy->removeTowerAimer(this);
        enemy->addTowerAimer(this);
    }
    ClosestEnemy = enemy;
}

void Tower::dropTarget() {
    if (ClosestEnemy) ClosestEnemy->removeTowerAimer(this);
    ClosestEnemy = nullptr;
}

bool Tower::targetUsable() const {
    return ClosestEnemy && ClosestEnemy->getEnemyState() != kEnemyDead && !ClosestEnemy->isFlung();
}

// With a share of 0.5, a body 80 high and the tower at y 100, the point is at y 140. Without a
// body it is the tower's own position.
Point Tower::launchPoint(float share) const {
    const float height = m_body ? m_body->getContentSize().height : 0.0f;
    return Point(getPositionX(), getPositionY() + height * share);
}

void Tower::checkTarget(float) {
    if (ClosestEnemy && ClosestEnemy->getCurHp() >= 1 &&
        getPosition().distance(ClosestEnemy->getPosition()) <= static_cast<float>(Range))
        return;
    // Dropped before the search: the same enemy may be picked again, and dropping afterwards would
    // undo its new registration.
    dropTarget();
    ClosestEnemy = getClosestTarget();
}

void Tower::towerLogic(float) {
    // A tower without attacks per second never shoots.
    if (!std::isfinite(FireRate)) return;
    const double now = millisecondNow();
    // The clock runs in real time, so the interval shrinks with the game's speed: 0.4 seconds at
    // time scale 2 is 200 ms. A last time of 0 means no turn yet, and the first goes through at
    // once.
    if (m_lastShotTime != 0.0 && now - m_lastShotTime < static_cast<double>(FireRate) * 1000.0 / timeScale()) return;
    m_lastShotTime = now;
    if (!ClosestEnemy) ClosestEnemy = getClosestTarget();
    // Called with or without a target, so the kind has to check, for which targetUsable() exists.
    attack();
}

bool Tower::upgrade(_TowerLevel level) {
    if (level < kTowerLevel1 || level > kTowerLevel5) {
        log("Tower: no level %d", static_cast<int>(level));
        return false;
    }
    // Looked up before anything is written, so a refused upgrade leaves the tower as it was.
    if (!levelRecord(TowerType, level)) {
        log("Tower: no record of kind %d at level %d, not upgraded", static_cast<int>(TowerType),
            static_cast<int>(level));
        return false;
    }
    applyRecord(level);
    addExtraData();
    // Set before showLevel, which picks the picture by level. No money is taken in this method.
    TowerLevel = level;
    showLevel();
    playUpgradeAnim();
    return true;
}

void Tower::sell() {
    // Leaving the parent may release the last other reference; this one keeps the tower alive
    // until the list below is done.
    RefPtr<Tower> keep(this);
    DDPlayMusic::getIntance()->playMenuMusic(3);
    dropTarget();
    for (Enemy* enemy : DataModel::getModel()->enemies) enemy->removeTowerAimer(this);
    removeFromParentAndCleanup(true);
    std::vector<Tower*>& towers = DataModel::getModel()->towers;
    towers.erase(std::remove(towers.begin(), towers.end(), this), towers.end());
}
