/*
 * Throws at most one enemy per tick: Logic picks it by a random draw, throwEnemy stops its walk
 * and starts its flight, and MoveFinished lands it, deals the blow and lets a survivor walk on.
 * The flung mark joins these steps: it is set at take-off, keeps the enemy out of further draws
 * and is cleared on landing. Enemies with ids from kFirstBossId up get their own landing point and
 * a smaller blow. The launch, landing and fall time members describe the latest throw and are
 * overwritten by the next.
 */
#include "game/battle/skills/skill_02.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

namespace {

constexpr int kFirstBossId = 1000;

// The enemy's path point at its current waypoint (kept on the path).
Point waypointOf(const Enemy* enemy) {
    const std::vector<Point>& path = enemy->getPath();
    if (path.empty()) return enemy->getStPoint();
    const int last = static_cast<int>(path.size()) - 1;
    // The waypoint can lie outside the path: with five points, 5 becomes index 4 and -3 becomes 0.
    const int index = std::max(0, std::min(enemy->getCurWaypoint(), last));
    return path[static_cast<size_t>(index)];
}

void showHealthBar(Enemy* enemy, bool shown) {
    if (Sprite* back = enemy->getHealthBack()) back->setVisible(shown);
    if (Sprite* bar = enemy->getHealthBar()) bar->setVisible(shown);
}

}  // namespace

skill_02* skill_02::initSkill(const gk_data::_class_Skill& record) {
    skill_02* skill = new skill_02();
    if (!skill->initWithRecord(record, "skill_02")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_02::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("skill_02.plist");
    frameSequence("XuanWo", "XuanWo_%d.png", 1, 5, 0.15f);
    m_sprite = SkillActions::effectSprite("XuanWo_1.png");
    m_sprite->setAnchorPoint(Point(0.5f, 0.5f));
    m_sprite->setScale(windowScale(1.0f));
    addChild(m_sprite);
}

void skill_02::castTo(const Point& point) {
    unschedule(schedule_selector(skill_02::Logic));
    // An end timer left from the previous cast would stop this one early.
    unschedule(schedule_selector(skill_02::endTimer));
    setPosition(point);
    SkillActions::runForever(m_sprite, "XuanWo");
    scheduleEnd(getDelay());
    schedule(schedule_selector(skill_02::Logic), 0.6f);
}

Rect skill_02::throwArea() const {
    // At (500, 400) with Range 100 this covers x from 400 to 500 and y from 300 to 400.
    return Rect(getPositionX() - getRange(), getPositionY() - getRange(), getRange(), getRange());
}

void skill_02::Logic(float) {
    const Rect area = throwArea();
    // The loop walks a copy of the list, so a change to the model's own list cannot upset it.
    const std::vector<Enemy*> enemies = DataModel::getModel()->enemies;
    for (Enemy* enemy : enemies) {
        // One already in the air stays where it flies.
        if (enemy->isFlung() || !overlaps(centredEnemyBox(enemy), area)) continue;
        // For a non-negative random number the draw is 1 to 100, so a ratio of 30 passes on 30
        // draws out of 100. A failed draw gives the next enemy in the list its chance.
        const long draw = Random::next() % 100 + 1;
        if (static_cast<float>(draw) > getRatio()) continue;
        throwEnemy(enemy);
        return;
    }
}

void skill_02::throwEnemy(Enemy* enemy) {
    const Point from = enemy->getPosition();
    const Point waypoint = waypointOf(enemy);
    // A boss comes down on its own waypoint from 720 above it, so its fall takes 720 / 300 = 2.4
    // s.
    if (enemy->getEnemyID() >= kFirstBossId) {
        m_landing = waypoint;
        m_launch = Point(waypoint.x, waypoint.y + 720.0f);
    } else {
        // x runs from 30 to 969 and y from -80 to 639. An x above 959 or a y below 1 is replaced
        // by the waypoint's coordinate.
        float x = static_cast<float>(Random::next() % 940 + 30);
        if (x > 959.0f) x = waypoint.x;
        float y = static_cast<float>(Random::next() % 720 - 80);
        if (y < 1.0f) y = waypoint.y;
        m_landing = Point(x, y);
        m_launch = Point(x, 720.0f);
        showHealthBar(enemy, false);
    }
    enemy->stopWalking();
    enemy->setFlung(true);
    m_fallTime = m_landing.distance(m_launch) / kFlightSpeed;
    // The enemy rises 320 in about 1.07 s, is turned over, jumps to the launch point and falls.
    // The action runs on the enemy, which is how MoveFinished receives it as its node.
    enemy->runAction(Sequence::create(MoveTo::create(320.0f / kFlightSpeed, from + Point(0.0f, 320.0f)),
                                      RotateTo::create(0.01f, -180.0f), MoveTo::create(0.01f, m_launch),
                                      MoveTo::create(m_fallTime, m_landing),
                                      CallFuncN::create(this, callfuncN_selector(skill_02::MoveFinished))));
}

void skill_02::MoveFinished(Node* node) {
    Enemy* enemy = dynamic_cast<Enemy*>(node);
    if (!enemy || enemy->getEnemyState() == kEnemyDead) return;
    // This reference holds the enemy through takeDamage, because its state is still read
    // afterwards.
    RefPtr<Enemy> keep(enemy);
    enemy->setFlung(false);
    const bool boss = enemy->getEnemyID() >= kFirstBossId;
    // A boss with 1000 total health is hit for 350; another enemy with 200 is hit for 2000, far
    // more than it can have.
    const float blow = static_cast<float>(enemy->getTotalHp()) * (boss ? 0.35f : 10.0f);
    if (!boss) {
        enemy->takeDamage(blow, enemy, 0);
        // One that the blow could not touch (hidden meanwhile) walks on
        // from where it fell instead of lying there for ever.
        if (enemy->isDying() || enemy->getEnemyState() == kEnemyDead) return;
        showHealthBar(enemy, true);
    }
    enemy->runAction(RotateTo::create(0.001f, 0.0f));
    // Its walk ended in the air, a walk back included.
    enemy->setSentBack(false);
    enemy->FollowPathMove();
    // The boss is hit after its walk resumes, so a deadly blow is not followed by a new walk.
    if (boss) enemy->takeDamage(blow, enemy, 0);
}

void skill_02::endSkill() {
    // Enemies already in the air fly on, since their actions run on them and not on this node.
    unschedule(schedule_selector(skill_02::Logic));
    m_sprite->stopAllActions();
    park(parkSpot());
}
