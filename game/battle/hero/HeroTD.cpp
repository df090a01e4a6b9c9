/*
 * Drives a hero on the battle map: builds its sprites and animations from a record, then lets two
 * timers run it. fightLogic waits out the attack interval and calls fight, which asks
 * getClosestTarget for an enemy and either strikes or calls move. A strike ends in fightFinish,
 * which deals the damage. A walk runs through FollowPath, which calls itself again after each step
 * along DataModel's heroPath. Movement actions run on the hero node and picture animations on
 * m_body, so the two are stopped separately. The time of the last move order and the walk facing
 * are shared by all heroes.
 */
#include "game/battle/hero/HeroTD.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Speed.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TMXLayer.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/map/GameMap.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/RubbishBin.h"

using namespace engine;

namespace {

// Indexed directly by the facing value, so the order must match the kDirection constants. The
// words are also part of the frame and animation names.
const char* const kFacingNames[] = {"Down", "Left", "Right", "Up"};
constexpr int kBodyZ = 10;
constexpr int kGroundZ = 0;
constexpr int kEffectZ = 11;
// Starting distance for the nearest-enemy search; an enemy this far away or farther is never
// picked.
constexpr float kNoTarget = 99999.0f;
// Frames of one animation at most; a sheet never holds more.
constexpr int kMostFrames = 200;

// In milliseconds; 0 means no order yet, which lets the next call of move through without a wait.
double s_lastMoveOrder = 0.0;
int s_walkFacing = kDirectionDown;

// Down, Left, Right or Up; the spot facing plays as Right.
const char* facingName(int facing) {
    if (facing < kDirectionDown || facing > kDirectionUp) return kFacingNames[kDirectionRight];
    return kFacingNames[facing];
}

// Casting a double outside the int range is undefined in C++, so the limits are handled first. NaN
// fails the first comparison and lands in the same branch as values at or below INT_MIN, where it
// is told apart by being unequal to itself and becomes 0.
int clampToInt(double value) {
    if (!(value > static_cast<double>(INT_MIN))) return value != value ? 0 : INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

float distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A cache hit alone is not enough: addFrames stores an animation even when it found no picture for
// it.
bool hasFrames(const Animation* animation) { return animation && !animation->getFrames().empty(); }

// Compares addresses only and never reads through the pointer, so it can be asked about an enemy
// that has already been destroyed.
bool isLive(const Enemy* enemy) {
    if (!enemy) return false;
    const std::vector<Enemy*>& enemies = DataModel::getModel()->enemies;
    return std::find(enemies.begin(), enemies.end(), enemy) != enemies.end();
}

}  // namespace

// Until autorelease the new hero belongs to this function alone, hence the plain delete on
// failure. On success the caller must retain it or add it to a parent to keep it.
HeroTD* HeroTD::HeroWithHeroType(const gk_data::_class_hero& record) {
    HeroTD* hero = new HeroTD();
    if (!hero->init() || !hero->initWithRecord(record)) {
        delete hero;
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

bool HeroTD::initWithRecord(const gk_data::_class_hero& record) {
    log("new Hero");
    m_id = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, record.ID)));
    m_heroNmae = record.texture;
    m_curWaypoint = 0;
    m_speed = static_cast<float>(record.MoveSPD);
    // Both ranges derive from one record value and lose their fraction: an ATKRange of 100 gives a
    // striking range of 80 and a warning range of 250.
    m_fightRange = clampToInt(record.ATKRange * 0.8);
    m_warnRange = clampToInt(record.ATKRange * 2.5);
    m_atcSpeed = static_cast<float>(record.ATKSPD);
    m_damageMin = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, record.atk)));
    m_facing = kDirectionDown;
    m_heroState = kHeroFinished;
    const LevelRecord* level = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    // Must be known before initAnimation and heroInit, which both choose by it between the boat
    // and the circle under the hero.
    m_boat = level && level->city == kBoatCity;
    // Creates m_body and m_ground, so it has to run before heroInit and before the body's anchor
    // is set.
    initAnimation();
    heroInit();
    m_body->setAnchorPoint(Point(0.5f, 0.2f));
    setAnchorPoint(Point(0.5f, 0.0f));
    // Keeps the record's interval apart, since setAtcSpeed changes only m_atcSpeed.
    m_baseAtcSpeed = m_atcSpeed;
    m_active = false;
    return true;
}

