/*
 * Runs a map-wide skill on two separate timers: castTo schedules a single strike and a later end
 * of the effect, and lays out the animated markers at once. Logic deals the damage, while endSkill
 * removes the markers by the tags that startAnimation gave them, so m_markers has to match those
 * tags.
 */
#include "game/battle/skills/skill_20.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

namespace {

constexpr int kMarkerZ = 2;

}  // namespace

skill_20* skill_20::initSkill(const gk_data::_class_Skill& record) {
    skill_20* skill = new skill_20();
    if (!skill->initWithRecord(record, "FanJianJi")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("FanJianJi.plist");
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_20::initAnimation() { frameSequence("fanjianji", "FanJianJi_r_%d.png", 1, 0, 0.15f); }

void skill_20::castTo(const Point& point) {
    // A cast before the last one's strike strikes for it first.
    if (isScheduled(schedule_selector(skill_20::Logic))) Logic(0.0f);
    endEffect();
    setPosition(point);
    schedule(schedule_selector(skill_20::Logic), kStrikeAfter);
    scheduleEnd(kEffectSeconds);
    startAnimation(point);
}

void skill_20::startAnimation(const Point&) {
    const std::vector<Point>& points = DataModel::getModel()->skillPoints;
    // Only the odd entries get a marker: six points give indices 1, 3 and 5.
    for (size_t i = 1; i < points.size(); i += 2) {
        Sprite* marker = addMarker(points[i], kMarkerZ, kMarkerTag + m_markers);
        if (!marker) continue;
        // Counted only on success, so tags stay contiguous from kMarkerTag and removeMarkers can
        // find them by count.
        ++m_markers;
        marker->setAnchorPoint(Point(0.5f, 0.225f));
        marker->setScale(windowScale(2.0f));
        // Staggers the starts in steps of 0.1 s: a draw of 37 leaves 7, so 0.7 s.
        const float wait = static_cast<float>(Random::next() % 10) * 0.1f;
        marker->runAction(Sequence::create(DelayTime::create(wait),
                                           Repeat::create(SkillActions::playOnce("fanjianji"), kMarkerLoops)));
    }
}

void skill_20::Logic(float) {
    // Keeps the strike to one per cast, also when castTo calls this directly.
    unschedule(schedule_selector(skill_20::Logic));
    // A copy, so a strike that changes the model's list cannot upset this loop.
    const std::vector<Enemy*> enemies = DataModel::getModel()->enemies;
    for (Enemy* enemy : enemies)
        SkillActions::strike({enemy}, SkillActions::shareOfHealth(enemy->getTotalHp(), getRatio()));
}

void skill_20::endSkill() {
    removeMarkers(kMarkerTag, m_markers);
    m_markers = 0;
}
