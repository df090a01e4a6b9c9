#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// A trap that skill 7 lays on the road (sheet "knife.plist").
class knife : public engine::Node {
public:
    // Made plainly (not autoreleased): the skill that lays it owns it.
    static knife* create();

    std::string getClassName() const override { return "knife"; }

    void startAnimation(const engine::Point& point);

protected:
    knife() = default;
};
