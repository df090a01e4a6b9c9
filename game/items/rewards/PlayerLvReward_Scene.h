#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// Level rewards, over the castle. Not built yet: an empty layer.
class PlayerLvReward_Scene : public engine::Layer {
public:
    static PlayerLvReward_Scene* create();

    std::string getClassName() const override { return "PlayerLvReward_Scene"; }

protected:
    friend struct engine::Factory;
    PlayerLvReward_Scene() = default;
    bool init() override;
};
