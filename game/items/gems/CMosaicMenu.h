#pragma once

#include "engine/scene/Layer.h"

// Gem inlay screen. Only what other screens already call is here so far.
class CMosaicMenu : public engine::Layer {
public:
    std::string getClassName() const override { return "CMosaicMenu"; }

    // OK of the gem removal confirmation: the removal request.
    virtual void doConfirm();
};
