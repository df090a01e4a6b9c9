#pragma once

#include "game/battle/skills/Skill.h"

// Skill 10 ("JieShiHuanHun").
class skill_10 : public Skill {
public:
    static skill_10* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_10"; }

protected:
    skill_10() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
