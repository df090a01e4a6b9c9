#include "game/battle/skills/skill_17.h"

#include "engine/base/Log.h"

using engine::Point;

skill_17* skill_17::initSkill(const gk_data::_class_Skill& record) {
    skill_17* skill = new skill_17();
    if (!skill->initWithRecord(record, "ShuShangKaiHua")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_17::castTo(const Point& point) {
    engine::log("skill_17::castTo: not built yet");
    setPosition(point);
}
