#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/battle/scene/BattleTypes.h"
#include "game/battle/scene/Wave.h"
#include "game/battle/stage/m_baseData.h"
#include "game/core/records/enemy_data.h"
#include "game/core/records/game_data.h"
#include "game/ui/dialogs/DDWarningProp.h"

namespace engine {
class LabelTTF;
class Menu;
class Scene;
class Sprite;
}  // namespace engine

class GUIButton;
class HeroTD;

// The battle screen: asks the server for the level's tables and set-up, loads
// the battle's pictures, builds the map, waves, skills and hero, and runs the
// spawner every 1/60 s until the castle falls or the last wave is cleared.
class GameLayer : public engine::Layer, public DDWarningProp {
public:
    static constexpr int kTextureCount = 19;
    static constexpr int kSpinsBeforeTimeout = 24;
    static constexpr int kMapPictureTag = 98;
    static constexpr int kMapTag = 99;
    static constexpr int kLoadingZ = 640;
    static constexpr int kSkillTag = 640;
    static constexpr int kBuildRingTag = 50;
    static constexpr int kUpgradeRingTag = 51;
    static constexpr int kBuildSiteTagBase = 1000;
    static constexpr int kHighestTowerLevel = 5;
    static constexpr const char* kTimeoutText = "加载超时。。。";

    // Where the layer is on the way from opening to the end of the battle.
    enum class Phase { Requesting, Loading, Ready, Running, Over };

    // Damage, attack-speed and range bonus of one lineup hero.
    struct TowerBonus {
        float damage = 0.0f;
        float attackSpeed = 0.0f;
        float range = 0.0f;
    };

    // A scene with a new battle layer (z 0) and the HUD (z 2), both registered
    // in DataModel; scene id 3.
    static engine::Scene* scene();
    static GameLayer* create();

    bool init() override;
    std::string getClassName() const override { return "GameLayer"; }
    void onExit() override;

    virtual bool getIsVisibleCastle() const { return isVisibleCastle; }
    virtual void setIsVisibleCastle(bool hidden) { isVisibleCastle = hidden; }
    void action(int) override {}

    // --- set-up and loading
    // Replies 24, 23 and 100, routed here while the battle is registered.
    virtual void showRecv(const char* text);
    void loadingGame();
    void loadingCallBack(engine::Ref* texture);
    void initGame();
    void LoadingLableAnim();
    void getWaypoing();
    void addWaves();
    void addSkills();
    void createRoadSignAnim();
    // Loads the sheet "<name>.plist" for the battle.
    void addAnimCache(const char* name);
    void resetGame();
    void resetLayer();
    // 1 the stage menu, 2 the city map.
    void quitGame(int type);
    void clearTextureCache() {}
    // First-battle help (the battle input).
    void newGameHelp(int step);

    // --- the loop
    void startGameButton(engine::Ref* sender);
    void gameLogic(float dt);
    void addTarget();
    Wave* getCurrentWave();
    Wave* getNextWave();
    void checkTarget();
    void waveWait(float dt);
    // mode 0 adds, 1 subtracts; a non-zero enemy id counts a kill.
    void updateGameMoney(int amount, int mode, int enemyId);
    void takeDamageToCastle(int damage);
    // Health given back to the castle (a skill's hearts); the HUD shows it.
    void addCastleHealth(int amount);
    void playJinChengAnim();
    void doneplayJinChengAnim(engine::Node* node);
    // Time of day in milliseconds.
    static int64_t millisecondNow();
    void showAchievementInfo();
    void animFinish() {}

    // Process-wide spawner values (kept from one battle to the next unless reset).
    static float fGroupInterval;
    static int oldwp;
    static double lastSpawnTick;
    static void resetSpawner();

