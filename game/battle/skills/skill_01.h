#pragma once

#include "game/battle/skills/Skill.h"

// Skill 1 ("ManTianGuoHai"): the enemies in the area are sent back seven
// waypoints and slowed, for Delay seconds after the opening animation.
class skill_01 : public Skill {
public:
    static skill_01* initSkill(const gk_data::_class_Skill& record);

    static engine::Point parkSpot() { return engine::Point(1500.0f, 960.0f); }

    std::string getClassName() const override { return "skill_01"; }

    void AnimationFinished_s(engine::Node* node);
    void AnimationFinished_e(engine::Node* node);
    void Logic(float dt);
    // The end handler: runs the end once.
    void onExit123(float dt);
    // The closing animation at `at`, then parked.
    void startAnimation(const engine::Point& at);

    engine::Sprite* getEffectSprite() const { return m_sprite; }

protected:
    skill_01() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    engine::Sprite* m_sprite = nullptr;
};