HeroTD::~HeroTD() {
    log("delete Hero");
    // No enemy keeps a hero that is gone.
    for (Enemy* enemy : DataModel::getModel()->enemies) enemy->removeHeroAimer(this);
    AnimationCache* cache = AnimationCache::getInstance();
    for (const std::string& name : m_animationNames) cache->removeAnimationByName(name);
    // Cleared only while it still points here, so another hero already registered in the model
    // stays.
    if (DataModel::getModel()->heroTD == this) DataModel::getModel()->heroTD = nullptr;
}

// --- animations

Animation* HeroTD::addFrames(const std::string& name, const std::string& stem, int first, int last, float delay) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> found;
    for (int n = first; n <= last; ++n) {
        // A name too long for the buffer is cut by snprintf and then looked up in its cut form.
        char frame[160];
        std::snprintf(frame, sizeof frame, "%s%d.png", stem.c_str(), n);
        SpriteFrame* picture = frames->getSpriteFrameByName(frame);
        // Numbering must have no gaps: with pictures 0, 1 and 3 present, only 0 and 1 are taken,
        // and a missing first picture leaves the animation empty.
        if (!picture) break;
        found.push_back(picture);
    }
    Animation* animation = Animation::createWithSpriteFrames(found, delay);
    AnimationCache::getInstance()->addAnimation(animation, name);
    // Remembered so that the destructor can take the animation out of the cache again.
    m_animationNames.push_back(name);
    return animation;
}

void HeroTD::initAnimation() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The name comes from the server: it names files only when it is a plain name.
    const bool plain = cAnimationStall::isPlainAssetName(m_heroNmae);
    if (!plain) log("HeroTD: texture \"%s\" is no plain name, no pictures", m_heroNmae.c_str());
    if (plain) {
        frames->addSpriteFramesWithFile(m_heroNmae + ".plist");
        RubbishBin::getInstance()->addPlistToBin(m_heroNmae);
    }
    const std::string first = m_heroNmae + "_Run_Down_1.png";
    // Falls back to an empty sprite, so m_body is set even without pictures and the other methods
    // can use it unchecked.
    m_body = plain && frames->getSpriteFrameByName(first) ? Sprite::createWithSpriteFrameName(first) : Sprite::create();
    addChild(m_body, kBodyZ);
    m_effect = Sprite::create();
    m_effect->setVisible(false);
    addChild(m_effect, kEffectZ);

    if (plain) {
        // Cache names drop the underscore before the facing: frames "_Run_Left_0.png" and on are
        // stored under "_RunLeft", which is how namedAnimation asks for them.
        for (const char* facing : kFacingNames) {
            const std::string d = facing;
            addFrames(m_heroNmae + "_Run" + d, m_heroNmae + "_Run_" + d + "_", 0, kMostFrames, 0.11f);
            addFrames(m_heroNmae + "_Attack" + d, m_heroNmae + "_Attack_" + d + "_", 0, kMostFrames, 0.05f);
            addFrames(m_heroNmae + "_Stop" + d, m_heroNmae + "_Stop_" + d + "_", 0, kMostFrames, 0.15f);
        }
    }

    if (m_boat) {
        frames->addSpriteFramesWithFile("HeroBoat.plist");
        RubbishBin::getInstance()->addPlistToBin("HeroBoat");
        m_ground = frames->getSpriteFrameByName("HeroBoat_Down_0.png")
                       ? Sprite::createWithSpriteFrameName("HeroBoat_Down_0.png")
                       : Sprite::create();
        m_ground->setAnchorPoint(Point(0.5f, 0.7f));
        for (const char* facing : kFacingNames) {
            const std::string d = facing;
            addFrames("BoatAnim_" + d, "HeroBoat_" + d + "_", 1, kMostFrames, 0.05f);
        }
    } else {
        frames->addSpriteFramesWithFile("circle_blue.plist");
        RubbishBin::getInstance()->addPlistToBin("circle_blue");
        m_ground = frames->getSpriteFrameByName("circle_blue_1.png")
                       ? Sprite::createWithSpriteFrameName("circle_blue_1.png")
                       : Sprite::create();
        m_ground->setAnchorPoint(Point(0.5f, 0.43f));
        // Four frames at 0.15 s, so one turn of the circle takes 0.6 s. Unlike the boat it has no
        // facings.
        addFrames("cieclrAnim", "circle_blue_", 1, 4, 0.15f);
    }
    addChild(m_ground, kGroundZ);
}

