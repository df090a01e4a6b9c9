/*
 * Holds enemies that touch the gate's square and lets them walk on together when it closes. castTo
 * starts the polling timer and the opening animation; after the delay endAnimation plays the
 * closing one, and closed ends the effect. The held flag on the enemies is the record of who is
 * caught: Logic sets it and endSkill clears it.
 */
#include "game/battle/skills/skill_15.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

skill_15* skill_15::initSkill(const gk_data::_class_Skill& record) {
    skill_15* skill = new skill_15();
    if (!skill->initWithRecord(record, "GuanMenZhuoZei")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GuanMenZhuoZei.plist");
    skill->m_effect = SkillActions::effectSprite("GuanMenZhuoZei_s_1.png");
    skill->m_effect->setAnchorPoint(Point(0.5f, 0.3f));
    skill->m_effect->setScale(windowScale(3.0f));
    skill->addChild(skill->m_effect);
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_15::initAnimation() {
    frameSequence("guanmen_s", "GuanMenZhuoZei_s_%d.png", 1, 0, 0.1f);
    frameSequence("guanmen_e", "GuanMenZhuoZei_e_%d.png", 1, 0, 0.1f);
}

void skill_15::castTo(const Point& point) {
    // A cast during the effect lets the held enemies go first.
    endEffect();
    setPosition(point);
    beginEffect();
    schedule(schedule_selector(skill_15::Logic), kLogicInterval);
    startAnimation(point);
}

void skill_15::startAnimation(const Point&) {
    m_effect->stopAllActions();
    // This chain, not a scheduled end, times the skill: enemies stay held for the opening, the
    // delay and the closing added up.
    m_effect->runAction(Sequence::create(SkillActions::playOnce("guanmen_s"), DelayTime::create(getDelay()),
                                         CallFunc::create(this, callfunc_selector(skill_15::endAnimation))));
}

void skill_15::endAnimation() {
    m_effect->runAction(Sequence::create(SkillActions::playOnce("guanmen_e"),
                                         CallFunc::create(this, callfunc_selector(skill_15::closed))));
}

void skill_15::closed() { endEffect(); }

Rect skill_15::gateArea() const {
    // Centred on the point in x but starting at it in y: at (300, 100) with a range of 80 it spans
    // x 260 to 340 and y 100 to 180.
    return Rect(getPositionX() - getRange() / 2.0f, getPositionY(), getRange(), getRange());
}

void skill_15::Logic(float) {
    const Rect area = gateArea();
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        // Skipping held enemies means each is stopped once per hold, while newcomers are caught at
        // a later tick.
        if (enemy->getEnemyState() == kEnemyDead || enemy->isHeld() || !overlaps(enemyBox(enemy), area)) continue;
        // Whichever leg it is on, the first one included.
        enemy->stopWalking();
        enemy->setHeld(true);
    }
}

void skill_15::endSkill() {
    unschedule(schedule_selector(skill_15::Logic));
    park(parkedAt());
    m_effect->stopAllActions();
    // A copy, so the loop does not depend on the model's list staying unchanged during the calls
    // below.
    const std::vector<Enemy*> enemies = DataModel::getModel()->enemies;
    for (Enemy* enemy : enemies) {
        if (!enemy->isHeld()) continue;
        RefPtr<Enemy> keep(enemy);
        // Cleared before the checks below, so enemies that do not walk on lose the flag too.
        enemy->setHeld(false);
        // Leaving the battle starts no walk; a dying enemy walks no more.
        if (isTearingDown() || enemy->isDying() || enemy->getEnemyState() == kEnemyDead) continue;
        enemy->stopWalking();
        enemy->FollowPathMove();
    }
}
