#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// Sign-in board, over the castle. Not built yet: an empty layer.
class LoginReward_Scene : public engine::Layer {
public:
    static LoginReward_Scene* create();

    std::string getClassName() const override { return "LoginReward_Scene"; }

protected:
    friend struct engine::Factory;
    LoginReward_Scene() = default;
    bool init() override;
};
