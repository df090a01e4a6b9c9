#pragma once

#include <string>

#include "engine/scene/Layer.h"

// The result screen.
class COverScene : public engine::Layer {
public:
    std::string getClassName() const override { return "COverScene"; }

    // Routed replies while this screen is registered in DataModel (scene id 112).
    virtual void showRevc(const char* text);

protected:
    COverScene() = default;
};
