#pragma once

#include "game/battle/skills/Skill.h"

// Skill 4 ("YiYiDaiLao").
class skill_04 : public Skill {
public:
    static skill_04* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_04"; }

protected:
    skill_04() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
