/*
 * Strikes enemies found in the skill's square while the effect lasts, each at most once. castTo
 * starts the end timer, the polling timer and the looping animation; Logic strikes those whose
 * serial is new to m_struck, and endSkill stops the polling and parks the skill. The set is not
 * emptied between casts, so a later cast passes over the same enemies.
 */
#include "game/battle/skills/skill_17.h"

#include "engine/actions/Speed.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

skill_17* skill_17::initSkill(const gk_data::_class_Skill& record) {
    skill_17* skill = new skill_17();
    if (!skill->initWithRecord(record, "ShuShangKaiHua")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ShuShangKaiHua.plist");
    skill->m_effect = SkillActions::effectSprite("ShuShangKaiHua_r_1.png");
    skill->m_effect->setAnchorPoint(Point(0.5f, 0.34f));
    skill->m_effect->setScale(windowScale(SkillActions::scaleToWidth(skill->m_effect, skill->getRange())));
    skill->addChild(skill->m_effect);
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_17::initAnimation() { frameSequence("shushangkaihua_s", "ShuShangKaiHua_r_%d.png", 1, 15, 0.1f); }

void skill_17::castTo(const Point& point) {
    endEffect();
    setPosition(point);
    scheduleEnd(getDelay());
    schedule(schedule_selector(skill_17::Logic), kLogicInterval);
    m_effect->stopAllActions();
    m_effect->runAction(Speed::create(SkillActions::playForever("shushangkaihua_s"), 1.0f));
}

bool skill_17::hasStruck(const Enemy* enemy) const { return enemy && m_struck.count(enemy->getSerial()) > 0; }

void skill_17::Logic(float) {
    std::vector<Enemy*> fresh;
    for (Enemy* enemy : enemiesIn(skillSquare())) {
        // The insert both tests and records: if one tick finds serials 4 and 7 and the next finds
        // 7 and 9, the second strikes only 9.
        if (!m_struck.insert(enemy->getSerial()).second) continue;
        fresh.push_back(enemy);
    }
    SkillActions::strike(fresh, getDamage());
}

void skill_17::endSkill() {
    unschedule(schedule_selector(skill_17::Logic));
    park(parkedAt());
    m_effect->stopAllActions();
}