    // --- state, for the HUD, the input and the tests
    Phase getPhase() const { return m_phase; }
    const m_baseData& getBattleData() const { return battleData; }
    const game_data& getSetupData() const { return setupData; }
    const std::array<TowerBonus, 4>& getTowerBonuses() const { return towerBonuses; }
    const std::map<long long, float>& getEnemyScales() const { return enemyScales; }
    const std::vector<engine::Sprite*>& getBuildSites() const { return buildSites; }
    int getLoadedCount() const { return loadedCount; }
    int getSpinCount() const { return spinCount; }
    engine::Sprite* getLoadingSprite() const { return loadingSprite; }
    engine::LabelTTF* getHintLabel() const { return hintLabel; }
    engine::Sprite* getCastleMarker() const { return castleMarker; }
    GUIButton* getStartButton() const { return startButton; }
    HeroTD* getHero() const { return hero; }
    bool isStarted() const { return started; }
    bool isBattleOver() const { return battleOver; }
    int getResultState() const { return resultState; }
    int getWaveIndex() const { return waveIndex; }
    int getWaveNumber() const { return waveNumber; }
    int getGroupIndex() const { return groupIndex; }
    int getEnemyIndex() const { return enemyIndex; }
    bool isWaitingForWave() const { return waitingForWave; }
    int getCastleHealth() const { return castleHealth; }
    int getStartHealth() const { return startHealth; }
    int getKills() const { return kills; }
    int getTotalKills() const { return totalKills; }
    // A skill cast from the HUD.
    void countSkillUsed() { ++skillsUsed; }
    int getSkillsUsed() const { return skillsUsed; }
    const std::vector<std::string>& getSkillAssetNames() const { return skillAssetNames; }

protected:
    friend struct engine::Factory;
    GameLayer() = default;
    ~GameLayer() override;

    // Parts of the battle input that the loop reads.
    bool tapLock = false;
    bool buildGuide = false;
    engine::Node* tutorialLabel = nullptr;
    engine::Node* tutorialArrow = nullptr;
    bool buildRingShown = false;
    bool upgradeRingShown = false;

private:
    // The record of an enemy id: position id - 1 below 1000, else by id.
    static const enemy_data::_class_enemy* enemyRecord(long long id);
    // Takes the battle out of DataModel's routing (once).
    void leaveRouting();
    void addCountersToTotals();
    void endBattle(GAME_STATE state);
    void showHint();
    void readEnemyScales();
    void placeStartButton();
    void placeHero();
    // A point of a lane, or false when the lane has no such point.
    static bool lanePoint(int lane, int index, engine::Point& out);
    static float artScale();

    Phase m_phase = Phase::Requesting;
    bool m_left = false;

    m_baseData battleData;
    game_data setupData;
    HeroTD* hero = nullptr;
    std::vector<engine::Sprite*> buildSites;
    std::array<TowerBonus, 4> towerBonuses{};
    std::map<long long, float> enemyScales;
    bool isVisibleCastle = false;
    int textureCount = kTextureCount;
    int loadedCount = 0;
    int spinCount = 0;
    engine::Sprite* loadingSprite = nullptr;
    engine::LabelTTF* hintLabel = nullptr;
    engine::Sprite* castleMarker = nullptr;
    GUIButton* startButton = nullptr;
    engine::Menu* startMenu = nullptr;
    int castleHealth = 0;
    int startHealth = 0;
    int difficulty = 0;
    int lv = 0;
    int city = 0;
    std::vector<std::string> skillAssetNames;
    std::vector<long long> enemyIds;
    std::vector<engine::RefPtr<Wave>> m_waves;

    // Spawner.
    bool started = false;
    int waveIndex = 0;
    int waveNumber = 1;
    int groupIndex = 0;
    int enemyIndex = 0;
    bool waitingForWave = false;
    bool battleOver = false;
    int resultState = kGameRunning;

    // Per-battle counters and their totals.
    int kills = 0;
    int eliteKills = 0;
    int skillsUsed = 0;
    int towersBuilt = 0;
    int upgrades = 0;
    int totalKills = 0;
    int totalEliteKills = 0;
    int totalSkillsUsed = 0;
    int totalTowersBuilt = 0;
    int totalUpgrades = 0;
};
