#include "game/battle/skills/skill_9.h"

#include "engine/base/Log.h"

using engine::Point;

skill_9* skill_9::initSkill(const gk_data::_class_Skill& record) {
    skill_9* skill = new skill_9();
    if (!skill->initWithRecord(record, "shenShouQianYang")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_9::castTo(const Point& point) {
    engine::log("skill_9::castTo: not built yet");
    setPosition(point);
}
