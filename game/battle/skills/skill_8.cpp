/*
 * Gives the towers in the skill's square a damage bonus for a limited time. castTo places the
 * node, calls apply to flag and boost the towers, and schedules the end; the opening animation
 * runs beside this and only governs the skill's own sprite. The flag on each tower links apply to
 * endSkill, which undoes the bonus.
 */
#include "game/battle/skills/skill_8.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/SkillActions.h"
#include "game/battle/towers/Tower.h"
#include "game/core/app/DataModel.h"

using namespace engine;

skill_8* skill_8::initSkill(const gk_data::_class_Skill& record) {
    skill_8* skill = new skill_8();
    if (!skill->initWithRecord(record, "LiDaiTaoJiang")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_8::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("LiDaiTaoJiang.plist");
    frameSequence("lidaitaojiang_s", "LiDaiTaoJiang_s_%d%d%d.png", 1, 11, 1.0f / 30.0f);
    frameSequence("lidaitaojiang_r", "LiDaiTaoJiang_r_%d%d%d.png", 1, 12, 0.15f);
    m_sprite = SkillActions::effectSprite("LiDaiTaoJiang_s_001.png");
    m_sprite->setAnchorPoint(Point(0.5f, 0.35f));
    m_sprite->setScale(windowScale(2.0f));
    addChild(m_sprite);
}

void skill_8::castTo(const Point& point) {
    // A second cast replaces the first: only the towers of its own area keep the bonus.
    if (isEffectRunning()) endEffect();
    m_sprite->setVisible(true);
    setPosition(point);
    apply();
    // The time runs from the cast itself, not from the end of the opening animation.
    scheduleEnd(getDelay());
    SkillActions::runOnce(m_sprite, "lidaitaojiang_s", this, callfuncN_selector(skill_8::AnimationFinished));
}

// Runs once per cast, so a tower added to the list afterwards gets no bonus from it.
void skill_8::apply() {
    const Rect area = skillSquare();
    const int bonus = SkillActions::toInt(getDamage());
    for (Tower* tower : DataModel::getModel()->towers) {
        if (!overlaps(towerBox(tower), area)) continue;
        tower->setSkill8Flag(1);
        tower->setDamageRandom(bonus);
        if (Sprite* buff = tower->getBuffSprite()) {
            buff->setScale(windowScale(2.0f));
            buff->setVisible(true);
            SkillActions::runForever(buff, "lidaitaojiang_r");
        }
    }
}

// Hides the opening sprite only; the bonus and the towers' buff sprites last until endSkill.
void skill_8::AnimationFinished(Node*) { m_sprite->setVisible(false); }

void skill_8::endSkill() {
    for (Tower* tower : DataModel::getModel()->towers) {
        // Goes by the flag, not the area, so unflagged towers keep their damage and buff sprite
        // untouched.
        if (!tower->getSkill8Flag()) continue;
        tower->setSkill8Flag(0);
        tower->setDamageRandom(0);
        if (Sprite* buff = tower->getBuffSprite()) {
            buff->stopAllActions();
            buff->setVisible(false);
        }
    }
}
