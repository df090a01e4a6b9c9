#include "game/battle/skills/skill_06.h"

#include "engine/base/Log.h"

using engine::Point;

skill_06* skill_06::initSkill(const gk_data::_class_Skill& record) {
    skill_06* skill = new skill_06();
    if (!skill->initWithRecord(record, "GeAnGuanHuo")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_06::castTo(const Point& point) {
    engine::log("skill_06::castTo: not built yet");
    setPosition(point);
}
