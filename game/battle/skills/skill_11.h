#pragma once

#include "game/battle/skills/Skill.h"

// Skill 11 ("DiaoHuLiShan").
class skill_11 : public Skill {
public:
    static skill_11* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_11"; }

protected:
    skill_11() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
