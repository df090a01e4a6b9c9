/*
 * Boosts the hero's minimum damage for a time and shows the effect on the hero's own sprite, as
 * the skill has none. castTo raises the value and plays the opening, the callback starts the end
 * timer and the loop, and endSkill puts the saved value back. The saved damage counts only while
 * m_boosting is set, and each step fetches the hero from the model again and checks it for null.
 */
#include "game/battle/skills/skill_03.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/hero/HeroTD.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

skill_03* skill_03::initSkill(const gk_data::_class_Skill& record) {
    skill_03* skill = new skill_03();
    if (!skill->initWithRecord(record, "JieDaoShaRen")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_03::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("JieDaoShaRen.plist");
    frameSequence("jiedaosharen_s", "JieDaoShaRen_s_%d%d%d.png", 1, 10, 0.15f);
    frameSequence("jiedaosharen_r", "JieDaoShaRen_r_%d%d%d.png", 1, 11, 0.15f);
}

void skill_03::castTo(const Point& point) {
    setPosition(point);
    HeroTD* hero = DataModel::getModel()->heroTD;
    if (!hero) return;
    unschedule(schedule_selector(skill_03::endTimer));
    // A cast while the boost holds renews it; it never stacks.
    if (!m_boosting) {
        // A damage of 50 is saved and becomes 65. Saving again during a boost would take 65 for
        // the base and lose the 50.
        m_savedDamage = hero->getDamageMin();
        hero->setDamageMin(SkillActions::toInt(m_savedDamage + m_savedDamage * 0.3));
        m_boosting = true;
    }
    beginEffect();
    if (Sprite* effect = hero->getEffectSprite()) {
        effect->setAnchorPoint(Point(0.5f, 0.2f));
        effect->setScale(windowScale(1.2f));
        effect->setVisible(true);
        SkillActions::runOnce(effect, "jiedaosharen_s", this, callfuncN_selector(skill_03::AnimationFinished_s));
    } else {
        // Without a sprite no animation can call back, so the next step is called directly;
        // otherwise the end timer would not start.
        AnimationFinished_s(nullptr);
    }
}

void skill_03::AnimationFinished_s(Node*) {
    // The timer is set before the null checks, so the boost still runs out when there is no sprite
    // to animate.
    scheduleEnd(getDelay());
    HeroTD* hero = DataModel::getModel()->heroTD;
    Sprite* effect = hero ? hero->getEffectSprite() : nullptr;
    if (!effect) return;
    effect->setScale(windowScale(1.2f));
    SkillActions::runForever(effect, "jiedaosharen_r");
}

void skill_03::endSkill() {
    HeroTD* hero = DataModel::getModel()->heroTD;
    if (hero && m_boosting) hero->setDamageMin(m_savedDamage);
    m_boosting = false;
    if (Sprite* effect = hero ? hero->getEffectSprite() : nullptr) {
        // The sprite belongs to the hero, so it is hidden and rescaled here, not removed.
        effect->stopAllActions();
        effect->setVisible(false);
        effect->setScale(windowScale(1.0f));
    }
}
