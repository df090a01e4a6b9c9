#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// A trap that skill 6 lays on the road (sheet "GeAnGuanHuo.plist").
class Fire : public engine::Node {
public:
    // Made plainly (not autoreleased): the skill that lays it owns it.
    static Fire* create();

    std::string getClassName() const override { return "Fire"; }

    void startAnimation(const engine::Point& point);

protected:
    Fire() = default;
};
