/*
 * Drops a sprite with smoke onto the chosen point, then hurts the enemies whose box contains that
 * point. castTo moves the skill node down while a separate holder on the battle layer carries the
 * smoke along the same line. The sequence then calls startAnimation, which swaps the sprites,
 * deals the damage and plays the strike, and AnimationFinished parks the skill.
 */
#include "game/battle/skills/skill_12.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

namespace {

constexpr int kHolderZ = 320;
constexpr int kSmokeZ = 10;

}  // namespace

skill_12* skill_12::initSkill(const gk_data::_class_Skill& record) {
    skill_12* skill = new skill_12();
    if (!skill->initWithRecord(record, "QinZeiQinWang")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("QinZeiQinWang.plist");
    skill->m_drop = SkillActions::effectSprite("QinZeiQinWang_s_001.png");
    skill->m_drop->setAnchorPoint(Point(0.5f, 0.0f));
    skill->m_strike = SkillActions::effectSprite("QinZeiQinWang_r_001.png");
    skill->m_strike->setVisible(false);
    skill->m_strike->setAnchorPoint(Point(0.5f, 0.27f));
    for (Sprite* sprite : {skill->m_drop, skill->m_strike}) {
        sprite->setScale(windowScale(2.0f));
        skill->addChild(sprite);
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_12::initAnimation() { frameSequence("qianWang", "QinZeiQinWang_r_%d%d%d.png", 1, 26, 0.15f); }

void skill_12::castTo(const Point& point) {
    // A drop under way gives way to the new one.
    stopAllActions();
    // The strike's sequence runs on its own sprite, so stopping the skill's actions does not reach
    // it. Left running, its last step would park the skill during the new drop.
    m_strike->stopAllActions();
    removeSmoke();
    m_target = point;
    // A cast at (400, 200) starts the fall at (400, 520).
    setPosition(Point(point.x, point.y + kDropHeight));
    m_strike->setVisible(false);
    m_drop->setVisible(true);

    if (Node* layer = battleLayer()) {
        Node* holder = Node::create();
        holder->setPosition(getPosition());
        if (ParticleSystem* smoke = ParticleSystem::create("DanySmoke.plist")) {
            smoke->setPosition(Point());
            smoke->setAutoRemoveOnFinish(true);
            holder->addChild(smoke, kSmokeZ);
        }
        layer->addChild(holder, kHolderZ, kSmokeTag);
        m_holder = holder;
        // The holder is not a child of the skill, so it needs its own move, with the same time and
        // end point, to stay beside the drop.
        holder->runAction(MoveTo::create(kDropSeconds, point));
    }
    runAction(Sequence::create(MoveTo::create(kDropSeconds, point),
                               CallFunc::create(this, callfunc_selector(skill_12::startAnimation))));
}

void skill_12::removeSmoke() {
    // Only this skill's own holder: another skill's smoke may carry the same tag.
    if (m_holder && m_holder->getParent()) m_holder->removeFromParentAndCleanup(true);
    m_holder = nullptr;
}

void skill_12::startAnimation() {
    m_strike->setVisible(true);
    m_drop->setVisible(false);
    removeSmoke();
    // Hits are gathered first, so the loop over the model's list is finished before the first
    // strike.
    std::vector<Enemy*> struck;
    for (Enemy* enemy : DataModel::getModel()->enemies)
        if (contains(enemyBox(enemy), m_target)) struck.push_back(enemy);
    for (Enemy* enemy : struck)
        SkillActions::strike({enemy}, SkillActions::shareOfHealth(enemy->getTotalHp(), getRatio()));
    m_strike->runAction(Sequence::create(SkillActions::playOnce("qianWang"),
                                         CallFunc::create(this, callfunc_selector(skill_12::AnimationFinished))));
}

void skill_12::AnimationFinished() {
    park(parkedAt());
    m_drop->setAnchorPoint(Point(0.5f, 0.5f));
}