// Only the circle starts looping here; a boat's animation depends on the facing and is started by
// playBoat.
void HeroTD::heroInit() {
    if (m_boat) return;
    Animation* circle = AnimationCache::getInstance()->animationByName("cieclrAnim");
    m_ground->setScale(1.1f);
    if (hasFrames(circle)) m_ground->runAction(RepeatForever::create(Animate::create(circle)));
}

Animation* HeroTD::namedAnimation(const char* kind, int facing) const {
    return AnimationCache::getInstance()->animationByName(m_heroNmae + kind + facingName(facing));
}

void HeroTD::playBoat(int facing) {
    if (!m_boat) return;
    Animation* boat = AnimationCache::getInstance()->animationByName(std::string("BoatAnim_") + facingName(facing));
    // The boat loop never ends by itself, so the old one has to be stopped or two loops would set
    // frames on the same sprite.
    m_ground->stopAllActions();
    if (hasFrames(boat)) m_ground->runAction(RepeatForever::create(Animate::create(boat)));
}

void HeroTD::normalAnimation(int facing) {
    Animation* walk = namedAnimation("_Run", facing);
    if (hasFrames(walk)) {
        Speed* action = Speed::create(RepeatForever::create(Animate::create(walk)), 1.0f);
        // FollowPath looks for this tag to learn whether the walking animation still runs.
        action->setTag(kWalkAnimationTag);
        m_body->runAction(action);
    }
    playBoat(facing);
}

Speed* HeroTD::getAttackSpeedControl() const {
    return dynamic_cast<Speed*>(m_body->getActionByTag(kAttackAnimationTag));
}

// The callback comes last in the sequence, so the blow lands after the whole animation: 12 frames
// at 0.05 s put the damage 0.6 s after the start. Without frames nothing runs and fightFinish is
// not called from here.
void HeroTD::fightAnimation(int facing) {
    Animation* attack = namedAnimation("_Attack", facing);
    if (!hasFrames(attack)) return;
    Speed* action = Speed::create(
        Sequence::create(Animate::create(attack), CallFunc::create(this, callfunc_selector(HeroTD::fightFinish))),
        1.0f);
    action->setTag(kAttackAnimationTag);
    m_body->runAction(action);
    playBoat(facing);
}

