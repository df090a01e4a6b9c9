#include "game/battle/towers/TowerMenu.h"

#include "engine/base/Log.h"

TowerMenu* TowerMenu::s_instance = nullptr;

TowerMenu* TowerMenu::sharedService() {
    if (!s_instance) {
        s_instance = new TowerMenu();
        s_instance->init();
        engine::log("TowerMenu: not built yet");
    }
    return s_instance;
}

void TowerMenu::onDelete() {
    TowerMenu* ring = s_instance;
    s_instance = nullptr;
    if (!ring) return;
    if (ring->getParent()) ring->removeFromParentAndCleanup(true);
    ring->release();
}

TowerMenu::~TowerMenu() {
    if (s_instance == this) s_instance = nullptr;
}

void TowerMenu::RefreshUI(int) { engine::log("TowerMenu::RefreshUI: not built yet"); }

void TowerMenu::hide() { setVisible(false); }
