#pragma once

#include "engine/base/Create.h"
#include "game/battle/towers/Tower.h"

// Fires poison arrows and looks at its target again after every shot.
class PosionTower : public Tower {
public:
    static Tower* initTower();
    static void upgradeTower(Tower* tower, _TowerLevel level);

    std::string getClassName() const override { return "PosionTower"; }
    void finishFiring(float dt) override;

protected:
    PosionTower() = default;
    friend struct engine::Factory;
    void attack() override;
    void showLevel() override;
};
