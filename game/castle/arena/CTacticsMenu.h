#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// Arena formations. Not built yet: an empty layer.
class CTacticsMenu : public engine::Layer {
public:
    static CTacticsMenu* create();

    std::string getClassName() const override { return "CTacticsMenu"; }

protected:
    friend struct engine::Factory;
    CTacticsMenu() = default;
    bool init() override;
};
