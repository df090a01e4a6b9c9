#pragma once

#include "game/battle/skills/Skill.h"

// Skill 7 ("knife").
class skill_07 : public Skill {
public:
    static skill_07* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_07"; }

protected:
    skill_07() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
