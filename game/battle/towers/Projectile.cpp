/*
 * Flies arrows, poison arrows and shells, and carries out their hits and after-effects. launch
 * copies the tower's values, picks a landing point and computes the flight; moveArrow then
 * advances one step at a time, re-arming itself through an action. Logic deals the single hit of
 * arrows and poison arrows, land handles the end of the flight, and timers drive shell blasts and
 * lasting areas. m_hit, m_landed and m_removed stop a finished stage from running again. The
 * endings lead to removeProjec, which detaches the node and erases it from the shared projectiles
 * list.
 */
#include "game/battle/towers/Projectile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/TdListenSrc.h"
#include "game/battle/hud/CDDWarnOrPrompt.h"
#include "game/battle/towers/Tower.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// Seconds between two pulses of a cloud or of burning ground.
constexpr float kAreaTick = 0.5f;
constexpr int kHitCheckZ = 50255;
constexpr int kSubShellZ = 2001;
// Landing points of the sub-shells around the special shell's target point.
const Point kSubShellOffsets[Projectile::kSubShellCount] = {
    Point(-30.0f, -30.0f), Point(0.0f, -60.0f), Point(-30.0f, -30.0f), Point(0.0f, 0.0f),
    Point(30.0f, 0.0f),    Point(60.0f, 0.0f),  Point(60.0f, 0.0f),
};

// Turns a negative, infinite or NaN time into 0, so a delay built from tower values cannot hang or
// misbehave.
float waitOf(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

Sprite* frameSprite(const char* frame) {
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) return Sprite::createWithSpriteFrameName(frame);
    return Sprite::create();
}

void showFrame(Sprite* sprite, const char* frame) {
    if (!sprite) return;
    if (SpriteFrame* shown = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        sprite->setDisplayFrame(shown);
}

Rect centred(const Point& at, const Size& size) {
    return Rect(at.x - size.width / 2.0f, at.y - size.height / 2.0f, size.width, size.height);
}

int zOf(float y) {
    // The test is written so that NaN fails it too; casting NaN or a float beyond int range would
    // be undefined.
    if (!(y > -1e9f && y < 1e9f)) return 0;
    return static_cast<int>(y);
}

Animation* catalogue(const char* name) { return cAnimationStall::instance()->createAnimate(name); }

}  // namespace

Projectile* Projectile::ProjectileWithProjectileType(Tower* tower, Enemy* target, int level, int, const Point& aim) {
    if (!tower || !target) return nullptr;
    Projectile* projectile = new Projectile();
    // launch already runs the first flight step, before the caller has added the projectile to a
    // parent or set its splash side and special flag. That step cannot hit or spread, because
    // moveArrow waits for at least step 3.
    if (!projectile->init() || !projectile->launch(tower, target, level, aim)) {
        delete projectile;
        return nullptr;
    }
    projectile->autorelease();
    return projectile;
}

// Builds only the sprites, without a launch or a listened-to target; Spread fills in the fields
// and starts the movement itself.
Projectile* Projectile::ProjectileWithProjectileType() {
    Projectile* projectile = engine::createWithInit<Projectile>();
    if (!projectile) return nullptr;
    projectile->m_main = frameSprite("Shell1.png");
    projectile->m_main->setScale(0.8f);
    projectile->addChild(projectile->m_main, 1);
    projectile->m_effect = frameSprite("null_8X8.png");
    projectile->m_effect->setScale(0.8f);
    projectile->addChild(projectile->m_effect, 2);
    if (ScreenLayout::isSmallWindowInPixels()) projectile->setScale(0.5f);
    return projectile;
}

Rect Projectile::enemyBox(const Enemy* enemy, float shrink) {
    Size size;
    if (enemy->getBody()) size = enemy->getBody()->getContentSize();
    // A 40 by 30 picture with shrink 5 gives a 35 by 25 box; the floor of 0 keeps small pictures
    // from producing negative sizes.
    size.width = std::max(0.0f, size.width - shrink);
    size.height = std::max(0.0f, size.height - shrink);
    return centred(enemy->getPosition(), size);
}

