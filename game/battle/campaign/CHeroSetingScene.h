#pragma once

#include <string>

#include "engine/scene/Layer.h"

// The hero lineup.
class CHeroSetingScene : public engine::Layer {
public:
    std::string getClassName() const override { return "CHeroSetingScene"; }

    // Routed replies while this screen is registered in DataModel (scene id 4).
    virtual void showRecv(const char* text);

protected:
    CHeroSetingScene() = default;
};
