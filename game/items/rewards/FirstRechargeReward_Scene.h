#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// First-recharge gift, over the castle. Not built yet: an empty layer.
class FirstRechargeReward_Scene : public engine::Layer {
public:
    static FirstRechargeReward_Scene* create();
    static engine::Scene* scene();

    std::string getClassName() const override { return "FirstRechargeReward_Scene"; }

protected:
    friend struct engine::Factory;
    FirstRechargeReward_Scene() = default;
    bool init() override;
};
