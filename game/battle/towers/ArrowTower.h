#pragma once

#include "engine/base/Create.h"
#include "game/battle/towers/Tower.h"

// Fires arrows; at level 5 four at once around the target's next waypoint.
class ArrowTower : public Tower {
public:
    static Tower* initTower();
    static void upgradeTower(Tower* tower, _TowerLevel level);

    std::string getClassName() const override { return "ArrowTower"; }
    void finishFiring(float dt) override;

protected:
    ArrowTower() = default;
    friend struct engine::Factory;
    void attack() override;
    void showLevel() override;
};
