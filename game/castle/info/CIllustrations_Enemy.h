#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Encyclopedia, enemies. Not built yet: an empty layer.
class CIllustrations_Enemy : public engine::Layer {
public:
    static CIllustrations_Enemy* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "CIllustrations_Enemy"; }

protected:
    friend struct engine::Factory;
    CIllustrations_Enemy() = default;
    bool init() override;
};
