#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemImage;
}

// The city map's button layer: the way back to the castle.
class HUD : public engine::Layer {
public:
    static HUD* create();

    bool init() override;
    std::string getClassName() const override { return "HUD"; }

    // Back button: the castle hub.
    void quitGame(engine::Ref* sender);

    engine::MenuItemImage* getBackButton() const { return m_pBackButton; }

protected:
    friend struct engine::Factory;
    HUD() = default;

private:
    engine::MenuItemImage* m_pBackButton = nullptr;
};
