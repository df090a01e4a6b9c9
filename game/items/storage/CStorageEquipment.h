#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Storage, equipment bag. Not built yet: an empty layer.
class CStorageEquipment : public engine::Layer {
public:
    static CStorageEquipment* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "CStorageEquipment"; }

protected:
    friend struct engine::Factory;
    CStorageEquipment() = default;
    bool init() override;
};
