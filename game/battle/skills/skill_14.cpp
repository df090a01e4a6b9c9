#include "game/battle/skills/skill_14.h"

#include "engine/base/Log.h"

using engine::Point;

skill_14* skill_14::initSkill(const gk_data::_class_Skill& record) {
    skill_14* skill = new skill_14();
    if (!skill->initWithRecord(record, "waterSkill")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_14::castTo(const Point& point) {
    engine::log("skill_14::castTo: not built yet");
    setPosition(point);
}
