#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "game/battle/scene/BattleTypes.h"
#include "game/battle/stage/m_baseData.h"

// The battle HUD: money, castle health, waves, skills and the result hand-off.
// One per battle, made on first use and deleted by closedHUD.
class GameHUD : public engine::Layer {
public:
    static GameHUD* sharedHUD();
    // Takes the HUD off its parent and deletes it.
    static void closedHUD();

    std::string getClassName() const override { return "GameHUD"; }

    void initGameHUD();
    void updateHUD(m_baseData* record);
    void initSymbol(m_baseData record);
    void updateSymbol(int wave);
    // With dt 0 each resets its skill's cooldown display.
    void cd1Update(float dt);
    void cd2Update(float dt);
    void cd3Update(float dt);
    void showGameOverScene(GAME_STATE state, GAME_STATE_STRUCT values);

protected:
    GameHUD() = default;
    ~GameHUD() override;

private:
    static GameHUD* s_instance;
};
