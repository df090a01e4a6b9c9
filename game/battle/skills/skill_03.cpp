#include "game/battle/skills/skill_03.h"

#include "engine/base/Log.h"

using engine::Point;

skill_03* skill_03::initSkill(const gk_data::_class_Skill& record) {
    skill_03* skill = new skill_03();
    if (!skill->initWithRecord(record, "JieDaoShaRen")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_03::castTo(const Point& point) {
    engine::log("skill_03::castTo: not built yet");
    setPosition(point);
}
