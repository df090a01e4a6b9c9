#pragma once

#include "game/battle/skills/Skill.h"

// Skill 4 ("YiYiDaiLao"): the enemies in the area lose half their total
// health, once per cast, 0.1 s after it.
class skill_04 : public Skill {
public:
    static skill_04* initSkill(const gk_data::_class_Skill& record);

    static engine::Point parkSpot() { return engine::Point(5000.0f, 5000.0f); }
    // The damage state that marks an enemy struck by the cast.
    static constexpr int kStruckState = 5;

    std::string getClassName() const override { return "skill_04"; }

    void Logic(float dt);
    void AnimationFinished(engine::Node* node);

    engine::Sprite* getEffectSprite() const { return m_sprite; }

protected:
    skill_04() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    engine::Sprite* m_sprite = nullptr;
    // The strike's square stays on the drop point even if the animation
    // (missing pictures) has parked the skill already.
    engine::Point m_castPoint;
};
