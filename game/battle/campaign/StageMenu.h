#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The stage menu.
class StageMenu : public engine::Layer {
public:
    // A scene with the screen, registered in DataModel (scene id 2).
    static engine::Scene* scene();
    static StageMenu* create();

    std::string getClassName() const override { return "StageMenu"; }

    // Routed replies while this screen is registered in DataModel (scene id 2).
    virtual void showRecv(const char* text);

    // OK of the use-a-sweep-token confirmation.
    virtual void doUseSweepToken();

protected:
    StageMenu() = default;
    ~StageMenu() override;
};
