#pragma once

#include <string>

#include "engine/scene/Layer.h"

// The city map.
class SysMenu : public engine::Layer {
public:
    std::string getClassName() const override { return "SysMenu"; }

    // Routed replies while this screen is registered in DataModel (scene id 1).
    virtual void showRecv(const char* text);

protected:
    SysMenu() = default;
};
