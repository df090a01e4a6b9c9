#include "game/battle/skills/skill_07.h"

#include "engine/base/Log.h"

using engine::Point;

skill_07* skill_07::initSkill(const gk_data::_class_Skill& record) {
    skill_07* skill = new skill_07();
    if (!skill->initWithRecord(record, "knife")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_07::castTo(const Point& point) {
    engine::log("skill_07::castTo: not built yet");
    setPosition(point);
}
