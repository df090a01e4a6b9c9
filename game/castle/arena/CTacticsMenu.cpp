#include "game/castle/arena/CTacticsMenu.h"

#include "engine/base/Log.h"

CTacticsMenu* CTacticsMenu::create() { return engine::createWithInit<CTacticsMenu>(); }

bool CTacticsMenu::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CTacticsMenu: not built yet");
    return true;
}
