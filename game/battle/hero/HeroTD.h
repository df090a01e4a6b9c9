#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "game/core/records/gk_data.h"

class Enemy;

// The hero on the battle map.
class HeroTD : public engine::Node {
public:
    static HeroTD* HeroWithHeroType(const gk_data::_class_hero& record);

    std::string getClassName() const override { return "HeroTD"; }

    virtual Enemy* getClosestEnemy() const { return m_closestEnemy; }
    virtual void setClosestEnemy(Enemy* enemy) { m_closestEnemy = enemy; }

    void Activation(bool active);
    bool isActive() const { return m_active; }

protected:
    HeroTD() = default;
    friend struct engine::Factory;

private:
    Enemy* m_closestEnemy = nullptr;  // not retained
    bool m_active = false;
};
