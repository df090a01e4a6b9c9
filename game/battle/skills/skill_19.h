/*
 * Declares a skill made through initSkill, since its constructor is protected and open only to
 * engine::Factory. Its sprite pointer starts null, and parkedAt gives one fixed point shared by
 * all instances.
 */
#pragma once

#include "game/battle/skills/Skill.h"

// Skill 19 ("KongChengJi"): the castle takes no damage while the effect lasts.
class skill_19 : public Skill {
public:
    static skill_19* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_19"; }
    static engine::Point parkedAt() { return engine::Point(2000.0f, 1500.0f); }

    void initAnimation();
    engine::Sprite* getEffectSprite() const { return m_effect; }

protected:
    skill_19() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    engine::Sprite* m_effect = nullptr;
};
