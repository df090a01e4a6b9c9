/*
 * Lays fires along the nearest lane and strikes the enemies of the skill's own square on each tick
 * until the end timer. The fires deal no damage in this code, so their places do not affect who is
 * hit. Each cast clears the earlier fires and timers before it sets its own, and m_fires holds
 * references to the fires until they are removed.
 */
#include "game/battle/skills/skill_06.h"

#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/Fire.h"
#include "game/battle/skills/SkillActions.h"

using namespace engine;

namespace {

// Points of the lane the fires stand on, around the nearest one.
constexpr int kOffsets[] = {-2, 0, 2};

}  // namespace

skill_06* skill_06::initSkill(const gk_data::_class_Skill& record) {
    skill_06* skill = new skill_06();
    if (!skill->initWithRecord(record, "GeAnGuanHuo")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_06::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GeAnGuanHuo.plist");
    frameSequence("Fire_s", "GeAnGuanHuo_%d.png", 1, 0, 0.15f);
}

// These are plain pointers; the next cast or the end drops the references behind them.
std::vector<Fire*> skill_06::getFires() const { return std::vector<Fire*>(m_fires.begin(), m_fires.end()); }

void skill_06::castTo(const Point& point) {
    // A second cast replaces the first: its fires go, new ones are laid.
    removeFires();
    unschedule(schedule_selector(skill_06::Logic));
    unschedule(schedule_selector(skill_06::endTimer));
    setPosition(point);
    // Both timers start before the road is looked up, so a cast that finds no layer or road still
    // deals damage.
    scheduleEnd(getDelay());
    schedule(schedule_selector(skill_06::Logic), 1.0f / 60.0f);
    m_laidCount = 0;

    Node* layer = battleLayer();
    std::vector<Point> lane;
    int nearest = 0;
    if (!layer || !SkillActions::nearestRoad(point, lane, nearest)) return;
    // With nearest at 10 the offsets ask for lane points 8, 10 and 12.
    SkillActions::layTraps(layer, lane, nearest, kOffsets, kFireTagBase, windowScale(1.3f), m_fires);
    m_laidCount = static_cast<int>(m_fires.size());
}

void skill_06::Logic(float) {
    // Damage is shared over 60 ticks: 120 gives 2 per tick.
    SkillActions::strike(enemiesIn(skillSquare()), static_cast<float>(SkillActions::toInt(getDamage() / 60.0f)));
}

void skill_06::endSkill() {
    unschedule(schedule_selector(skill_06::Logic));
    removeFires();
}

void skill_06::removeFires() {
    SkillActions::removeTraps(m_fires);
    m_laidCount = 0;
}
