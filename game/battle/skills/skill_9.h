#pragma once

#include "game/battle/skills/Skill.h"

// Skill 9 ("shenShouQianYang").
class skill_9 : public Skill {
public:
    static skill_9* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_9"; }

protected:
    skill_9() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
