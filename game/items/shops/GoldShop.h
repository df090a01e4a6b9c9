#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The ingot top-up screen. Not built yet: an empty layer.
class GoldShop : public engine::Layer {
public:
    static GoldShop* create();
    static engine::Scene* scene();

    bool init() override;
    std::string getClassName() const override { return "GoldShop"; }

protected:
    GoldShop() = default;
    friend struct engine::Factory;
};
