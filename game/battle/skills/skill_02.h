#pragma once

#include "game/battle/skills/Skill.h"

// Skill 2 ("skill_02").
class skill_02 : public Skill {
public:
    static skill_02* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_02"; }

protected:
    skill_02() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
