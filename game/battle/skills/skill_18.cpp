/*
 * Plays an animation at the castle, then sends out hearts that each add one health point on
 * arrival. castTo begins the effect, animationDone ends it and endSkill creates the hearts, so a
 * cast that cuts the animation short still releases them. Each heart runs a flight and a spin side
 * by side, and the flight's last step calls MoveFinished.
 */
#include "game/battle/skills/skill_18.h"

#include <algorithm>

#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

skill_18* skill_18::initSkill(const gk_data::_class_Skill& record) {
    skill_18* skill = new skill_18();
    if (!skill->initWithRecord(record, "FanKeWeiZhu")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("FanKeWeiZhu.plist");
    skill->m_effect = SkillActions::effectSprite("FanKeWeiZhu_r_001.png");
    skill->m_effect->setScale(windowScale(2.0f));
    skill->addChild(skill->m_effect);
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_18::initAnimation() { frameSequence("fankeweizhu_s", "FanKeWeiZhu_r_%d%d%d.png", 1, 17, 0.15f); }

float skill_18::heartWait(int i, int n) {
    if (n <= 0) return 0.0f;
    // Of 10 hearts the first waits 0 s (0.1 - 0.2 is cut off at zero), the fifth 0.3 s and the
    // tenth 0.8 s. The last wait is 0.8 s for any n, so more hearts fly closer together.
    return std::max(0.0f, static_cast<float>(i) / static_cast<float>(n) - 0.2f);
}

void skill_18::castTo(const Point& point) {
    // A cast during the animation sends the last one's hearts first.
    endEffect();
    setPosition(point);
    // The animation and the hearts start at the castle, wherever the cast was aimed.
    setPosition(SkillActions::castleSpot());
    m_effect->setVisible(true);
    beginEffect();
    m_effect->stopAllActions();
    m_effect->runAction(Sequence::create(SkillActions::playOnce("fankeweizhu_s"),
                                         CallFunc::create(this, callfunc_selector(skill_18::animationDone))));
}

void skill_18::animationDone() { endEffect(); }

void skill_18::endSkill() {
    const Point start = getPosition();
    m_effect->stopAllActions();
    m_effect->setVisible(false);
    Node* layer = battleLayer();
    // A battle that ends gets no hearts.
    if (isTearingDown() || !layer) return;
    const int n = getAddHp();
    const Size window = Director::getInstance()->getWinSize();
    // A window of 960 by 640 gives (96, 576).
    const Point target(window.width / 10.0f, window.height - window.height / 10.0f);
    // Timed by the straight distance, not the curve: 500 units take 500 / 250 = 2 s.
    const float flight = start.distance(target) / kHeartSpeed;
    BezierConfig curve;
    curve.endPosition = target;
    curve.controlPoint_1 = start;
    curve.controlPoint_2 = Point(start.x + 11.0f, start.y - 95.0f);
    for (int i = 1; i <= n; ++i) {
        Sprite* heart = Sprite::create("xin.png");
        // An empty sprite stands in for a missing picture, because the health point depends on a
        // heart finishing its flight.
        if (!heart) heart = Sprite::create();
        heart->setScale(windowScale(1.0f));
        heart->setPosition(start);
        layer->addChild(heart, kHeartZ);
        const float wait = heartWait(i, n);
        heart->runAction(Sequence::create(DelayTime::create(wait), BezierTo::create(flight, curve),
                                          CallFuncN::create(this, callfuncN_selector(skill_18::MoveFinished))));
        // Same wait and duration as the flight, so the spin starts and stops with it.
        heart->runAction(
            Sequence::create(DelayTime::create(wait), RotateTo::create(flight, heart->getRotation() + kHeartTurn)));
    }
}

void skill_18::MoveFinished(Node* heart) {
    if (!heart) return;
    RefPtr<Node> keep(heart);
    // Looked up before the removal, after which the heart has no parent to lead to the battle.
    GameLayer* battle = SkillActions::battleOf(heart->getParent());
    heart->removeFromParentAndCleanup(true);
    if (battle) battle->addCastleHealth(1);
}