void HeroTD::stopAnimation(int facing) {
    Animation* stop = namedAnimation("_Stop", facing);
    if (hasFrames(stop)) {
        m_body->runAction(RepeatForever::create(Animate::create(stop)));
        return;
    }
    // Without a standing animation the body shows the single running frame number 1 for that
    // facing, if there is one.
    const std::string frame = m_heroNmae + "_Run_" + facingName(facing) + "_1.png";
    if (SpriteFrame* picture = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        m_body->setDisplayFrame(picture);
}

// --- timers

void HeroTD::Activation(bool active) {
    // Unscheduling first makes repeated calls harmless: a timer is never added on top of a running
    // one.
    unschedule(schedule_selector(HeroTD::fightLogic));
    unschedule(schedule_selector(HeroTD::logic));
    m_active = active;
    setVisible(active);
    if (active) {
        schedule(schedule_selector(HeroTD::fightLogic), kFightInterval);
        schedule(schedule_selector(HeroTD::logic), kIdleInterval);
    } else {
        m_heroState = kHeroFinished;
    }
}

double HeroTD::now() { return static_cast<double>(Clock::timeOfDayMillis()); }

// Used as a divisor in fightLogic, so a scale of zero or less counts as 1.
float HeroTD::timeScale() {
    const float scale = Director::getInstance()->getScheduler()->getTimeScale();
    return scale > 0.0f ? scale : 1.0f;
}

double HeroTD::lastMoveOrder() { return s_lastMoveOrder; }

void HeroTD::resetMoveOrders() {
    s_lastMoveOrder = 0.0;
    s_walkFacing = kDirectionDown;
}

// Acts only after an action has ended, leaving a walk or a blow undisturbed. Going to kHeroIdle
// keeps the next ticks from restarting the standing animation; without frames the state stays
// kHeroFinished.
void HeroTD::logic(float) {
    if (m_heroState != kHeroFinished) return;
    Animation* stop = namedAnimation("_Stop", m_facing);
    if (!hasFrames(stop)) return;
    m_body->stopAllActions();
    m_body->runAction(RepeatForever::create(Animate::create(stop)));
    m_heroState = kHeroIdle;
}

// The interval is in seconds of game time but measured on the real clock, so the time scale
// shortens it: 1.5 s at double speed is a wait of 750 ms. A last attack time of 0 lets the first
// attempt through at once.
void HeroTD::fightLogic(float) {
    const double time = now();
    if (m_lastAttackTime != 0.0 &&
        time - m_lastAttackTime < static_cast<double>(m_atcSpeed) * 1000.0 / static_cast<double>(timeScale()))
        return;
    if (m_attacking) return;
    // Stamped before the search for a target, so an attempt that finds nobody also waits a full
    // interval before the next one.
    m_lastAttackTime = time;
    fight();
}

// --- targets and strikes

Enemy* HeroTD::getClosestTarget() {
    // The player's walking order comes first: no target is offered until the walk has ended.
    if (m_heroState == kHeroWalking) return nullptr;
    Enemy* best = nullptr;
    float bestDistance = kNoTarget;
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        if (!enemy) break;
        // An enemy the player locked wins over nearer ones and is returned without a range check;
        // fight judges the distance itself.
        if (enemy->getStateLocking()) {
            enemy->addHeroAimer(this);
            return enemy;
        }
        if (enemy->getEnemyState() == kEnemyDead) continue;
        const float d = distance(getPosition(), enemy->getPosition());
        // Strictly less, so of two enemies equally far away the earlier one in the list is kept.
        if (d < bestDistance) {
            bestDistance = d;
            best = enemy;
        }
    }
    // The test is on the nearest enemy alone: if that one is flung, the result is null and not the
    // next nearest.
    if (best && bestDistance < static_cast<float>(m_warnRange) && best->getEnemyState() != kEnemyDead &&
        !best->isFlung()) {
        best->addHeroAimer(this);
        return best;
    }
    return nullptr;
}

// The longer axis decides. With the hero at (100, 100) and the target at (160, 130), v is (-60,
// -30), so the hero faces Right. An exact diagonal gives Down, and the same spot gives
// kFacingOnSpot.
void HeroTD::setFacingTowards(const Point& towards) {
    const Point v = getPosition() - towards;
    const float ax = std::fabs(v.x);
    const float ay = std::fabs(v.y);
    if (ax > ay) {
        m_facing = v.x < 0.0f ? kDirectionRight : kDirectionLeft;
    } else if (ay > ax) {
        m_facing = v.y < 0.0f ? kDirectionUp : kDirectionDown;
    } else {
        m_facing = ax == 0.0f ? kFacingOnSpot : kDirectionDown;
    }
}

// Sorts the target by distance. With ranges 80 and 250 the hero strikes up to 80, walks closer
// between the two and lets go beyond 250; at exactly 250 nothing happens.
void HeroTD::fight() {
    m_closestEnemy = getClosestTarget();
    Enemy* target = m_closestEnemy;
    if (!target) return;
    const float d = distance(getPosition(), target->getPosition());
    const float fightRange = static_cast<float>(m_fightRange);
    const float warnRange = static_cast<float>(m_warnRange);
    if (d <= fightRange && target->getEnemyState() != kEnemyDead) {
        setFacingTowards(target->getPosition());
        // The step on the hero node would otherwise carry on under the blow and call FollowPath at
        // its end.
        if (getActionByTag(kMoveActionTag)) stopActionByTag(kMoveActionTag);
        m_body->stopAllActions();
        m_heroState = kHeroFighting;
        // The flag is raised only when an animation will run, because fightFinish at its end
        // lowers it again; while it is up, fightLogic starts no further blow.
        if (hasFrames(namedAnimation("_Attack", m_facing))) {
            m_attacking = true;
            fightAnimation(m_facing);
            DDPlayMusic::getIntance()->playHeroMusic(1);
        }
    } else if (d > fightRange && d < warnRange) {
        Point heroTile;
        Point targetTile;
        if (GameMap::_gameMap && tileOf(getPosition(), heroTile) && tileOf(target->getPosition(), targetTile) &&
            !(heroTile == targetTile)) {
            m_curWaypoint = 0;
            GameMap::_gameMap->getMapWaypoint(heroTile, targetTile, kHeroWaypointType);
        }
        // The state is not set to kHeroWalking here, so getClosestTarget keeps working and the
        // hero can strike as soon as the target is in range.
        move(target->getPosition());
    } else if (d > warnRange) {
        // Only a locked enemy gets here, as getClosestTarget holds the others to the warning
        // range.
        m_closestEnemy = nullptr;
        m_attacking = false;
    }
}

