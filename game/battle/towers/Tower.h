#pragma once

#include <string>

#include "engine/scene/Node.h"

class Enemy;

// A built tower.
class Tower : public engine::Node {
public:
    std::string getClassName() const override { return "Tower"; }

    virtual Enemy* getClosestEnemy() const { return m_closestEnemy; }
    virtual void setClosestEnemy(Enemy* enemy);

protected:
    Tower() = default;

private:
    Enemy* m_closestEnemy = nullptr;  // not retained
};
