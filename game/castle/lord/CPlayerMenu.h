#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// The lord's panel. Not built yet: an empty layer.
class CPlayerMenu : public engine::Layer {
public:
    static CPlayerMenu* create();

    std::string getClassName() const override { return "CPlayerMenu"; }

protected:
    friend struct engine::Factory;
    CPlayerMenu() = default;
    bool init() override;
};
