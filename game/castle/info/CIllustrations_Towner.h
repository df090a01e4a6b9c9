/*
 * Binds the shared encyclopedia screen to the tower setup; the family passed by the constructor is
 * what sets it apart from its sister screens.
 */
#pragma once

#include <string>

#include "engine/base/Create.h"
#include "game/castle/info/CIllustrations.h"

namespace engine {
class Scene;
}

// The encyclopedia's tower screen (table Towner).
class CIllustrations_Towner : public CIllustrations {
public:
    static CIllustrations_Towner* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "CIllustrations_Towner"; }

protected:
    friend struct engine::Factory;
    CIllustrations_Towner();
};
