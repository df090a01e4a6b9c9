#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The level-up tab of the hero screens. Not built yet: an empty layer.
class CPK_HeroUpgrade : public engine::Layer {
public:
    static CPK_HeroUpgrade* create();
    static engine::Scene* scene();

    bool init() override;
    std::string getClassName() const override { return "CPK_HeroUpgrade"; }

protected:
    CPK_HeroUpgrade() = default;
    friend struct engine::Factory;
};
