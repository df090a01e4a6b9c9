#include "game/battle/skills/skill_18.h"

#include "engine/base/Log.h"

using engine::Point;

skill_18* skill_18::initSkill(const gk_data::_class_Skill& record) {
    skill_18* skill = new skill_18();
    if (!skill->initWithRecord(record, "FanKeWeiZhu")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_18::castTo(const Point& point) {
    engine::log("skill_18::castTo: not built yet");
    setPosition(point);
}
