#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// A knife trap that skill 7 lays on the road (sheet "knife.plist"; the
// skill registers its animation "knife_s").
class knife : public engine::Node {
public:
    // Made plainly (not autoreleased): the skill that lays it owns it.
    static knife* create();

    std::string getClassName() const override { return "knife"; }

    // At `point` + (4, 4), looping "knife_s".
    void startAnimation(const engine::Point& point);

    engine::Sprite* getSprite() const { return m_sprite; }

protected:
    knife() = default;
    bool init() override;

private:
    engine::Sprite* m_sprite = nullptr;
};
