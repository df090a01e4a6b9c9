#include "game/battle/skills/skill_13.h"

#include "engine/base/Log.h"

using engine::Point;

skill_13* skill_13::initSkill(const gk_data::_class_Skill& record) {
    skill_13* skill = new skill_13();
    if (!skill->initWithRecord(record, "diLei")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_13::castTo(const Point& point) {
    engine::log("skill_13::castTo: not built yet");
    setPosition(point);
}
