#pragma once

#include "game/battle/skills/Skill.h"

// Skill 8 ("LiDaiTaoJiang"): the towers in the area deal Damage more per hit
// for Delay seconds.
class skill_8 : public Skill {
public:
    static skill_8* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_8"; }

    void AnimationFinished(engine::Node* node);

    engine::Sprite* getEffectSprite() const { return m_sprite; }

protected:
    skill_8() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    void apply();

    engine::Sprite* m_sprite = nullptr;
};
