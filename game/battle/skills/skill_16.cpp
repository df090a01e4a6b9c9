#include "game/battle/skills/skill_16.h"

#include "engine/base/Log.h"

using engine::Point;

skill_16* skill_16::initSkill(const gk_data::_class_Skill& record) {
    skill_16* skill = new skill_16();
    if (!skill->initWithRecord(record, "ShangWuChouTi")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_16::castTo(const Point& point) {
    engine::log("skill_16::castTo: not built yet");
    setPosition(point);
}
