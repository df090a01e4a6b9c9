#pragma once

#include "game/battle/skills/Skill.h"

// Skill 11 ("DiaoHuLiShan"): enemies in the area are put back at the start of
// their path while the effect lasts.
class skill_11 : public Skill {
public:
    static constexpr int kMarkerTag = 9686;
    static constexpr float kLogicInterval = 0.25f;

    static skill_11* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_11"; }
    static engine::Point parkedAt() { return engine::Point(1500.0f, 960.0f); }

    void initAnimation();
    void Logic(float dt);
    void AnimationFinished();
    engine::Sprite* getEffectSprite() const { return m_effect; }

protected:
    skill_11() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    engine::Sprite* m_effect = nullptr;
    int m_markers = 0;
};
