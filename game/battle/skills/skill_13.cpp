/*
 * Lays a mine that looks for enemies on a timer and explodes when one comes close. castTo places
 * and arms it. Logic measures the distance to the nearest enemy not yet dead and, once it is short
 * enough, stops the timer and calls startAnimation, which strikes the area and plays the blast.
 * AnimationFinished then parks the mine.
 */
#include "game/battle/skills/skill_13.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

skill_13* skill_13::initSkill(const gk_data::_class_Skill& record) {
    skill_13* skill = new skill_13();
    if (!skill->initWithRecord(record, "diLei")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("diLei.plist");
    skill->m_effect = SkillActions::effectSprite("diLei_1.png");
    skill->m_effect->setAnchorPoint(Point(0.5f, 0.2f));
    if (ScreenLayout::isSmallWindowInPixels()) skill->m_effect->setScale(0.5f);
    skill->m_batch = SpriteBatchNode::create("diLei.png", kBatchCapacity);
    if (skill->m_batch) {
        skill->addChild(skill->m_batch);
        skill->m_batch->addChild(skill->m_effect);
    } else {
        // Without a batch the sprite hangs directly on the skill; the other methods use only
        // m_effect, so either parent works.
        skill->addChild(skill->m_effect);
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_13::initAnimation() {
    frameSequence("diLei_s", "diLei_%d.png", 1, 5, 0.15f);
    frameSequence("diLei_e", "diLei_%d.png", 5, 10, 0.15f);
}

void skill_13::castTo(const Point& point) {
    // An armed or exploding mine moves to the new point and starts again.
    stopAllActions();
    // This also drops a pending AnimationFinished, which would otherwise park the mine just laid.
    m_effect->stopAllActions();
    setPosition(point);
    m_armed = true;
    schedule(schedule_selector(skill_13::Logic), kLogicInterval);
    m_effect->runAction(SkillActions::playForever("diLei_s"));
}

void skill_13::Logic(float) {
    // With no enemy to measure, this large value stays and the range test below ends the tick.
    float nearest = 99999.0f;
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        if (enemy->getEnemyState() == kEnemyDead) continue;
        const float distance = getPosition().distance(enemy->getPosition());
        if (distance < nearest) nearest = distance;
    }
    // With a range of 200 the trigger distance is about 200 * 0.3 = 60: an enemy at 59 sets the
    // mine off, one at 61 does not.
    if (nearest >= getRange() * kTriggerShare) return;
    unschedule(schedule_selector(skill_13::Logic));
    startAnimation(getPosition());
}

void skill_13::startAnimation(const Point&) {
    m_armed = false;
    m_effect->stopAllActions();
    m_effect->runAction(Sequence::create(SkillActions::playOnce("diLei_e"),
                                         CallFunc::create(this, callfunc_selector(skill_13::AnimationFinished))));
    SkillActions::strike(enemiesIn(skillSquare()), getDamage());
}

void skill_13::AnimationFinished() { park(parkedAt()); }