void HeroTD::fightFinish() {
    // The target may have gone while the blow was under way.
    if (m_closestEnemy && !isLive(m_closestEnemy)) m_closestEnemy = nullptr;
    if (m_closestEnemy) m_closestEnemy->takeDamage(static_cast<float>(m_damageMin), m_closestEnemy, 1);
    m_heroState = kHeroFinished;
    m_attacking = false;
    // Replaces the time stamped at the start of the blow, so the interval counts from its end and
    // a long animation does not eat into it.
    m_lastAttackTime = now();
}

// --- taps and walking

bool HeroTD::containsTouchLocation(const Point& point) {
    // A copy, so the loops stay valid should locking or unlocking an enemy change the model's
    // list.
    const std::vector<Enemy*> enemies = DataModel::getModel()->enemies;
    // Every lock goes first, also when the tap then hits nobody, so a tap on open ground releases
    // the target and at most one enemy stays locked.
    for (Enemy* enemy : enemies) {
        if (enemy->getStateLocking()) {
            enemy->setStateLocking(false);
            enemy->unlockToHero();
        }
    }
    for (Enemy* enemy : enemies) {
        const Sprite* body = enemy->getBody();
        const Size size = body ? body->getContentSize() : Size();
        // The box is centred on the enemy's position: a 60 by 80 body at (200, 100) covers (170,
        // 60) to (230, 140).
        const Rect box(enemy->getPositionX() - size.width / 2.0f, enemy->getPositionY() - size.height / 2.0f,
                       size.width, size.height);
        if (!box.containsPoint(point)) continue;
        enemy->setStateLocking(true);
        enemy->lockToHero();
        m_heroState = kHeroFighting;
        return true;
    }
    return false;
}

bool HeroTD::tileOf(const Point& point, Point& tile) {
    const GameMap* map = GameMap::_gameMap;
    if (!map) return false;
    const Size& size = map->getMapSize();
    // Written as negated comparisons so that NaN is refused too. It also keeps the upper limit of
    // the clamp below from going under 0.
    if (!(size.width >= 1.0f) || !(size.height >= 1.0f)) return false;
    const Point found = map->tileCoordForPosition(point * 0.5f);
    // Kept on the map on every side, so a point at an edge reads its edge tile.
    tile = Point(std::min(std::max(found.x, 0.0f), size.width - 1.0f),
                 std::min(std::max(found.y, 0.0f), size.height - 1.0f));
    return true;
}

// Brings the body's box from the hero's own space into that of its parent, where taps and
// positions are given. At x 300 and scale 0.5, a box starting at -40 starts at 280.
Rect HeroTD::bodyBox() const {
    const Rect inHero = m_body->boundingBox();
    return Rect(getPositionX() + inHero.origin.x * getScaleX(), getPositionY() + inHero.origin.y * getScaleY(),
                inHero.size.width * getScaleX(), inHero.size.height * getScaleY());
}

bool HeroTD::canMoveOnTilePosition(const Point& point) {
    const Size window = Director::getInstance()->getWinSize();
    if (point.x < 0.0f || point.x >= window.width || point.y < 0.0f || point.y > window.height) return false;
    // A tap on the hero's own picture is no walking order, even where the picture covers a
    // neighbouring tile.
    if (bodyBox().containsPoint(point)) return false;
    GameMap* map = GameMap::_gameMap;
    Point tile;
    if (!map || !map->getBackgroundLayer() || !tileOf(point, tile)) return false;
    const ValueMap* properties = map->propertiesForGID(map->getBackgroundLayer()->tileGIDAt(tile));
    if (!properties) return false;
    // The road is marked in the tile set: a background tile is walkable only if its property
    // "waypoint" reads 1.
    const auto waypoint = properties->find("waypoint");
    if (waypoint == properties->end() || waypoint->second.asInt() != 1) return false;
    Point own;
    return !(tileOf(getPosition(), own) && own == tile);
}

