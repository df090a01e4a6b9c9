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
    // Not built yet: an empty layer. scene() registers it in DataModel
    // (scene id 1); its destructor clears that.
    static SysMenu* create();
    static engine::Scene* scene();
    ~SysMenu() override;

    std::string getClassName() const override { return "SysMenu"; }

    // Routed replies while this screen is registered in DataModel (scene id 1).
    virtual void showRecv(const char* text);

protected:
    friend struct engine::Factory;
    SysMenu() = default;
};
