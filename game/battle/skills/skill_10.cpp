#include "game/battle/skills/skill_10.h"

#include "engine/base/Log.h"

using engine::Point;

skill_10* skill_10::initSkill(const gk_data::_class_Skill& record) {
    skill_10* skill = new skill_10();
    if (!skill->initWithRecord(record, "JieShiHuanHun")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_10::castTo(const Point& point) {
    engine::log("skill_10::castTo: not built yet");
    setPosition(point);
}
