#include "game/battle/skills/skill_02.h"

#include "engine/base/Log.h"

using engine::Point;

skill_02* skill_02::initSkill(const gk_data::_class_Skill& record) {
    skill_02* skill = new skill_02();
    if (!skill->initWithRecord(record, "skill_02")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_02::castTo(const Point& point) {
    engine::log("skill_02::castTo: not built yet");
    setPosition(point);
}
