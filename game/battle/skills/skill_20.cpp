#include "game/battle/skills/skill_20.h"

#include "engine/base/Log.h"

using engine::Point;

skill_20* skill_20::initSkill(const gk_data::_class_Skill& record) {
    skill_20* skill = new skill_20();
    if (!skill->initWithRecord(record, "FanJianJi")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_20::castTo(const Point& point) {
    engine::log("skill_20::castTo: not built yet");
    setPosition(point);
}
