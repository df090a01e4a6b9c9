/*
 * Places knives on a lane for show while a separate tick strikes the enemies around the skill's
 * position. castTo removes the previous knives and timers, starts new ones and then lays the
 * traps; endSkill stops the tick and takes the knives away. m_laidCount follows the size of
 * m_knives and returns to 0 on removal.
 */
#include "game/battle/skills/skill_07.h"

#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/SkillActions.h"
#include "game/battle/skills/knife.h"

using namespace engine;

namespace {

// Points of the lane the knives stand on, around the nearest one.
constexpr int kOffsets[] = {-3, 0, 3};

}  // namespace

skill_07* skill_07::initSkill(const gk_data::_class_Skill& record) {
    skill_07* skill = new skill_07();
    if (!skill->initWithRecord(record, "knife")) {
        delete skill;
        return nullptr;
    }
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_07::initAnimation() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("knife.plist");
    // The animation is registered while the skill is being made, before any cast can lay a knife
    // that loops it.
    frameSequence("knife_s", "knife%d.png", 1, 10, 0.15f);
}

// The list is a copy, but the knives in it are still held by m_knives and not by the caller.
std::vector<knife*> skill_07::getKnives() const { return std::vector<knife*>(m_knives.begin(), m_knives.end()); }

void skill_07::castTo(const Point& point) {
    // A second cast replaces the first: its knives go, new ones are laid.
    removeKnives();
    unschedule(schedule_selector(skill_07::Logic));
    unschedule(schedule_selector(skill_07::endTimer));
    setPosition(point);
    scheduleEnd(getDelay());
    schedule(schedule_selector(skill_07::Logic), 1.0f / 60.0f);

    Node* layer = battleLayer();
    std::vector<Point> lane;
    int nearest = 0;
    // Leaving here lays no knives, yet the tick and the end timer are already running.
    if (!layer || !SkillActions::nearestRoad(point, lane, nearest)) return;
    // With nearest at 10 the knives are meant for lane points 7, 10 and 13.
    SkillActions::layTraps(layer, lane, nearest, kOffsets, kKnifeTagBase, windowScale(1.0f), m_knives);
    m_laidCount = static_cast<int>(m_knives.size());
}

void skill_07::Logic(float) {
    // A damage of 300 becomes 5 per tick, passed as a whole number.
    SkillActions::strike(enemiesIn(skillSquare()), static_cast<float>(SkillActions::toInt(getDamage() / 60.0f)));
}

void skill_07::endSkill() {
    unschedule(schedule_selector(skill_07::Logic));
    removeKnives();
}

void skill_07::removeKnives() {
    SkillActions::removeTraps(m_knives);
    m_laidCount = 0;
}
