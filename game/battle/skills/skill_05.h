#pragma once

#include "game/battle/skills/Skill.h"

// Skill 5 ("ChenHuoDaJie").
class skill_05 : public Skill {
public:
    static skill_05* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_05"; }

    // The fireball's flight to the drop point (the cast entry).
    void moveTo(const engine::Point& point);

protected:
    skill_05() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
