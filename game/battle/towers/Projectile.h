#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "game/battle/enemies/TdListener.h"

// A projectile in flight; hears when its target goes.
class Projectile : public engine::Node, public TdListener {
public:
    std::string getClassName() const override { return "Projectile"; }

    void Attach(TdListenSrc* source) override;
    void DeAttach() override;

protected:
    Projectile() = default;
};
