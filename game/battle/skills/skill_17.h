#pragma once

#include "game/battle/skills/Skill.h"

// Skill 17 ("ShuShangKaiHua").
class skill_17 : public Skill {
public:
    static skill_17* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_17"; }

protected:
    skill_17() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
