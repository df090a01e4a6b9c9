/*
 * Binds the shared encyclopedia screen to the skill setup; this class adds only its creation and
 * its class name, with no state of its own.
 */
#pragma once

#include <string>

#include "engine/base/Create.h"
#include "game/castle/info/CIllustrations.h"

namespace engine {
class Scene;
}

// The encyclopedia's skill screen (table Skill).
class CIllustrations_Skill : public CIllustrations {
public:
    static CIllustrations_Skill* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "CIllustrations_Skill"; }

protected:
    friend struct engine::Factory;
    CIllustrations_Skill();
};
