#pragma once

#include "game/battle/skills/Skill.h"

// Skill 13 ("diLei").
class skill_13 : public Skill {
public:
    static skill_13* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_13"; }

protected:
    skill_13() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