// Leaves both places that hold a raw pointer to this object: the source's listeners and the
// projectiles list. Erasing is harmless if removeProjec has already done it.
Projectile::~Projectile() {
    if (m_source) m_source->DelListener(this);
    m_source = nullptr;
    std::vector<Projectile*>& projectiles = DataModel::getModel()->projectiles;
    projectiles.erase(std::remove(projectiles.begin(), projectiles.end(), this), projectiles.end());
}

void Projectile::Init(TdListenSrc* source) {
    // Deregister from the old source first, or it would keep a pointer to a listener that no
    // longer tracks it.
    if (m_source) m_source->DelListener(this);
    m_source = source;
    if (m_source) m_source->AddListener(this);
}

void Projectile::Attach(TdListenSrc*) {}

// Drops the pointer alone, so that neither Init nor the destructor calls DelListener on a source
// that has gone.
void Projectile::DeAttach() { m_source = nullptr; }

// The order matters: m_path must be set before a landing point is picked, makeSprites stores the
// target size that countTrack reads, and countTrack needs the velocities from computeFlight.
bool Projectile::launch(Tower* tower, Enemy* target, int level, const Point& aim) {
    Init(target);
    m_kind = tower->getTowerType();
    m_level = level;
    m_freeze = tower->getFreezeDur();
    m_areaSide = static_cast<int>(std::max(-1e9f, std::min(1e9f, tower->getSplashDist())));
    m_retard = tower->getRetard();
    // Summed in long long and clamped, so two large int values cannot overflow.
    const long long damage = static_cast<long long>(tower->getDamageMin()) + tower->getDamageRandom();
    m_damage = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, damage)));
    m_path = target->getPath();

    const Size targetSize = target->getBody() ? target->getBody()->getContentSize() : Size();
    makeSprites(targetSize);

    const float height = tower->getBody() ? tower->getBody()->getContentSize().height : 0.0f;
    // Poison arrows start at 40% of the body height, the others at half: with a body 100 high at y
    // 200, that is 240 against 250.
    m_start = Point(tower->getPositionX(), tower->getPositionY() + height * (m_kind == kTowerPoison ? 0.4f : 0.5f));
    // Shells aim along the middle lane, level-5 arrows at the point the caller gave, and the rest
    // along the target's own path.
    if (m_kind == kTowerTrebuchet) {
        m_target = getShellTargePoint(target);
    } else if (m_kind == kTowerArrow && m_level == 5) {
        m_target = aim;
    } else {
        m_target = getTargetPoint(target);
    }
    computeFlight();
    countTrack();
    if (ScreenLayout::isSmallWindowInPixels()) setScale(0.5f);
    moveArrow();
    return true;
}

void Projectile::makeSprites(const Size& targetSize) {
    m_targetSize = targetSize;
    int mainZ = 1;
    if (m_kind == kTowerArrow) {
        if (m_level == 4) {
            m_main = frameSprite("Arrow4.png");
            m_main->setAnchorPoint(Point(0.2f, 0.5f));
            schedule(schedule_selector(Projectile::Tail1), 0.075f);
            schedule(schedule_selector(Projectile::Tail2), 0.075f);
            schedule(schedule_selector(Projectile::Tail3), 0.075f);
        } else {
            m_main = frameSprite("Arrow1.png");
            if (m_level == 5) m_main->setScale(0.8f);
        }
    } else if (m_kind == kTowerPoison) {
        m_main = frameSprite("PoisionArrow.png");
        m_main->setAnchorPoint(Point(0.2f, 0.5f));
        mainZ = 11;
        schedule(schedule_selector(Projectile::Tail1), 0.025f);
    } else {
        m_main = frameSprite(m_level == 4 ? "Shell4.png" : m_level == 5 ? "Shell5.png" : "Shell1.png");
        if (m_level == 4) {
            if (Animation* spin = catalogue("Shell4")) m_main->runAction(RepeatForever::create(Animate::create(spin)));
        }
    }
    addChild(m_main, mainZ);
    m_effect = frameSprite("null_8X8.png");
    if (m_kind == kTowerTrebuchet && m_level == 4) m_effect->setAnchorPoint(Point(0.5f, 0.3f));
    m_effect->setVisible(false);
    addChild(m_effect, 2);
}

