#include "game/battle/skills/skill_11.h"

#include "engine/base/Log.h"

using engine::Point;

skill_11* skill_11::initSkill(const gk_data::_class_Skill& record) {
    skill_11* skill = new skill_11();
    if (!skill->initWithRecord(record, "DiaoHuLiShan")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_11::castTo(const Point& point) {
    engine::log("skill_11::castTo: not built yet");
    setPosition(point);
}
