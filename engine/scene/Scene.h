#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Root of a screen's tree: window-sized, anchored in the middle, positioned
// by its lower left corner at the origin.
class Scene : public Node {
public:
    static Scene* create();

    bool init() override;
    std::string getClassName() const override { return "Scene"; }

protected:
    Scene();
};

}  // namespace engine
