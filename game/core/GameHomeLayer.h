#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The title screen. scene() registers the layer in DataModel (title, scene
// id 111) and its destructor clears that with DataModel::clearTitle(this);
// showRecv gets the routed replies of the login requests.
class GameHomeLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static GameHomeLayer* create();

    bool init() override;
    std::string getClassName() const override { return "GameHomeLayer"; }

    virtual void showRecv(const char* text);

protected:
    GameHomeLayer() = default;
};
