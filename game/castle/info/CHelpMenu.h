#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Help screen. Not built yet: an empty layer.
class CHelpMenu : public engine::Layer {
public:
    static CHelpMenu* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "CHelpMenu"; }

protected:
    friend struct engine::Factory;
    CHelpMenu() = default;
    bool init() override;
};