void HeroTD::move(const Point& point) {
    // A hero that does not walk takes no order (and nothing is divided by its speed).
    if (!(m_speed > 0.0f) || !std::isfinite(m_speed)) {
        log("HeroTD: walking speed %g, no move", static_cast<double>(m_speed));
        return;
    }
    const double time = now();
    // At speed 128 a tile of 64 takes 0.5 s, so orders within 500 ms of the last are dropped. This
    // comes before the running step is stopped, so a dropped order leaves the current walk alone.
    if (s_lastMoveOrder != 0.0 && time - s_lastMoveOrder < static_cast<double>(kTilePixels / m_speed) * 1000.0) return;
    // Otherwise the old step would end by calling FollowPath and advance along the new path as
    // well.
    if (getActionByTag(kMoveActionTag)) stopActionByTag(kMoveActionTag);
    Point from;
    Point to;
    if (canMoveOnTilePosition(point) && tileOf(getPosition(), from) && tileOf(point, to) && !(from == to)) {
        m_curWaypoint = 0;
        GameMap::_gameMap->getMapWaypoint(from, to, kHeroWaypointType);
        FollowPath();
    }
    // Stamped even when the point was refused, so a refused order also holds back the next one.
    s_lastMoveOrder = time;
}

// True says only that the tile can be walked on; move may still drop the order for coming too
// soon.
bool HeroTD::orderByTap(const Point& point) {
    const bool locked = containsTouchLocation(point);
    if (!canMoveOnTilePosition(point)) return false;
    m_heroState = kHeroWalking;
    m_attacking = false;
    move(point);
    // Set after the move, because in kHeroWalking getClosestTarget returns null and the enemy just
    // locked would be ignored during the walk.
    if (locked) m_heroState = kHeroFighting;
    return true;
}

void HeroTD::FollowPath() {
    m_body->setVisible(true);
    std::vector<Point>& path = DataModel::getModel()->heroPath;
    if (path.empty()) return;
    const int last = static_cast<int>(path.size()) - 1;
    if (m_curWaypoint < last) {
        // Advances before reading, so entry 0 is never walked to: a path of 4 points makes steps
        // to 1, 2 and 3, and the fourth call ends the walk.
        m_curWaypoint = std::min(m_curWaypoint + 1, last);
        const Point next = path[static_cast<size_t>(m_curWaypoint)];
        // Time follows from distance, which keeps the pace even over steps of different length: 64
        // at speed 128 takes 0.5 s.
        const float duration = m_speed > 0.0f ? distance(getPosition(), next) / m_speed : 0.0f;
        const float dx = getPositionX() - next.x;
        const float dy = getPositionY() - next.y;
        if (dx != 0.0f) {
            m_facing = dx < 0.0f ? kDirectionRight : kDirectionLeft;
        } else if (dy != 0.0f) {
            m_facing = dy < 0.0f ? kDirectionUp : kDirectionDown;
        }
        // The animation restarts only on a turn or when none is running; otherwise each tile would
        // throw it back to its first frame.
        if (!m_body->getActionByTag(kWalkAnimationTag) || s_walkFacing != m_facing) {
            m_body->stopAllActions();
            normalAnimation(m_facing);
            s_walkFacing = m_facing;
            m_walking = true;
        }
        Speed* walk = Speed::create(Sequence::create(MoveTo::create(duration, next),
                                                     CallFunc::create(this, callfunc_selector(HeroTD::FollowPath))),
                                    1.0f);
        walk->setTag(kMoveActionTag);
        runAction(walk);
        return;
    }
    // The path is used up. Emptying it makes a stray later call return early, and kHeroFinished
    // lets getClosestTarget pick enemies again and logic start the standing animation.
    m_curWaypoint = 0;
    m_body->stopActionByTag(kWalkAnimationTag);
    path.clear();
    m_walking = false;
    if (m_attacking) fight();
    m_heroState = kHeroFinished;
}
