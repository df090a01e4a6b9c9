#pragma once

#include "game/battle/skills/Skill.h"

// Skill 1 ("ManTianGuoHai").
class skill_01 : public Skill {
public:
    static skill_01* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_01"; }

protected:
    skill_01() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
