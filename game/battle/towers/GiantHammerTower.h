#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "game/battle/towers/Tower.h"

namespace engine {
class Sprite;
}

// Strikes every ground enemy in the square of its range 0.12 s after its swing starts.
class GiantHammerTower : public Tower {
public:
    static Tower* initTower();
    static void upgradeTower(Tower* tower, _TowerLevel level);

    std::string getClassName() const override { return "GiantHammerTower"; }
    void finishFiring(float dt) override;
    void finishEffects(engine::Node* node);

    engine::Sprite* getEffect() const { return m_effect; }
    engine::Sprite* getCrack() const { return m_crack; }
    const std::string& getLastAnimation() const { return m_lastAnimation; }
    // Strikes so far (tests and the battle log).
    int getStrikes() const { return m_strikes; }

protected:
    GiantHammerTower() = default;
    friend struct engine::Factory;
    void attack() override;
    void showLevel() override;

private:
    engine::Sprite* m_effect = nullptr;
    engine::Sprite* m_crack = nullptr;
    engine::Point m_strikePoint;
    std::string m_lastAnimation;
    int m_strikes = 0;
};
