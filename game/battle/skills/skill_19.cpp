#include "game/battle/skills/skill_19.h"

#include "engine/base/Log.h"

using engine::Point;

skill_19* skill_19::initSkill(const gk_data::_class_Skill& record) {
    skill_19* skill = new skill_19();
    if (!skill->initWithRecord(record, "KongChengJi")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_19::castTo(const Point& point) {
    engine::log("skill_19::castTo: not built yet");
    setPosition(point);
}
