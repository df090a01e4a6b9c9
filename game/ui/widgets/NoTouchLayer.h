#pragma once

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// A layer that takes touches and does nothing with them.
class NoTouchLayer : public engine::Layer {
public:
    static NoTouchLayer* create();

    bool init() override;
    std::string getClassName() const override { return "NoTouchLayer"; }

protected:
    friend struct engine::Factory;
    NoTouchLayer() = default;
};
