#pragma once

#include "game/battle/skills/Skill.h"

// Skill 6 ("GeAnGuanHuo").
class skill_06 : public Skill {
public:
    static skill_06* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_06"; }

protected:
    skill_06() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
