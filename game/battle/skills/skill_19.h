#pragma once

#include "game/battle/skills/Skill.h"

// Skill 19 ("KongChengJi").
class skill_19 : public Skill {
public:
    static skill_19* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_19"; }

protected:
    skill_19() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
