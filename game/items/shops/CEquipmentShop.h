#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Chest shop. Not built yet: an empty layer.
class CEquipmentShop : public engine::Layer {
public:
    static CEquipmentShop* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "CEquipmentShop"; }

protected:
    friend struct engine::Factory;
    CEquipmentShop() = default;
    bool init() override;
};
