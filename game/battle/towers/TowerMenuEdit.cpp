#include "game/battle/towers/TowerMenuEdit.h"

#include "engine/base/Log.h"

TowerMenuEdit* TowerMenuEdit::s_instance = nullptr;

TowerMenuEdit* TowerMenuEdit::sharedService() {
    if (!s_instance) {
        s_instance = new TowerMenuEdit();
        s_instance->init();
        engine::log("TowerMenuEdit: not built yet");
    }
    return s_instance;
}

void TowerMenuEdit::onDelete() {
    TowerMenuEdit* ring = s_instance;
    s_instance = nullptr;
    if (!ring) return;
    if (ring->getParent()) ring->removeFromParentAndCleanup(true);
    ring->release();
}

TowerMenuEdit::~TowerMenuEdit() {
    if (s_instance == this) s_instance = nullptr;
}

void TowerMenuEdit::updateDisplay() { engine::log("TowerMenuEdit::updateDisplay: not built yet"); }

void TowerMenuEdit::hide() { setVisible(false); }
