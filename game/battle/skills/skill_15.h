#pragma once

#include "game/battle/skills/Skill.h"

// Skill 15 ("GuanMenZhuoZei").
class skill_15 : public Skill {
public:
    static skill_15* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_15"; }

protected:
    skill_15() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
