#include "game/battle/skills/skill_8.h"

#include "engine/base/Log.h"

using engine::Point;

skill_8* skill_8::initSkill(const gk_data::_class_Skill& record) {
    skill_8* skill = new skill_8();
    if (!skill->initWithRecord(record, "LiDaiTaoJiang")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_8::castTo(const Point& point) {
    engine::log("skill_8::castTo: not built yet");
    setPosition(point);
}
