#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Ingot top-up. Not built yet: an empty layer.
class GoldShop : public engine::Layer {
public:
    static GoldShop* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "GoldShop"; }

protected:
    friend struct engine::Factory;
    GoldShop() = default;
    bool init() override;
};
