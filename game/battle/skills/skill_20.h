#pragma once

#include "game/battle/skills/Skill.h"

// Skill 20 ("FanJianJi").
class skill_20 : public Skill {
public:
    static skill_20* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_20"; }

protected:
    skill_20() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
