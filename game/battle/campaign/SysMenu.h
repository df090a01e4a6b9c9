#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The city map.
class SysMenu : public engine::Layer {
public:
    // A scene with the screen, registered in DataModel (scene id 1).
    static engine::Scene* scene();
    static SysMenu* create();

    std::string getClassName() const override { return "SysMenu"; }

    // Routed replies while this screen is registered in DataModel (scene id 1).
    virtual void showRecv(const char* text);

protected:
    SysMenu() = default;
    ~SysMenu() override;
    friend struct engine::Factory;
};
