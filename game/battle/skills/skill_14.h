#pragma once

#include "game/battle/skills/Skill.h"

// Skill 14 ("waterSkill").
class skill_14 : public Skill {
public:
    static skill_14* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_14"; }

protected:
    skill_14() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
