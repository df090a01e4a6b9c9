/*
 * Makes an enemy from its table record, walks it along its lane and ends it at the castle or by a
 * kill. Walking is a chain: each leg is a move followed by a callback that picks the next one,
 * forwards through FollowPath or backwards through moveToback. m_curWaypoint is advanced when a
 * leg starts, so during a leg it names the point ahead, not the one behind. die breaks the chain,
 * settles damage or reward, and takes the enemy out of the aimers' hands, the shared enemy list
 * and the scene.
 */
#include "game/battle/enemies/Enemy.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Speed.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/hero/HeroTD.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/towers/Tower.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"

using namespace engine;

namespace {

constexpr float kWalkDelay = 0.15f;
constexpr float kTilePixels = 64.0f;
constexpr int kHealthBackTag = 2;
constexpr int kHealthBarTag = 3;
constexpr int kEffectTag = 5;
constexpr int kHitTag = 2;

// Indexed by Direction in normalAnimation, so the order must match that enum from Down to Up.
const char* const kDirectionNames[] = {"Down", "Left", "Right", "Up"};

// Brings the record's wide numbers into int range: 3000000000 becomes 2147483647 instead of
// wrapping to a negative value.
int clampToInt(long long value) {
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// A sprite of the frame, or null when the frame is not loaded.
Sprite* frameSprite(const char* frame) {
    if (!SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) return nullptr;
    return Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

Enemy* Enemy::create(long long id) {
    static uint64_t lastSerial = 0;
    Enemy* enemy = new Enemy();
    // Numbers start at 1, and one is used up even when the enemy cannot be made.
    enemy->m_serial = ++lastSerial;
    if (!enemy->init() || !enemy->initWithRecord(id)) {
        // Not yet autoreleased, so a plain delete is right here; after autorelease the pool owns
        // this reference.
        delete enemy;
        return nullptr;
    }
    enemy->autorelease();
    return enemy;
}

// The lane is checked before anything is made, so an unknown or empty lane costs no enemy.
Enemy* Enemy::EnemyWithEnemyType(long long id, int lane) {
    const std::map<int, std::vector<Point>>& lanes = DataModel::getModel()->lanes;
    const auto found = lanes.find(lane);
    if (found == lanes.end() || found->second.empty()) {
        log("Enemy %lld: lane %d has no points", id, lane);
        return nullptr;
    }
    Enemy* enemy = create(id);
    if (!enemy) return nullptr;
    enemy->m_path = found->second;
    enemy->m_waypointID = lane;
    // The path must be set first: with an empty path pathPoint would hand back the still unset
    // spawn point itself.
    enemy->m_stPoint = enemy->getCurrentWaypoint()->getPosition();
    enemy->m_speedFactor = 1.0f;
    enemy->m_untouchable = false;
    return enemy;
}

// Texture and hit points are filled in before buildChildren, which names its frames by the one and
// sets the health bar by the other.
bool Enemy::initWithRecord(long long id) {
    const enemy_data& table = DataModel::getModel()->enemyTable;
    const auto record = std::find_if(table.enemy.begin(), table.enemy.end(),
                                     [id](const enemy_data::_class_enemy& entry) { return entry.id == id; });
    if (record == table.enemy.end()) {
        log("Enemy: no record for id %lld", id);
        return false;
    }
    m_enemyID = clampToInt(record->id);
    m_texture = record->texture.substr(0, kTextureLength);
    m_curHp = m_totalHp = clampToInt(record->hp);
    // The record gives tiles per second: 1.5 becomes 96 pixels per second. A value that is not
    // finite becomes 0, which walks() treats as standing still.
    const double speed = record->moveSpeed * kTilePixels;
    m_moveSpeed = std::isfinite(speed) ? static_cast<float>(speed) : 0.0f;
    m_air = clampToInt(record->air);
    m_damage = clampToInt(record->damage);
    m_price = clampToInt(record->price);
    m_skill = clampToInt(record->skill);
    m_baseMoveSpeed = m_moveSpeed;
    setUpAbilities(*record);
    m_curWaypoint = 0;
    m_enemyState = kEnemyAlive;
    m_damageState = 0;
    m_stateLocking = false;
    m_direction = kDirectionRight;
    buildChildren();
    return true;
}

// All heights are fractions of the body's height, so the body is made first. Several children
// share a tag (2 is both the hit node and the health background), so a lookup by tag cannot tell
// them apart; use the member pointers.
void Enemy::buildChildren() {
    const std::string firstFrame = m_texture + "_Run_Right_1.png";
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!frames->getSpriteFrameByName(firstFrame))
        cAnimationStall::instance()->createAnimationByEnemy(m_texture.c_str(), kWalkDelay);

    m_body = frameSprite(firstFrame.c_str());
    // An empty sprite stands in for a missing frame, so m_body is there for the lines below, with
    // a height of 0.
    if (!m_body) m_body = Sprite::create();
    m_body->setAnchorPoint(Point(0.5f, 0.2f));
    addChild(m_body, 1);
    const float height = m_body->getContentSize().height;

    // Makes a hidden child, or returns null when its frame is not loaded, so users of these
    // members must check for null.
    auto effectNode = [&](const char* frame, int z, int tag, const Point& position) {
        Sprite* node = frameSprite(frame);
        if (!node) return node;
        node->setPosition(position);
        node->setVisible(false);
        addChild(node, z, tag);
        return node;
    };
    m_smokeNode = effectNode("null_8X8.png", 4, kInvalidTag, Point());
    if (m_smokeNode) m_smokeNode->setAnchorPoint(Point(0.5f, 0.2f));
    m_poisonNode = effectNode("null_8X8.png", 5, kEffectTag, Point(0.0f, height * 0.3f));
    m_hitNode = effectNode("null_8X8.png", 4, kHitTag, Point(0.0f, height * 0.3f));
    if (m_hitNode) m_hitNode->setScale(0.6f);
    m_stunNode = effectNode("null_8X8.png", 4, kEffectTag, Point(0.0f, height * 0.76f));
    m_targetMarker = effectNode("DianJiDiRen1.png", 0, kEffectTag, Point());
    if (m_targetMarker) m_targetMarker->setAnchorPoint(Point(0.5f, 1.0f));
    m_resistBadge = effectNode("JinGang.png", 0, kEffectTag, Point(0.0f, height * 0.5f));

    m_healthBack = Sprite::create("CreepHP_bg2.png");
    m_healthBar = Sprite::create("CreepHP_fg2.png");
    for (auto [bar, tag] : {std::pair<Sprite*, int>(m_healthBack, kHealthBackTag), {m_healthBar, kHealthBarTag}}) {
        if (!bar) continue;
        // With the anchor on the left edge, scaling the bar in x shrinks it towards the left.
        // Shifting it by half its width centres the full bar: 40 wide starts at -20.
        bar->setAnchorPoint(Point(0.0f, 0.0f));
        bar->setPosition(Point(-bar->getContentSize().width / 2.0f, height * 0.85f));
        addChild(bar, 0, tag);
    }
    if (m_healthBar) m_healthBar->setScaleX(m_totalHp > 0 && m_curHp >= 1 ? 1.0f : 0.0f);

    m_poisonIcon = effectNode("poison.png", 2, kInvalidTag, Point(0.5f, height * 0.75f));
    m_hitCount = 0;
    setAnchorPoint(Point(0.5f, 0.0f));
}

Enemy::~Enemy() {
    ClearListener();
    // A tower still aiming at it (a reset takes the enemies first) lets go.
    std::vector<Tower*> towers;
    towers.swap(m_towerAimers);
    for (Tower* tower : towers)
        if (tower->getClosestEnemy() == this) tower->setClosestEnemy(nullptr);
    // After die this finds nothing; it matters for an enemy destroyed without dying, which would
    // otherwise leave a dangling pointer in the list.
    std::vector<Enemy*>& enemies = DataModel::getModel()->enemies;
    enemies.erase(std::remove(enemies.begin(), enemies.end(), this), enemies.end());
}

// The count itself is allowed, one past the last point; getCurrentWaypoint pulls it back to the
// last index when it is next asked.
void Enemy::setCurWaypoint(int n) {
    const int count = static_cast<int>(m_path.size());
    m_curWaypoint = n < 0 ? 0 : std::min(n, count);
}

float Enemy::getmoveDuration(const Point& from, const Point& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // The longer axis decides the facing and a tie goes to the horizontal one. Two equal points
    // therefore face left.
    if (std::fabs(dx) >= std::fabs(dy)) {
        m_direction = dx > 0.0f ? kDirectionRight : kDirectionLeft;
    } else {
        m_direction = dy > 0.0f ? kDirectionUp : kDirectionDown;
    }
    if (!walks()) return 0.0f;
    // The walks() check above keeps this from dividing by zero. At 96 pixels per second a leg of
    // 192 takes 2 seconds.
    return std::sqrt(dx * dx + dy * dy) / m_moveSpeed;
}

bool Enemy::walks() const { return std::isfinite(m_moveSpeed) && m_moveSpeed > 0.0f; }

Point Enemy::pathPoint(int i) const {
    if (m_path.empty()) return m_stPoint;
    const int last = static_cast<int>(m_path.size()) - 1;
    // On a path of 5 points, index 7 gives point 4 and index -1 gives point 0.
    return m_path[static_cast<size_t>(std::max(0, std::min(i, last)))];
}

Node* Enemy::nodeAt(const Point& point) const {
    Node* node = Node::create();
    node->setPosition(point);
    return node;
}

Node* Enemy::getCurrentWaypoint() {
    const int count = static_cast<int>(m_path.size());
    if (count > 0 && m_curWaypoint >= count) m_curWaypoint = count - 1;
    return nodeAt(pathPoint(m_curWaypoint));
}

Node* Enemy::getNextWaypoint() {
    const int last = static_cast<int>(m_path.size()) - 1;
    return nodeAt(pathPoint(m_curWaypoint < last ? m_curWaypoint + 1 : m_curWaypoint));
}

Node* Enemy::getLastWaypoint() { return nodeAt(pathPoint(static_cast<int>(m_path.size()) - 1)); }

// Steps back no further than point 1: from 1 or 0 it returns the current point.
Node* Enemy::getPrevWaypoint() { return nodeAt(pathPoint(m_curWaypoint - 1 > 0 ? m_curWaypoint - 1 : m_curWaypoint)); }

void Enemy::runLeg(const Point& to, SEL_CallFuncN done, bool withSpeed) {
    // getmoveDuration changes m_direction, so the old one is kept to restart the body animation
    // only on a real turn.
    const Direction before = m_direction;
    const float duration = getmoveDuration(getPosition(), to);
    if (m_direction != before) normalAnimation(m_direction);
    // An enemy that does not walk stands where it is.
    if (!walks()) {
        log("Enemy %d: speed %g, it does not walk", m_enemyID, static_cast<double>(m_moveSpeed));
        return;
    }
    Sequence* leg = Sequence::create(MoveTo::create(duration, to), CallFuncN::create(this, done));
    if (!withSpeed) {
        runAction(leg);
        return;
    }
    // The factor is read when the leg starts; changing m_speedFactor alone does not alter a leg
    // already running.
    Speed* walk = Speed::create(leg, m_speedFactor);
    walk->setTag(kWalkActionTag);
    runAction(walk);
}

// Starts or resumes the walk towards the point after the current one. This leg has its own tag and
// no Speed wrapper, so the speed factor first counts on the leg after it.
void Enemy::FollowPathMove() {
    const Point from = getCurrentWaypoint()->getPosition();
    const Point to = getNextWaypoint()->getPosition();
    setCurWaypoint(m_curWaypoint + 1);
    // The leg is timed from the point, wherever the enemy stands.
    const float duration = getmoveDuration(from, to);
    normalAnimation(m_direction);
    if (!walks()) {
        log("Enemy %d: speed %g, it does not walk", m_enemyID, static_cast<double>(m_moveSpeed));
        return;
    }
    Action* leg =
        Sequence::create(MoveTo::create(duration, to), CallFuncN::create(this, callfuncN_selector(Enemy::FollowPath)));
    leg->setTag(kFirstLegActionTag);
    runAction(leg);
}

// The callback sits inside the stopped sequence, so it does not fire and no next leg starts until
// a walking method is called again.
void Enemy::stopWalking() {
    stopActionByTag(kWalkActionTag);
    stopActionByTag(kFirstLegActionTag);
}

void Enemy::FollowPath(Node*) {
    const Point current = getCurrentWaypoint()->getPosition();
    // On a path of 3 points the first leg goes to point 1, the next to point 2, and the arrival
    // there matches the last point and ends the walk.
    if (current == getLastWaypoint()->getPosition()) {
        die(nullptr, kReachedCastle);
        return;
    }
    const Point to = getNextWaypoint()->getPosition();
    setCurWaypoint(m_curWaypoint + 1);
    runLeg(to, callfuncN_selector(Enemy::FollowPath), true);
}

void Enemy::clampTurnBackTarget() {
    if (m_turnBackTarget < 0) m_turnBackTarget = 1;
}

// Walks first to the point it was heading for, then back point by point. With target 3 and current
// point 5 it visits 5, 4 and 3, then turns and heads for 4 again. When it is not beyond the target
// it simply walks on.
void Enemy::FollowPathToTurnBack() {
    clampTurnBackTarget();
    if (m_curWaypoint <= m_turnBackTarget) {
        FollowPathMove();
        return;
    }
    runLeg(pathPoint(m_curWaypoint), callfuncN_selector(Enemy::moveToback), true);
}

void Enemy::moveToback(Node*) {
    clampTurnBackTarget();
    if (m_curWaypoint <= m_turnBackTarget) {
        // The send-back ends here, before the forward walk resumes.
        m_sentBack = false;
        FollowPathMove();
        return;
    }
    const Point to = getPrevWaypoint()->getPosition();
    setCurWaypoint(m_curWaypoint - 1);
    runLeg(to, callfuncN_selector(Enemy::moveToback), true);
}

void Enemy::normalAnimation(Direction direction) {
    if (!m_body || direction < kDirectionDown || direction > kDirectionUp) return;
    const std::string name = m_texture + "_Run" + kDirectionNames[direction];
    Animation* animation = cAnimationStall::instance()->createAnimate(name.c_str());
    // Without an animation for this direction the body keeps the one it is playing, since nothing
    // has been stopped yet.
    if (!animation) return;
    m_body->stopAllActions();
    Speed* walk = Speed::create(RepeatForever::create(Animate::create(animation)), 1.0f);
    walk->setTag(kBodyAnimationTag);
    m_body->runAction(walk);
}

void Enemy::lockToHero() {
    if (m_targetMarker) m_targetMarker->setVisible(true);
}

void Enemy::unlockToHero() {
    if (m_targetMarker) m_targetMarker->setVisible(false);
}

void Enemy::addTowerAimer(Tower* tower) {
    if (tower && std::find(m_towerAimers.begin(), m_towerAimers.end(), tower) == m_towerAimers.end())
        m_towerAimers.push_back(tower);
}

void Enemy::removeTowerAimer(Tower* tower) {
    m_towerAimers.erase(std::remove(m_towerAimers.begin(), m_towerAimers.end(), tower), m_towerAimers.end());
}

void Enemy::addHeroAimer(HeroTD* hero) {
    if (hero && std::find(m_heroAimers.begin(), m_heroAimers.end(), hero) == m_heroAimers.end())
        m_heroAimers.push_back(hero);
}

void Enemy::removeHeroAimer(HeroTD* hero) {
    m_heroAimers.erase(std::remove(m_heroAimers.begin(), m_heroAimers.end(), hero), m_heroAimers.end());
}

// Both lists are emptied into locals first, so an aimer that calls back to remove itself cannot
// disturb the loops.
void Enemy::releaseAimers() {
    std::vector<Tower*> towers;
    towers.swap(m_towerAimers);
    std::vector<HeroTD*> heroes;
    heroes.swap(m_heroAimers);
    for (Tower* tower : towers) tower->setClosestEnemy(nullptr);
    for (HeroTD* hero : heroes) hero->setClosestEnemy(nullptr);
}

void Enemy::die(Node*, int outcome) {
    // Once: a second call (two hits in one frame, a castle reached while dying) does nothing.
    if (m_enemyState == kEnemyDead) return;
    m_enemyState = kEnemyDead;
    // Removal from the parent may drop the last reference, so this one keeps the object alive
    // until the method ends.
    RefPtr<Enemy> keep(this);
    stopAllActions();
    unscheduleAllSelectors();
    // Reaching the castle costs the castle damage and pays nothing; any other outcome counts as a
    // kill, with reward and death skills.
    if (outcome == kReachedCastle) {
        if (GameLayer* battle = DataModel::getModel()->getBattle()) battle->takeDamageToCastle(m_damage);
        DDPlayMusic::getIntance()->playWarningMusic();
    } else if (!m_paid) {
        m_paid = true;
        DDPlayMusic::getIntance()->playCharacterDieMusic(m_enemyID);
        int reward = m_price;
        if (m_doubleMoney) {
            const double paid = static_cast<double>(m_price) * m_moneyFactor;
            // A price of 30 with factor 1.5 pays 45. The product is bounded before the cast,
            // because converting a double beyond the range of long long is undefined; a product
            // that is not finite falls back to the plain price.
            reward = std::isfinite(paid) ? clampToInt(static_cast<long long>(std::max(-2e18, std::min(2e18, paid))))
                                         : m_price;
        }
        if (GameLayer* battle = DataModel::getModel()->getBattle()) battle->updateGameMoney(reward, 0, m_enemyID);
        // Runs while the enemy is still in the scene and in the enemy list, since both are left
        // only further down.
        runSkill(m_skillFlags);
    }
    m_stateLocking = false;
    releaseAimers();
    // Projectiles still flying at it go on to their landing point.
    ClearListener();
    std::vector<Enemy*>& enemies = DataModel::getModel()->enemies;
    enemies.erase(std::remove(enemies.begin(), enemies.end(), this), enemies.end());
    removeFromParentAndCleanup(true);
}