// Solves for the start velocity that reaches m_target after m_totalSteps under constant gravity.
// With the target 280 to the right at equal height and 28 steps, vx is 10 and vy is 14, so the
// peak at step 14 is 98 above the start.
void Projectile::computeFlight() {
    const double T = m_totalSteps;
    m_vx = (static_cast<double>(m_target.x) - m_start.x) / T;
    m_vy = (static_cast<double>(m_target.y) - m_start.y) / T - m_gravity * T / 2.0;
}

Point Projectile::positionAt(double t) const {
    // The last step lands on the target point itself.
    if (t == m_totalSteps) return m_target;
    return Point(static_cast<float>(m_start.x + t * m_vx),
                 static_cast<float>(m_start.y + t * m_vy + m_gravity * t * t / 2.0));
}

// Finds the first step on the falling part of the flight that lies in a box a quarter of the
// target's size, or the last step if none does. The result, 1 to 28, sets when moveArrow begins
// its hit checks.
void Projectile::countTrack() {
    const Rect box(m_target.x - m_targetSize.width / 8.0f, m_target.y - m_targetSize.height / 8.0f,
                   m_targetSize.width / 4.0f, m_targetSize.height / 4.0f);
    const int rising = static_cast<int>(std::max(-1e9, std::min(1e9, m_vy)));
    bool falling = false;
    for (int t = 1;; ++t) {
        const Point at = positionAt(t);
        // Gravity has cancelled the upward speed once t times its size reaches vy: with vy 14,
        // from step 14 on. A vy of 0 or less counts as falling from step 1.
        if (!falling && static_cast<int>(std::fabs(t * m_gravity)) >= rising) falling = true;
        if (falling && box.containsPoint(at)) {
            m_hitTrack = t;
            return;
        }
        if (t >= m_totalSteps) {
            m_hitTrack = t;
            return;
        }
    }
}

// Counts how many waypoints the enemy will pass during the flight, 28 / 90 or about 0.31 s. At
// speed 60 and spacing 5 that is 3.73 points: a rounding of 0.5 gives 4, and 0.2 gives 3.
int Projectile::leadSteps(const Enemy* target, double rounding) const {
    const double flight = m_totalSteps / 90.0;
    // The fast-forward counts whole; below 1 it counts as 1.
    const int scale = std::max(1, static_cast<int>(Director::getInstance()->getScheduler()->getTimeScale()));
    const double speed = static_cast<double>(target->getMoveSpeed()) * target->getSpeedFactor() * scale;
    const double spacing = DataModel::getModel()->waypointSpacing;
    // A standing enemy, or no known spacing: no lead.
    if (!(speed > 0.0) || !(spacing > 0.0) || !std::isfinite(speed) || !std::isfinite(spacing)) return 0;
    const double perPoint = spacing / speed;
    const double n = flight / perPoint + rounding;
    return static_cast<int>(std::max(0.0, std::min(1e6, n)));
}

Point Projectile::getTargetPoint(Enemy* target) {
    // A held or flung enemy is not advancing along its path, so its present position is used
    // without a lead.
    if (target->isHeld() || target->isFlung() || m_path.empty()) return target->getPosition();
    const int last = static_cast<int>(m_path.size()) - 1;
    m_pathIndex = std::max(0, std::min(last, target->getCurWaypoint() + leadSteps(target, 0.5)));
    return m_path[static_cast<size_t>(m_pathIndex)];
}

Point Projectile::getShellTargePoint(Enemy* target) {
    const int road = std::max(1, target->getEntranceGroup());
    const auto& lanes = DataModel::getModel()->lanes;
    // Lane keys run in threes per road, the middle one being 2 for road 1 and 5 for road 2. A
    // missing or empty lane falls back to the target's own path.
    const auto middle = lanes.find((road - 1) * 3 + 2);
    const std::vector<Point>& lane = middle != lanes.end() && !middle->second.empty() ? middle->second : m_path;
    if (lane.empty()) return target->getPosition();
    const int last = static_cast<int>(lane.size()) - 1;
    if (target->isHeld() || target->isFlung()) {
        m_pathIndex = std::max(0, std::min(last, target->getCurWaypoint()));
        return lane[static_cast<size_t>(m_pathIndex)];
    }
    // The waypoint index comes from the target's progress but is applied to the chosen lane, so it
    // is clamped to that lane's length.
    m_pathIndex = std::max(0, std::min(last, target->getCurWaypoint() + leadSteps(target, 0.2)));
    return lane[static_cast<size_t>(m_pathIndex)];
}

