#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The castle hub.
class CMyCastle : public engine::Layer {
public:
    static engine::Scene* scene();
    static CMyCastle* create();

    bool init() override;
    std::string getClassName() const override { return "CMyCastle"; }

    // OK of the leave-the-game confirmation.
    virtual void doConfirm();

protected:
    CMyCastle() = default;
};
