#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Strengthening screen. Not built yet: an empty layer.
class CEnchantMenu : public engine::Layer {
public:
    static CEnchantMenu* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "CEnchantMenu"; }

protected:
    friend struct engine::Factory;
    CEnchantMenu() = default;
    bool init() override;
};