Rect Projectile::ownBox() const { return centred(getPosition(), m_main ? m_main->getContentSize() : Size()); }

Rect Projectile::targetBox() const { return centred(m_target, m_targetSize); }

void Projectile::moveArrow() {
    if (m_removed || m_landed || m_hit) return;
    m_step += 1.0;
    ++m_stepCount;
    const Point at = positionAt(m_step);
    const Point ahead = positionAt(m_step + 1.0);
    setPosition(at);
    // The picture points along the line to the next step: 10 right and 10 up is 45 degrees, passed
    // on as -45.
    const float rotation = -std::atan2(ahead.y - at.y, ahead.x - at.x) * kDegreesPerRadian;
    setRotation(rotation);

    // At half of an even hit track, such as step 14 of 28, a level-5 arrow changes its picture;
    // ownBox measures the new sprite from then on.
    if (m_kind == kTowerArrow && m_level == 5 && m_hitTrack % 2 == 0 && m_stepCount == m_hitTrack / 2 && m_main) {
        m_main->removeFromParentAndCleanup(true);
        m_main = frameSprite("Arrow5.png");
        addChild(m_main, zOf(at.y));
    }
    // With a hit track of 28 this starts at step 17, past the peak of a level shot, so enemies
    // under the rising half are not checked.
    if (m_stepCount >= static_cast<int>(m_hitTrack * 0.5 + 3)) {
        if (m_kind == kTowerTrebuchet && m_special) {
            stopAllActions();
            Spread();
            return;
        }
        if (m_kind == kTowerArrow || m_kind == kTowerPoison) {
            // Logic can remove this node from its parent and so drop the last reference; the hold
            // keeps m_hit and m_removed readable afterwards.
            RefPtr<Projectile> keep(this);
            Logic();
            if (m_hit || m_removed) return;
        }
    }
    if (m_step >= m_totalSteps) {
        land();
        return;
    }
    // The node already stands at this point and angle, so the actions serve mainly as a wait of
    // one step before the next call.
    runAction(
        Sequence::create(Spawn::create(MoveTo::create(kStepSeconds, at), RotateTo::create(kStepSeconds, rotation)),
                         CallFunc::create(this, callfunc_selector(Projectile::moveArrow))));
}

// Two tests must pass: the projectile must overlap the box at its landing point, and then some
// living enemy. The first such enemy in the list takes the hit, which need not be the one aimed
// at.
void Projectile::Logic() {
    if (m_hit) return;
    if (Node* parent = getParent()) parent->reorderChild(this, kHitCheckZ);
    const Rect own = ownBox();
    if (!own.intersectsRect(targetBox())) return;
    Enemy* struck = nullptr;
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        if (enemy->getEnemyState() == kEnemyDead) continue;
        if (enemyBox(enemy, 5.0f).intersectsRect(own)) {
            struck = enemy;
            break;
        }
    }
    if (!struck) return;
    if (std::find(m_hitList.begin(), m_hitList.end(), struck) != m_hitList.end()) return;
    m_hitList.push_back(struck);
    RefPtr<Enemy> hold(struck);
    float damage = static_cast<float>(m_damage);
    if (m_kind == kTowerArrow && m_level == 4) {
        // Values 0 to 20 qualify, 21 in 100. Damage then becomes 20 times current health, so 50
        // health gives 1000.
        const long r = Random::next() % 100;
        // The one-hit blow never falls on a boss.
        if (r <= 20 && struck->getEnemyID() < 1000) {
            damage = 20.0f * static_cast<float>(struck->getCurHp());
            CDDWarnOrPrompt::sharedWarnOrPromt()->popUpWarmToImage("BiSha.png", struck->getPosition());
        }
    }
    struck->takeDamage(damage, struck, m_kind, m_level, m_retard, m_freeze);
    DDPlayMusic::getIntance()->playProjectileMusic(m_kind, m_level);
    // Set before the endings below, since moveArrow reads it to stop the flight.
    m_hit = true;

    if (m_kind == kTowerArrow) {
        if (m_level == 5) {
            stopAllActions();
            setRotation(0.0f);
            playThenRemove("ArrowEffect5");
        } else {
            removeProjec();
        }
        return;
    }
    if (m_level == 5) {
        becomeCloud(true);
        return;
    }
    stopAllActions();
    unschedule(schedule_selector(Projectile::Tail1));
    playThenRemove(m_level == 4 ? "PoisonEffect5" : "PoisonEffect1");
}

