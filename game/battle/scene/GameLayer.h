#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "game/battle/scene/BattleTypes.h"
#include "game/battle/scene/Wave.h"
#include "game/battle/stage/m_baseData.h"
#include "game/battle/towers/Tower.h"
#include "game/core/records/enemy_data.h"
#include "game/core/records/game_data.h"
#include "game/ui/dialogs/DDWarningProp.h"

namespace engine {
class LabelTTF;
class Menu;
class Scene;
class Sprite;
class Touch;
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

    // --- the battle input: touches, build sites, road signs
    static constexpr float kTapDistance = 30.0f;
    static constexpr float kZoomedScale = 1.3f;
    static constexpr float kZoomTime = 1.0f;
    static constexpr int kZoomActionTag = 1300;
    static constexpr int kRoadSignZ = 10;
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesMovedAndDrag(const std::vector<engine::Touch*>& touches);
    // The zoomed battlefield still covers the whole window at this position.
    bool boundLayerPos(const engine::Point& position) const;
    // A tap ending at `end` counts on a free build site (tutorial steps allow
    // one site each); a tap on a tower opens the upgrade ring instead.
    bool canBuildOnTilePosition(const engine::Point& start, const engine::Point& end);
    void isShowTowerMenu(const engine::Point& point);
    void playRoadSignAnim(bool walkable, const engine::Point& point);
    void doneRoadSignAnim(engine::Node* node);
    // The build ring's buttons: a tower of `kind` on the free site under `point`.
    void addTower(const engine::Point& point, _TowerType kind);
    // The sale: the tower's site shows the empty picture again.
    void removerTower(Tower* tower);
    // The upgrade ring raised a tower (a branch counts twice: as an upgrade and a branch).
    void countUpgrade(bool branch);
    // Build site i's box in the battle layer's space; false for no such site.
    bool siteBox(int index, engine::Rect& box) const;
    // The first build site whose box holds the point, or -1.
    int siteAt(const engine::Point& point) const;
    // The tower standing on site i, or null.
    Tower* towerOnSite(int index) const;

    // --- first-battle tutorials
    static constexpr float kHoleSize = 64.0f;
    static constexpr int kMaskZ = 50000;
    static constexpr int kArrowZ = 50001;
    static constexpr int kTutorialLabelZ = 50002;
    static constexpr int kTutorialLayerZ = 50003;
    static constexpr int kWalkHintMaskTag = 552;
    static constexpr int kUpgradeHintMaskTag = 704;
    // n = 1 (first battle), 2 (walk), 3 (start button), 5 (second), 10 (fourth).
    void newGameHelp(int step);
    void RangeTutorial(float dt);
    void PoisonTowerTutorial(float dt);
    void HintsTutorial(float dt);
    void TrebuchetTowerTutorial(float dt);
    void secondTrebuchetTowerTutorial(float dt);
    void ArrowCatchTutorial(float dt);
    void upgradeTowerGuide(float dt);
    void UpgradeCheck(float dt);
    void removeGameGuide();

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
    int getTowersBuilt() const { return towersBuilt; }
    int getUpgrades() const { return upgrades; }
    int getBranches() const { return branches; }
    int getTutorialStep() const { return tutorialStep; }
    void setTutorialStep(int step) { tutorialStep = step; }
    bool isTapLocked() const { return tapLock; }
    const engine::Rect& getTapRect() const { return tapRect; }
    bool isUpgradeRingOpen() const { return upgradeRingOpen; }
    bool isBuildGuide() const { return buildGuide; }
    float getPinchStart() const { return pinchStart; }
    float getPinchNow() const { return pinchNow; }
    engine::LabelTTF* getTutorialLabel() const { return tutorialLabel; }
    engine::Sprite* getTutorialArrow() const { return tutorialArrow; }

protected:
    friend struct engine::Factory;
    GameLayer() = default;
    ~GameLayer() override;

    // Parts of the battle input that the loop reads.
    bool tapLock = false;
    bool buildGuide = false;
    engine::LabelTTF* tutorialLabel = nullptr;
    engine::Sprite* tutorialArrow = nullptr;
    bool upgradeRingOpen = false;

private:
    // What one short or long single-finger tap does (touch ended).
    void tapOnBattlefield(const engine::Point& point);
    // The skill icons of the HUD take the touches that begin on a ready one.
    bool skillIconTakesTouch(const engine::Point& screenPoint) const;
    // The HUD has a skill selected and waits for its target.
    bool hudHasSkillSelected() const;
    // A battle-layer point in screen points.
    engine::Point toScreen(const engine::Point& point) const;
    // A hint over `target` (battle layer space): text, tap lock and hole, the
    // arrow (a new one, the old one again, or none), the mask with its tag.
    enum class Arrow { None, New, Again };
    void showTutorialHint(const engine::Point& target, const char* text, const engine::Point& labelOffset, float hole,
                          int maskTag, Arrow arrow, bool freshHole = false);
    // The hint that follows a build: over site `site`, then step `step`.
    void siteHint(int site, const char* text, int maskTag, int step);
    // The hint over the build ring's button once the ring opened in a tutorial step.
    void showRingHint();
    void showUpgradeHint();
    // Off the HUD with clean-up, when there.
    static void removeHudChild(int tag);
    // The guide overlay on the HUD with entry n.
    void showGuideEntry(int n);
    engine::Point sitePoint(int index) const;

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

    // Input and tutorial.
    engine::Point touchStart;
    float pinchStart = 0.1f;
    float pinchNow = 0.0f;
    bool skillTouch = false;
    int tutorialStep = -1;
    engine::Rect tapRect;
    engine::RefPtr<engine::Sprite> darkPicture;
    engine::RefPtr<engine::Sprite> holePicture;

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
    int branches = 0;
    int totalKills = 0;
    int totalEliteKills = 0;
    int totalSkillsUsed = 0;
    int totalTowersBuilt = 0;
    int totalUpgrades = 0;
};
