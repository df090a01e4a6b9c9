/*
 * Binds the shared encyclopedia screen to the enemy setup; grid, touches and texts all come from
 * the base class, and scene() is the entry.
 */
#pragma once

#include <string>

#include "engine/base/Create.h"
#include "game/castle/info/CIllustrations.h"

namespace engine {
class Scene;
}

// The encyclopedia's enemy screen (table Enemy).
class CIllustrations_Enemy : public CIllustrations {
public:
    static CIllustrations_Enemy* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "CIllustrations_Enemy"; }

protected:
    friend struct engine::Factory;
    CIllustrations_Enemy();
};
