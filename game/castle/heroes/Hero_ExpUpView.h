#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The timed-experience tab of the hero screens. Not built yet: an empty layer.
class Hero_ExpUpView : public engine::Layer {
public:
    static Hero_ExpUpView* create();
    static engine::Scene* scene();

    bool init() override;
    std::string getClassName() const override { return "Hero_ExpUpView"; }

protected:
    Hero_ExpUpView() = default;
    friend struct engine::Factory;
};
