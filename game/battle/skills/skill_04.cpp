#include "game/battle/skills/skill_04.h"

#include "engine/base/Log.h"

using engine::Point;

skill_04* skill_04::initSkill(const gk_data::_class_Skill& record) {
    skill_04* skill = new skill_04();
    if (!skill->initWithRecord(record, "YiYiDaiLao")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_04::castTo(const Point& point) {
    engine::log("skill_04::castTo: not built yet");
    setPosition(point);
}
