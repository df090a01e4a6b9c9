#pragma once

#include <string>

#include "engine/scene/Layer.h"

// The battle layer.
class GameLayer : public engine::Layer {
public:
    std::string getClassName() const override { return "GameLayer"; }

    // Routed replies while this screen is registered in DataModel (scene id 3).
    virtual void showRecv(const char* text);

protected:
    GameLayer() = default;
};