// Reached at the last step when nothing was hit on the way, and the regular end for shells that do
// not spread.
void Projectile::land() {
    stopAllActions();
    m_landed = true;
    Node* parent = getParent();
    if (parent) parent->reorderChild(this, zOf(getPositionY() - 30.0f));
    const float y = getPositionY();
    if (m_kind == kTowerTrebuchet) {
        setRotation(0.0f);
        if (m_main) {
            m_main->setRotation(0.0f);
            m_main->setAnchorPoint(Point(0.5f, 0.0f));
        }
        if (m_effect) {
            m_effect->setVisible(true);
            reorderChild(m_effect, zOf(y));
            const char* burst = m_level == 4 ? "TrebuchetEffect4" : "TrebuchetEffect1";
            if (Animation* flash = catalogue(burst)) {
                m_effect->runAction(Sequence::create(Animate::create(flash), Hide::create()));
            } else {
                m_effect->setVisible(false);
            }
        }
        // Every shell deals its blast 0.1 s after landing. The removals below come later when the
        // freeze time is 1 s or more, or after the 1.5 s crater fade.
        scheduleOnce(schedule_selector(Projectile::shellLogic), 0.1f);
        if (m_level == 4) {
            m_area = true;
            if (parent) parent->reorderChild(this, 0);
            if (m_main) {
                m_main->setAnchorPoint(Point(0.5f, 0.3f));
                if (Animation* fire = catalogue("TrebuchetFire4"))
                    m_main->runAction(RepeatForever::create(Animate::create(fire)));
                // The fade takes the last second of the freeze time: for 4 s it waits 3 s and
                // fades for 1 s, as removeLater fires at 4 s.
                m_main->runAction(
                    Sequence::create(DelayTime::create(waitOf(m_freeze - 1.0f)), FadeTo::create(1.0f, 0)));
            }
            schedule(schedule_selector(Projectile::poisonLogic), kAreaTick);
            scheduleOnce(schedule_selector(Projectile::removeLater), waitOf(std::floor(m_freeze)));
        } else {
            explode(0.0f);
        }
        return;
    }
    if (m_kind == kTowerPoison) {
        unschedule(schedule_selector(Projectile::Tail1));
        if (m_level == 5) {
            becomeCloud(false);
        } else {
            removeProjec();
        }
        return;
    }
    if (m_level == 4) {
        // The tail timers outlive the flight unless stopped, and would go on dropping pictures
        // during the fade.
        unschedule(schedule_selector(Projectile::Tail1));
        unschedule(schedule_selector(Projectile::Tail2));
        unschedule(schedule_selector(Projectile::Tail3));
        fadeAndRemove(0.3f, 0.4f);
    } else if (m_level == 5) {
        setRotation(0.0f);
        playThenRemove("ArrowEffect5");
    } else {
        fadeAndRemove(0.3f, 0.4f);
    }
}

