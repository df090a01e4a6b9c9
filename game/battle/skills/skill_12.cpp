#include "game/battle/skills/skill_12.h"

#include "engine/base/Log.h"

using engine::Point;

skill_12* skill_12::initSkill(const gk_data::_class_Skill& record) {
    skill_12* skill = new skill_12();
    if (!skill->initWithRecord(record, "QinZeiQinWang")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_12::castTo(const Point& point) {
    engine::log("skill_12::castTo: not built yet");
    setPosition(point);
}
