#include "game/battle/hud/GameHUD.h"

#include "engine/base/Log.h"
#include "game/core/app/DataModel.h"

GameHUD* GameHUD::s_instance = nullptr;

GameHUD* GameHUD::sharedHUD() {
    if (!s_instance) {
        s_instance = new GameHUD();
        s_instance->init();
    }
    return s_instance;
}

void GameHUD::closedHUD() {
    GameHUD* hud = s_instance;
    s_instance = nullptr;
    if (!hud) return;
    DataModel::getModel()->clearHUD(hud);
    // A scene that is going (the battle's own, as it releases its layers)
    // lets go of the HUD itself.
    if (hud->getParent() && hud->getParent()->isRunning()) hud->removeFromParentAndCleanup(true);
    hud->release();
}

GameHUD::~GameHUD() {
    if (s_instance == this) s_instance = nullptr;
    DataModel::getModel()->clearHUD(this);
}

void GameHUD::initGameHUD() { engine::log("GameHUD::initGameHUD: not built yet"); }

void GameHUD::updateHUD(m_baseData*) { engine::log("GameHUD::updateHUD: not built yet"); }

void GameHUD::initSymbol(m_baseData) { engine::log("GameHUD::initSymbol: not built yet"); }

void GameHUD::updateSymbol(int wave) { engine::log("GameHUD::updateSymbol(%d): not built yet", wave); }

void GameHUD::cd1Update(float) { engine::log("GameHUD::cd1Update: not built yet"); }

void GameHUD::cd2Update(float) { engine::log("GameHUD::cd2Update: not built yet"); }

void GameHUD::cd3Update(float) { engine::log("GameHUD::cd3Update: not built yet"); }

void GameHUD::showGameOverScene(GAME_STATE state, GAME_STATE_STRUCT values) {
    engine::log("GameHUD::showGameOverScene(%d, %d, %d): not built yet", static_cast<int>(state), values.castleHealth,
                values.startHealth);
}
