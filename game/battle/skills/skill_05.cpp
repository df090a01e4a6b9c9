#include "game/battle/skills/skill_05.h"

#include "engine/base/Log.h"

using engine::Point;

skill_05* skill_05::initSkill(const gk_data::_class_Skill& record) {
    skill_05* skill = new skill_05();
    if (!skill->initWithRecord(record, "ChenHuoDaJie")) {
        delete skill;
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

void skill_05::castTo(const Point& point) { moveTo(point); }

void skill_05::moveTo(const Point& point) {
    engine::log("skill_05::moveTo: not built yet");
    setPosition(point);
}
