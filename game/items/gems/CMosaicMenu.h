#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// Gem inlay screen. Only what other screens already call is here so far.
class CMosaicMenu : public engine::Layer {
public:
    // Not built yet: an empty layer.
    static CMosaicMenu* create();

    std::string getClassName() const override { return "CMosaicMenu"; }

    // OK of the gem removal confirmation: the removal request.
    virtual void doConfirm();

protected:
    friend struct engine::Factory;
    bool init() override;
};
