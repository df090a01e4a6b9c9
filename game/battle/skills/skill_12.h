/*
 * Declares a skill that falls, strikes and parks itself again, with two child sprites that take
 * turns being shown.
 */
#pragma once

#include "engine/base/RefPtr.h"
#include "game/battle/skills/Skill.h"

// Skill 12 ("QinZeiQinWang"): a strike from above on the enemies under the
// point, Ratio per cent of their total health.
class skill_12 : public Skill {
public:
    static constexpr int kSmokeTag = 91101;
    static constexpr float kDropHeight = 320.0f;
    // Shared by the skill and its smoke, so both land together.
    static constexpr float kDropSeconds = 0.1f;

    static skill_12* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_12"; }
    static engine::Point parkedAt() { return engine::Point(1000.0f, 700.0f); }

    void initAnimation();
    void startAnimation();
    void AnimationFinished();
    engine::Sprite* getDropSprite() const { return m_drop; }
    engine::Sprite* getStrikeSprite() const { return m_strike; }

protected:
    skill_12() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;

private:
    void removeSmoke();

    engine::Sprite* m_drop = nullptr;
    engine::Sprite* m_strike = nullptr;
    // Aim point of the latest cast, kept for the hit test on landing.
    engine::Point m_target;
    // A counted reference, so the parent check in removeSmoke is valid even after the layer has
    // let the node go.
    engine::RefPtr<engine::Node> m_holder;
};
