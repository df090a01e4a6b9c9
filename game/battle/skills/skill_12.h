#pragma once

#include "game/battle/skills/Skill.h"

// Skill 12 ("QinZeiQinWang").
class skill_12 : public Skill {
public:
    static skill_12* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_12"; }

protected:
    skill_12() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
