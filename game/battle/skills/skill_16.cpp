/*
 * Slows all enemies in the model's list for the skill's delay and shows markers on the map
 * meanwhile. castTo starts the slowing timer and the end timer, then startAnimation places the
 * markers. Logic goes through the whole list at each tick, so enemies that join it during the
 * effect are slowed too; the cast point does not limit who is hit.
 */
#include "game/battle/skills/skill_16.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

namespace {

constexpr int kMarkerZ = 2;

}  // namespace

skill_16* skill_16::initSkill(const gk_data::_class_Skill& record) {
    skill_16* skill = new skill_16();
    if (!skill->initWithRecord(record, "ShangWuChouTi")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ShangWuChouTi.plist");
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_16::initAnimation() { frameSequence("shangwuchoudi", "ShangWuChouTi_r_%d.png", 1, 0, 0.2f); }

void skill_16::castTo(const Point& point) {
    // A cast during the effect takes the last one's markers away first.
    endEffect();
    setPosition(point);
    schedule(schedule_selector(skill_16::Logic), kLogicInterval);
    scheduleEnd(getDelay());
    startAnimation(point);
}

void skill_16::startAnimation(const Point&) {
    const std::vector<Point>& points = DataModel::getModel()->skillPoints;
    // Every second point gets a marker: five points give indexes 0, 2 and 4.
    for (size_t i = 0; i < points.size(); i += 2) {
        // The tag follows the number placed, not the index, so tags stay consecutive when a marker
        // is missing and endSkill can remove them by count.
        Sprite* marker = addMarker(points[i], kMarkerZ, kMarkerTag + m_markers);
        if (!marker) continue;
        ++m_markers;
        marker->setAnchorPoint(Point(0.5f, 0.25f));
        // A random wait in tenths, such as 7 giving 0.7 s, keeps the markers out of step.
        const float wait = static_cast<float>(Random::next() % 10) * 0.1f;
        marker->runAction(Sequence::create(DelayTime::create(wait),
                                           Repeat::create(SkillActions::playOnce("shangwuchoudi"), kMarkerLoops)));
    }
}

void skill_16::Logic(float) {
    const std::vector<Enemy*> enemies = DataModel::getModel()->enemies;
    for (Enemy* enemy : enemies) {
        RefPtr<Enemy> keep(enemy);
        // A ratio of 60 is passed as 0.6.
        enemy->reduceSpeed(getRatio() / 100.0f, getDelay(), 0);
    }
}

void skill_16::endSkill() {
    unschedule(schedule_selector(skill_16::Logic));
    removeMarkers(kMarkerTag, m_markers);
    m_markers = 0;
}
