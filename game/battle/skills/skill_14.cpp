/*
 * Plays a water spout at the chosen point and strikes the skill's square on a timer until the
 * animation ends. castTo starts the timer and the animation together, and the sequence's last
 * step, AnimationFinished, stops both the strikes and the display. The animation's length
 * therefore sets how long the skill works.
 */
#include "game/battle/skills/skill_14.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

skill_14* skill_14::initSkill(const gk_data::_class_Skill& record) {
    skill_14* skill = new skill_14();
    if (!skill->initWithRecord(record, "waterSkill")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("waterSkill.plist");
    skill->m_effect = SkillActions::effectSprite("water1.png");
    skill->m_effect->setAnchorPoint(Point(0.5f, 0.2f));
    skill->m_effect->setScale(windowScale(2.0f));
    skill->addChild(skill->m_effect);
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

// Frames 1 to 33 at 0.1 s last about 3.3 s, room for some six strikes at 0.5 s.
void skill_14::initAnimation() { frameSequence("water", "water%d.png", 1, 33, 0.1f); }

void skill_14::castTo(const Point& point) {
    setPosition(point);
    schedule(schedule_selector(skill_14::Logic), kLogicInterval);
    startAnimation(point);
}

void skill_14::startAnimation(const Point&) {
    // A spout under way gives way to the new one.
    m_effect->stopAllActions();
    m_effect->runAction(Sequence::create(SkillActions::playOnce("water"),
                                         CallFunc::create(this, callfunc_selector(skill_14::AnimationFinished))));
}

void skill_14::Logic(float) { SkillActions::strike(enemiesIn(skillSquare()), getDamage()); }

void skill_14::AnimationFinished() {
    // Otherwise the strikes would go on at the parking spot.
    unschedule(schedule_selector(skill_14::Logic));
    park(parkedAt());
}
