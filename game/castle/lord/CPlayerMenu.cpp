#include "game/castle/lord/CPlayerMenu.h"

#include "engine/base/Log.h"

CPlayerMenu* CPlayerMenu::create() { return engine::createWithInit<CPlayerMenu>(); }

bool CPlayerMenu::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CPlayerMenu: not built yet");
    return true;
}
