/*
 * Moves its node from a start point outside the target to the drop point, then swaps the flight
 * sprite for the explosion and strikes the enemies around it. moveTo clears what an earlier cast
 * left and starts two moves of equal length, one for this node and one for a smoke holder on the
 * battle layer. The landing callback strikes, and the end of the explosion calls endEffect. The
 * smoke is not a child of this node, so it has to be removed separately at landing, at the end and
 * before a new flight.
 */
#include "game/battle/skills/skill_05.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/ParticleSystemQuad.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

skill_05* skill_05::initSkill(const gk_data::_class_Skill& record) {
    skill_05* skill = new skill_05();
    if (!skill->initWithRecord(record, "ChenHuoDaJie")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_05::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ChenHuoDaJie.plist");
    frameSequence("Flight", "ChenHuoDaJie_s_%d%d%d.png", 1, 4, 0.15f);
    frameSequence("Explode", "ChenHuoDaJie_r_%d%d%d.png", 1, 18, 0.1f);
    m_flight = SkillActions::effectSprite("ChenHuoDaJie_s_001.png");
    m_flight->setVisible(true);
    m_flight->setRotation(135.0f);
    m_flight->setScale(windowScale(3.0f));
    addChild(m_flight);
    m_explosion = SkillActions::effectSprite("ChenHuoDaJie_r_001.png");
    m_explosion->setVisible(false);
    m_explosion->setScale(windowScale(3.0f));
    addChild(m_explosion);
}

void skill_05::castTo(const Point& point) { moveTo(point); }

Point skill_05::calculateStartPoint(const Point& point) {
    const Size window = Director::getInstance()->getWinSize();
    // In a window of 960 by 640, a drop point of (300, 200) gives a start of (780, 840).
    return Point(point.x + window.width / 2.0f, point.y + window.height);
}

void skill_05::moveTo(const Point& point) {
    // A fireball still under way gives way to the new one.
    stopAllActions();
    removeTrail();
    m_explosion->stopAllActions();
    m_explosion->setVisible(false);
    m_flight->setVisible(true);

    // The landing callback takes no argument, so the target is kept here for the strike.
    m_target = point;
    const Point start = calculateStartPoint(point);
    setPosition(start);
    beginEffect();
    SkillActions::runForever(m_flight, "Flight");

    // Without a battle layer the fireball flies with no trail; the strike does not depend on it.
    if (Node* layer = battleLayer()) {
        Node* holder = Node::create();
        // The holder starts 13 to the right of the fireball but has the same destination and
        // duration, so the gap closes during the flight: 6.5 is left halfway.
        holder->setPosition(start + Point(13.0f, 0.0f));
        holder->setAnchorPoint(Point(-1.0f, 0.0f));
        if (ParticleSystemQuad* smoke = ParticleSystemQuad::create("DanySmoke.plist")) {
            smoke->setPosition(Point(0.0f, 0.0f));
            smoke->setAutoRemoveOnFinish(true);
            holder->addChild(smoke, 10);
        }
        layer->addChild(holder, 320, kTrailTag);
        holder->runAction(MoveTo::create(kFlightSeconds, point));
        m_trail = holder;
    }
    runAction(Sequence::create(MoveTo::create(kFlightSeconds, point),
                               CallFunc::create(this, callfunc_selector(skill_05::fireballMoveFinished))));
}

void skill_05::fireballMoveFinished() {
    removeTrail();
    m_flight->setVisible(false);
    m_explosion->setVisible(true);
    SkillActions::runOnce(m_explosion, "Explode", this, callfuncN_selector(skill_05::BurningAnimationFinished));
    // Range is half the side here: with Range 80 and a target of (300, 200), the square starts at
    // (220, 120) and is 160 wide.
    const float side = 2.0f * getRange();
    const Rect area(m_target.x - side / 2.0f, m_target.y - side / 2.0f, side, side);
    // The strike falls once, at landing, and does not wait for the explosion to finish.
    SkillActions::strike(enemiesIn(area, true), getDamage());
}

void skill_05::BurningAnimationFinished(Node*) { endEffect(); }

void skill_05::endSkill() {
    removeTrail();
    m_explosion->stopAllActions();
    m_explosion->setVisible(false);
    m_flight->stopAllActions();
    // The sprites return to the visibility set in initAnimation, so the node is ready for its next
    // flight.
    m_flight->setVisible(true);
    park(parkSpot());
}

void skill_05::removeTrail() {
    if (!m_trail) return;
    // The layer may have dropped the holder already, so its parent is checked first. m_trail still
    // keeps it valid for that question.
    if (m_trail->getParent()) m_trail->removeFromParentAndCleanup(true);
    m_trail = nullptr;
}
