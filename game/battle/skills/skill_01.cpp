/*
 * Sends enemies back along their path in stages driven by callbacks and timers. castTo plays the
 * opening; its callback starts the loop, a repeating Logic tick and the timer that leads to the
 * end; the closing animation's callback parks the node. All stages draw on m_sprite, and the
 * sent-back mark on each enemy stops later ticks from treating it again.
 */
#include "game/battle/skills/skill_01.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

skill_01* skill_01::initSkill(const gk_data::_class_Skill& record) {
    skill_01* skill = new skill_01();
    if (!skill->initWithRecord(record, "ManTianGuoHai")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_01::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ManTianGuoHai.plist");
    frameSequence("mantianguohai_s", "ManTianGuoHai_s_%d%d%d.png", 1, 10, 1.0f / 60.0f);
    frameSequence("mantianguohai_r", "ManTianGuoHai_r_%d%d%d.png", 1, 18, 0.15f);
    frameSequence("mantianguohai_e", "ManTianGuoHai_e_%d%d%d.png", 1, 10, 1.0f / 30.0f);
    m_sprite = SkillActions::effectSprite("ManTianGuoHai_s_001.png");
    m_sprite->setAnchorPoint(Point(0.5f, 0.5f));
    m_sprite->setScale(windowScale(3.0f));
    addChild(m_sprite);
}

void skill_01::castTo(const Point& point) {
    // A new cast starts over: its own opening, loop and end.
    unschedule(schedule_selector(skill_01::Logic));
    // The end timer of an earlier cast would otherwise cut the new one short.
    unschedule(schedule_selector(skill_01::onExit123));
    setPosition(point);
    beginEffect();
    SkillActions::runOnce(m_sprite, "mantianguohai_s", this, callfuncN_selector(skill_01::AnimationFinished_s));
}

void skill_01::AnimationFinished_s(Node*) {
    beginEffect();
    schedule(schedule_selector(skill_01::onExit123), getDelay());
    schedule(schedule_selector(skill_01::Logic), 0.1f);
    SkillActions::runForever(m_sprite, "mantianguohai_r");
}

void skill_01::Logic(float) {
    for (Enemy* enemy : enemiesIn(skillSquare())) {
        // One walking back is left alone, and one in the air has no walk.
        if (enemy->isSentBack() || enemy->isFlung()) continue;
        const int current = enemy->getCurWaypoint();
        const int target = current - Enemy::kTurnBackPoints;
        // Near the start the walk back ends at once and the enemy walks on:
        // it is not marked, or no later cast could send it back.
        const bool walksBack = current > (target < 0 ? 1 : target);
        enemy->stopWalking();
        // The target goes in before the walk back starts, because FollowPathToTurnBack takes no
        // argument. A negative target is passed on as it is.
        enemy->setTurnBackToWaypoint(target);
        enemy->FollowPathToTurnBack();
        enemy->reduceSpeed(0.6f, 5.0f, 0);
        enemy->playStateAnimation(4);
        enemy->setSentBack(walksBack);
    }
}

void skill_01::onExit123(float) {
    // A scheduled selector repeats, so it is removed before the end runs.
    unschedule(schedule_selector(skill_01::onExit123));
    endEffect();
}

void skill_01::endSkill() {
    unschedule(schedule_selector(skill_01::onExit123));
    unschedule(schedule_selector(skill_01::Logic));
    // During teardown no closing animation starts, since its callback would have to reach this
    // node later.
    if (isTearingDown()) {
        m_sprite->stopAllActions();
        return;
    }
    startAnimation(getPosition());
}

void skill_01::startAnimation(const Point& at) {
    setPosition(at);
    SkillActions::runOnce(m_sprite, "mantianguohai_e", this, callfuncN_selector(skill_01::AnimationFinished_e));
}

void skill_01::AnimationFinished_e(Node*) {
    // Parking waits for this callback so that the closing animation plays where the skill was
    // cast.
    park(parkSpot());
    m_sprite->stopAllActions();
}
