/*
 * Marks enemies in the skill's square for extra money while an opening, a looping and a closing
 * animation follow each other. The phases are chained by callbacks: the end of the opening starts
 * the countdown, the repeated Logic checks and the loop. endSkill clears the marks and plays the
 * closing, whose callback parks the node.
 */
#include "game/battle/skills/skill_9.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

skill_9* skill_9::initSkill(const gk_data::_class_Skill& record) {
    skill_9* skill = new skill_9();
    if (!skill->initWithRecord(record, "shenShouQianYang")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_9::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("shenShouQianYang.plist");
    frameSequence("shenShouQianYang_s", "shenShouQianYang_%d.png", 1, 10, 0.15f);
    frameSequence("shenShouQianYang_ing", "shenShouQianYang_%d.png", 11, 24, 0.15f);
    frameSequence("shenShouQianYang_e", "shenShouQianYang_%d.png", 25, 30, 0.15f);
    m_sprite = SkillActions::effectSprite("shenShouQianYang_1.png");
    m_sprite->setAnchorPoint(Point(0.5f, 0.3f));
    m_sprite->setScale(windowScale(SkillActions::scaleToWidth(m_sprite, getRange())));
    addChild(m_sprite);
}

void skill_9::castTo(const Point& point) {
    // A new cast starts over: its own opening, loop and end.
    unschedule(schedule_selector(skill_9::Logic));
    unschedule(schedule_selector(skill_9::endTimer));
    setPosition(point);
    beginEffect();
    // Marks the enemies already inside at the moment of the cast; the repeated checks begin only
    // after the opening.
    Logic(0.0f);
    SkillActions::runOnce(m_sprite, "shenShouQianYang_s", this, callfuncN_selector(skill_9::AnimationFinished_s));
}

void skill_9::AnimationFinished_s(Node*) {
    // Delay is counted from here, so the opening animation does not use up any of it.
    scheduleEnd(getDelay());
    schedule(schedule_selector(skill_9::Logic), 0.1f);
    SkillActions::runForever(m_sprite, "shenShouQianYang_ing");
}

void skill_9::Logic(float) {
    const Rect area = skillSquare();
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        if (overlaps(enemyBox(enemy), area)) {
            enemy->setDoubleMoney(true);
            enemy->setMoneyFactor(kMoneyFactor);
        } else {
            // The mark follows the enemy's present position: one that has walked out loses it at
            // the next check.
            enemy->setDoubleMoney(false);
        }
    }
}

void skill_9::endSkill() {
    // Stopped before the marks are cleared, as a later tick would set them again.
    unschedule(schedule_selector(skill_9::Logic));
    for (Enemy* enemy : DataModel::getModel()->enemies) enemy->setDoubleMoney(false);
    // On teardown the closing is skipped, because its callback would need this object afterwards.
    if (isTearingDown()) {
        m_sprite->stopAllActions();
        return;
    }
    startAnimation(getPosition());
}

void skill_9::startAnimation(const Point& at) {
    setPosition(at);
    SkillActions::runOnce(m_sprite, "shenShouQianYang_e", this, callfuncN_selector(skill_9::AnimationFinished_e));
}

void skill_9::AnimationFinished_e(Node*) {
    park(parkSpot());
    m_sprite->stopAllActions();
}
