#include "game/battle/skills/skill_01.h"

#include "engine/base/Log.h"

using engine::Point;

skill_01* skill_01::initSkill(const gk_data::_class_Skill& record) {
    skill_01* skill = new skill_01();
    if (!skill->initWithRecord(record, "ManTianGuoHai")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_01::castTo(const Point& point) {
    engine::log("skill_01::castTo: not built yet");
    setPosition(point);
}
