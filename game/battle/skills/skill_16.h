#pragma once

#include "game/battle/skills/Skill.h"

// Skill 16 ("ShangWuChouTi").
class skill_16 : public Skill {
public:
    static skill_16* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_16"; }

protected:
    skill_16() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
