#pragma once

#include "engine/base/Create.h"
#include "game/battle/towers/Tower.h"

namespace engine {
class Sprite;
}

// Throws shells at the end of its swing; at level 5 a special shell at most
// once every 5 s of game time.
class TrebuchetTower : public Tower {
public:
    static constexpr double kSpecialShellMillis = 5000.0;

    static Tower* initTower();
    static void upgradeTower(Tower* tower, _TowerLevel level);

    std::string getClassName() const override { return "TrebuchetTower"; }
    void finishFiring(float dt) override;
    void fireAtEndOfSwing(engine::Node* node);
    void EnemyMoveFinished(engine::Node* node);

    double getLastSpecialShot() const { return m_lastSpecialShot; }
    engine::Sprite* getSmoke() const { return m_smoke; }

protected:
    TrebuchetTower() = default;
    friend struct engine::Factory;
    void attack() override;
    void showLevel() override;

private:
    engine::Sprite* m_smoke = nullptr;
    double m_lastSpecialShot = 0.0;
};
