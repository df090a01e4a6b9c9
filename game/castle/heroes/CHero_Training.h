#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The training-draw tab of the hero screens. Not built yet: an empty layer.
class CHero_Training : public engine::Layer {
public:
    static CHero_Training* create();
    static engine::Scene* scene();

    bool init() override;
    std::string getClassName() const override { return "CHero_Training"; }

protected:
    CHero_Training() = default;
    friend struct engine::Factory;
};