// Turns a level-5 poison arrow into a lasting area, whether it hit an enemy or reached the ground.
// Its life is the freeze time in whole seconds: 3.7 gives 3 s, with a pulse every half second.
void Projectile::becomeCloud(bool afterHit) {
    stopAllActions();
    unschedule(schedule_selector(Projectile::Tail1));
    m_area = true;
    if (afterHit) {
        if (Node* parent = getParent()) parent->reorderChild(this, zOf(getPositionY()));
    }
    setRotation(0.0f);
    if (m_main) {
        m_main->setRotation(0.0f);
        m_main->setScale(2.0f);
        if (Animation* cloud = catalogue("PoisonEffect4"))
            m_main->runAction(RepeatForever::create(Animate::create(cloud)));
    }
    schedule(schedule_selector(Projectile::poisonLogic), kAreaTick);
    scheduleOnce(schedule_selector(Projectile::removeLater), waitOf(std::floor(m_freeze)));
}

void Projectile::poisonLogic(float) {
    if (Node* parent = getParent()) parent->reorderChild(this, 0);
    const float side = static_cast<float>(m_areaSide);
    const Rect area = centred(getPosition(), Size(side, side));
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        if (enemy->getEnemyState() == kEnemyDead || !enemyBox(enemy, 0.0f).intersectsRect(area)) continue;
        // One enemy per tick: the first in the list.
        RefPtr<Enemy> hold(enemy);
        // The pulse deals no damage of its own and passes on the slowing and freeze values.
        enemy->takeDamage(0.0f, enemy, m_kind, m_level, m_retard, m_freeze);
        // Leaving at once also matters for the loop: takeDamage may change the enemies list, which
        // would invalidate the iteration.
        return;
    }
}

void Projectile::shellLogic(float) {
    unschedule(schedule_selector(Projectile::shellLogic));
    // Integer halving makes an odd side lose one unit: 101 gives a 100-wide square.
    const int half = m_splashSide / 2;
    const Rect square(getPositionX() - static_cast<float>(half), getPositionY() - static_cast<float>(half),
                      static_cast<float>(2 * static_cast<long long>(half)),
                      static_cast<float>(2 * static_cast<long long>(half)));
    // Targets are gathered first and held by reference, so hits that remove enemies disturb
    // neither the scan nor the objects still waiting.
    std::vector<RefPtr<Enemy>> struck;
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        if (enemy->getEnemyState() == kEnemyDead || enemy->getAir() != 0) continue;
        if (enemyBox(enemy, 0.0f).intersectsRect(square)) struck.emplace_back(enemy);
    }
    for (const RefPtr<Enemy>& enemy : struck)
        enemy->takeDamage(static_cast<float>(m_damage), enemy.get(), kTowerTrebuchet, m_level, m_retard, m_freeze);
}

void Projectile::explode(float) {
    unschedule(schedule_selector(Projectile::explode));
    const float y = getPositionY();
    if (m_main) {
        showFrame(m_main, "Crater1.png");
        m_main->setOpacity(255);
    }
    if (Node* parent = getParent()) parent->reorderChild(this, zOf(y - 1.0f));
    // Sub-shells never pass through land, where the other shells get their flash, so they start it
    // here.
    if (m_level == kSubShellLevel && m_effect) {
        m_effect->setVisible(true);
        reorderChild(m_effect, zOf(y + 1.0f));
        if (Animation* flash = catalogue("TrebuchetEffect1")) m_effect->runAction(Animate::create(flash));
    }
    fadeAndRemove(0.5f, 1.0f);
}

// Replaces the special shell in mid-air with seven sub-shells that share its damage and area
// values. Each heads for the original landing point plus an offset: a target of (200, 100) puts
// the first at (170, 70).
void Projectile::Spread() {
    Node* parent = getParent();
    if (parent) {
        for (const Point& offset : kSubShellOffsets) {
            Projectile* sub = ProjectileWithProjectileType();
            if (!sub) continue;
            sub->setPosition(getPosition());
            sub->setRotation(0.0f);
            if (sub->m_main) sub->m_main->setAnchorPoint(Point(0.5f, 0.15f));
            sub->m_splashSide = m_splashSide;
            sub->m_freeze = m_freeze;
            sub->m_areaSide = m_areaSide;
            sub->m_retard = m_retard;
            sub->m_damage = m_damage;
            sub->m_kind = kTowerTrebuchet;
            sub->m_level = kSubShellLevel;
            sub->m_start = getPosition();
            sub->m_target = m_target + offset;
            parent->addChild(sub, kSubShellZ);
            DataModel::getModel()->projectiles.push_back(sub);
            sub->runAction(MoveTo::create(0.2f, sub->m_target));
            // The move takes 0.2 s, so both timers fire after arrival. explode starts a fade of
            // 1.5 s in all, which leaves shellLogic time to run before removal.
            sub->scheduleOnce(schedule_selector(Projectile::explode), 0.3f);
            sub->scheduleOnce(schedule_selector(Projectile::shellLogic), 0.3f);
        }
    }
    m_hit = true;
    playThenRemove("TrebuchetSmoke5");
}

