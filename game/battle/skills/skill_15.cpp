#include "game/battle/skills/skill_15.h"

#include "engine/base/Log.h"

using engine::Point;

skill_15* skill_15::initSkill(const gk_data::_class_Skill& record) {
    skill_15* skill = new skill_15();
    if (!skill->initWithRecord(record, "GuanMenZhuoZei")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_15::castTo(const Point& point) {
    engine::log("skill_15::castTo: not built yet");
    setPosition(point);
}
