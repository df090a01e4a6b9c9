/*
 * Shortens the hero's attack interval by 30 % for the record's delay, then puts the old one back.
 * Each cast restarts the end timer and calls apply; endSkill undoes the boost. The saved interval
 * and the boosting flag link the two: the interval is saved once per boost and restored only if
 * the flag was set.
 */
#include "game/battle/skills/skill_10.h"

#include "engine/actions/Speed.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/hero/HeroTD.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

skill_10* skill_10::initSkill(const gk_data::_class_Skill& record) {
    skill_10* skill = new skill_10();
    if (!skill->initWithRecord(record, "JieShiHuanHun")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_10::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("JieShiHuanHun.plist");
    frameSequence("jieshihuanhun_s", "JieShiHuanHun_r_%d%d%d.png", 1, 12, 0.15f);
}

void skill_10::castTo(const Point& point) {
    // The old end timer goes first, so a renewed boost lasts a full delay from the latest cast.
    unschedule(schedule_selector(skill_10::endTimer));
    setPosition(point);
    apply();
    scheduleEnd(getDelay());
}

void skill_10::apply() {
    HeroTD* hero = DataModel::getModel()->heroTD;
    if (!hero) return;
    // A cast while the boost holds renews it; it never stacks.
    if (!m_boosting) {
        m_savedInterval = hero->getActSpeed();
        // An interval of 2.0 becomes 2.0 - 0.6 = 1.4.
        hero->setAtcSpeed(m_savedInterval - m_savedInterval * 0.3f);
        m_boosting = true;
    }
    if (Speed* attack = hero->getAttackSpeedControl()) attack->setSpeed(0.7f);
    if (Sprite* effect = hero->getEffectSprite()) {
        effect->setAnchorPoint(Point(0.5f, 0.5f));
        effect->setVisible(true);
        SkillActions::runForever(effect, "jieshihuanhun_s");
    }
}

void skill_10::endSkill() {
    HeroTD* hero = DataModel::getModel()->heroTD;
    // Copied and cleared before the hero is checked, so the boost counts as over even without a
    // hero.
    const bool boosted = m_boosting;
    m_boosting = false;
    if (!hero || !boosted) return;
    hero->setAtcSpeed(m_savedInterval);
    if (Speed* attack = hero->getAttackSpeedControl()) attack->setSpeed(1.0f);
    if (Sprite* effect = hero->getEffectSprite()) {
        effect->stopAllActions();
        effect->setVisible(false);
        effect->setScale(windowScale(1.0f));
    }
}
