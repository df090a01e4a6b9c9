/*
 * Starts two independent chains per cast: a Logic tick that strikes once, and a row of animations
 * whose end parks the node and schedules the end. Logic marks each enemy it strikes with
 * kStruckState, and endSkill clears those marks through the model's enemy list. Because the marks
 * outlast the strike, a new cast has to end the running one before it begins.
 */
#include "game/battle/skills/skill_04.h"

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

skill_04* skill_04::initSkill(const gk_data::_class_Skill& record) {
    skill_04* skill = new skill_04();
    if (!skill->initWithRecord(record, "YiYiDaiLao")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_04::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("YiYiDaiLao.plist");
    frameSequence("yiyidailao_s", "YiYiDaiLao_s_%d%d%d.png", 1, 6, 0.15f);
    frameSequence("yiyidailao_r", "YiYiDaiLao_r_%d%d%d.png", 1, 12, 0.1f);
    frameSequence("yiyidailao_e", "YiYiDaiLao_e_%d%d%d.png", 1, 6, 0.1f);
    m_sprite = SkillActions::effectSprite("YiYiDaiLao_s_001.png");
    m_sprite->setAnchorPoint(Point(0.5f, 0.37f));
    // The scale is derived from getRange(), so initSkill loads the record before calling this
    // method.
    m_sprite->setScale(windowScale(SkillActions::scaleToWidth(m_sprite, getRange())));
    addChild(m_sprite);
}

void skill_04::castTo(const Point& point) {
    // A cast under way gives way to the new one: its marks go first, so the
    // new cast strikes every enemy of its own area.
    if (isEffectRunning()) endEffect();
    unschedule(schedule_selector(skill_04::Logic));
    setPosition(point);
    m_castPoint = point;
    beginEffect();
    schedule(schedule_selector(skill_04::Logic), 0.1f);
    SkillActions::runInTurn(m_sprite, {"yiyidailao_s", "yiyidailao_r", "yiyidailao_e"}, this,
                            callfuncN_selector(skill_04::AnimationFinished));
}

void skill_04::Logic(float) {
    // The tick would repeat every 0.1 s, so it is removed first and the cast strikes once.
    unschedule(schedule_selector(skill_04::Logic));
    std::vector<RefPtr<Enemy>> struck;
    const float side = getRange();
    // A cast at (500, 400) with Range 200 gives a square with its corner at (400, 300) and a side
    // of 200.
    const Rect square(m_castPoint.x - side / 2.0f, m_castPoint.y - side / 2.0f, side, side);
    for (Enemy* enemy : enemiesIn(square)) {
        if (enemy->getEnemyDamageState() == kStruckState) continue;
        enemy->setEnemyDamageState(kStruckState);
        struck.emplace_back(enemy);
    }
    // Damage waits until the marking is finished. The references keep the enemies valid if a
    // strike makes others let go of them, and one that died in the meantime is passed over.
    for (const RefPtr<Enemy>& enemy : struck) {
        if (enemy->getEnemyState() == kEnemyDead) continue;
        enemy->takeDamage(SkillActions::shareOfHealth(enemy->getTotalHp(), 50.0f), enemy.get(), 0);
    }
}

void skill_04::AnimationFinished(Node*) {
    m_sprite->stopAllActions();
    park(parkSpot());
    scheduleEnd(0.1f);
}

void skill_04::endSkill() {
    unschedule(schedule_selector(skill_04::Logic));
    // No list of struck enemies is kept, so the whole model list is searched; other damage states
    // are left as they are.
    for (Enemy* enemy : DataModel::getModel()->enemies)
        if (enemy->getEnemyDamageState() == kStruckState) enemy->setEnemyDamageState(0);
}
