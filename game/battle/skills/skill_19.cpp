/*
 * Turns on the battle's setIsVisibleCastle for the skill's delay while an animation loops at the
 * castle. castTo ends an earlier effect, schedules the end, sets the flag and moves the skill;
 * endSkill parks it and clears the flag.
 */
#include "game/battle/skills/skill_19.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

skill_19* skill_19::initSkill(const gk_data::_class_Skill& record) {
    skill_19* skill = new skill_19();
    if (!skill->initWithRecord(record, "KongChengJi")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("KongChengJi.plist");
    skill->m_effect = SkillActions::effectSprite("KongChengJi_r_001.png");
    skill->m_effect->setScale(windowScale(3.0f));
    skill->addChild(skill->m_effect);
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_19::initAnimation() { frameSequence("kongchengji_s", "KongChengJi_r_%d%d%d.png", 1, 15, 0.15f); }

void skill_19::castTo(const Point& point) {
    // A cast during the effect starts a whole new one.
    endEffect();
    setPosition(point);
    scheduleEnd(getDelay());
    // Without a battle the flag is skipped, but the animation still runs.
    if (GameLayer* battle = SkillActions::battleOf(battleLayer())) battle->setIsVisibleCastle(true);
    // The effect shows at the castle, whatever point was given.
    setPosition(SkillActions::castleSpot());
    m_effect->stopAllActions();
    m_effect->runAction(SkillActions::playForever("kongchengji_s"));
}

void skill_19::endSkill() {
    park(parkedAt());
    m_effect->stopAllActions();
    // Has to mirror the call in castTo, or the flag would outlast the effect.
    if (GameLayer* battle = SkillActions::battleOf(battleLayer())) battle->setIsVisibleCastle(false);
}
