#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Hero equipment screen. Not built yet: an empty layer.
class CEquipmentMenu : public engine::Layer {
public:
    static CEquipmentMenu* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "CEquipmentMenu"; }

protected:
    friend struct engine::Factory;
    CEquipmentMenu() = default;
    bool init() override;
};
