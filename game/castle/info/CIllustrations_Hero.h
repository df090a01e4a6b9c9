/*
 * Binds the shared encyclopedia screen to the hero setup; the constructor is protected, so the
 * layer is made through create() or scene().
 */
#pragma once

#include <string>

#include "engine/base/Create.h"
#include "game/castle/info/CIllustrations.h"

namespace engine {
class Scene;
}

// The encyclopedia's hero screen (table Hero).
class CIllustrations_Hero : public CIllustrations {
public:
    static CIllustrations_Hero* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "CIllustrations_Hero"; }

protected:
    friend struct engine::Factory;
    CIllustrations_Hero();
};
