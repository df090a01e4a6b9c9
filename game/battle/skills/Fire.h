#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// A fire that skill 6 lays on the road (sheet "GeAnGuanHuo.plist"; the
// skill registers its animation "Fire_s").
class Fire : public engine::Node {
public:
    // Made plainly (not autoreleased): the skill that lays it owns it.
    static Fire* create();

    std::string getClassName() const override { return "Fire"; }

    // At `point`, looping "Fire_s".
    void startAnimation(const engine::Point& point);

    engine::Sprite* getSprite() const { return m_sprite; }

protected:
    Fire() = default;
    bool init() override;

private:
    engine::Sprite* m_sprite = nullptr;
};