void Projectile::fadeAndRemove(float wait, float fade) {
    // Without a main sprite there is nothing to carry the closing callback, so removal happens at
    // once instead of never.
    if (!m_main) {
        removeProjec();
        return;
    }
    m_main->runAction(Sequence::create(DelayTime::create(waitOf(wait)), FadeTo::create(fade, 0),
                                       CallFuncN::create(this, callfuncN_selector(Projectile::doneStateAnimation))));
}

void Projectile::playThenRemove(const char* animation) {
    Animation* played = catalogue(animation);
    if (!m_main || !played) {
        removeProjec();
        return;
    }
    // Ends any looping animation on the sprite first, so that it does not compete with the closing
    // one.
    m_main->stopAllActions();
    m_main->setRotation(0.0f);
    m_main->runAction(Sequence::create(Animate::create(played),
                                       CallFuncN::create(this, callfuncN_selector(Projectile::doneStateAnimation))));
}

void Projectile::removeLater(float) { removeProjec(); }

void Projectile::doneStateAnimation(Node*) { removeProjec(); }

// Shared end for every projectile; the flag makes a second call, say from a timer after an
// animation, do nothing.
void Projectile::removeProjec() {
    if (m_removed) return;
    m_removed = true;
    // Detaching may release the last reference, so the object is held until this function returns.
    RefPtr<Projectile> keep(this);
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Projectile*>& projectiles = DataModel::getModel()->projectiles;
    projectiles.erase(std::remove(projectiles.begin(), projectiles.end(), this), projectiles.end());
    removeFromParentAndCleanup(true);
}

void Projectile::trail(const char* picture, const Point& offset, float scale, int opacity) {
    Node* parent = getParent();
    if (!parent || !SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) return;
    Sprite* tail = Sprite::createWithSpriteFrameName(picture);
    if (!tail) return;
    tail->setPosition(getPosition() + offset);
    tail->setScale(scale);
    tail->setOpacity(static_cast<uint8_t>(opacity & 0xFF));
    // Added to the parent rather than to the projectile, so the picture stays behind in place
    // until it removes itself.
    parent->addChild(tail, zOf(getPositionY()));
    tail->runAction(Sequence::create(DelayTime::create(0.15f), RemoveSelf::create()));
}

void Projectile::removeTrail(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void Projectile::Tail1(float) {
    if (m_kind == kTowerPoison) {
        // Each tick enlarges the tail and makes it more opaque. Tail2 and Tail3 read the same
        // m_tailScale without advancing it. For a level-4 arrow the first tick gives scale 0.6 and
        // opacity of about 180.
        m_tailScale += 0.05f;
        trail("PosionLizi.png", Point(), m_tailScale - 0.2f, static_cast<int>((m_tailScale + 0.4f) * 100.0f + 80.0f));
        return;
    }
    m_tailScale += 0.1f;
    trail("Arroe4Tail.png", Point(), m_tailScale, static_cast<int>((m_tailScale + 0.4f) * 100.0f + 80.0f));
}

void Projectile::Tail2(float) {
    trail("Arroe4Tail.png", Point(10.0f, 10.0f), m_tailScale - 0.1f,
          static_cast<int>((m_tailScale + 0.3f) * 100.0f + 70.0f));
}

void Projectile::Tail3(float) {
    trail("Arroe4Tail.png", Point(25.0f, -5.0f), m_tailScale - 0.2f,
          static_cast<int>((m_tailScale + 0.3f) * 100.0f + 60.0f));
}
