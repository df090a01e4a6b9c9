#include "game/battle/campaign/StageMenu.h"

#include "engine/base/Log.h"

StageMenu* StageMenu::create() {
    auto* layer = new StageMenu();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void StageMenu::showRecv(const char* /*text*/) { engine::log("StageMenu::showRecv: not built yet"); }

void StageMenu::doUseSweepToken() { engine::log("StageMenu::doUseSweepToken: not built yet"); }
