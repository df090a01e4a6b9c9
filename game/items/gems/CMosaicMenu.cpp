#include "game/items/gems/CMosaicMenu.h"

#include "engine/base/Log.h"

CMosaicMenu* CMosaicMenu::create() { return engine::createWithInit<CMosaicMenu>(); }

bool CMosaicMenu::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CMosaicMenu: not built yet");
    return true;
}

void CMosaicMenu::doConfirm() { engine::log("CMosaicMenu::doConfirm: not built yet"); }
