#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/core/records/enemy_data.h"
#include "game/core/records/game_data.h"
#include "game/core/records/gk_data.h"
#include "game/core/records/tower_data.h"

namespace engine {
class Animation;
}

class GameHomeLayer;
class GameLayer;
class GameHUD;
class SysMenu;
class StageMenu;
class COverScene;
class CHeroSetingScene;
class HeroTD;
class Enemy;
class Wave;
class Projectile;
class Tower;
class Skill;

// Scene registry for reply routing, and the store of the current stage and
// battle. One per process, never destroyed.
//
// A screen registers its pointer together with its scene id and clears it
// when it is destroyed; a clear only takes effect when it comes from the
// screen that is registered, so a screen going late never wipes out the one
// that replaced it. Routing needs both the id and a set pointer.
class DataModel : public engine::Ref {
public:
    enum SceneId {
        kSceneNone = 0,
        kSceneCityMap = 1,
        kSceneStageMenu = 2,
        kSceneBattle = 3,
        kSceneHeroLineup = 4,
        kSceneTitle = 111,
        kSceneResult = 112,
    };

    static DataModel* getModel();

    // --- registered screens
    // Title: scene id 111; its clear also sets the id back to 0 while it is
    // still the title's.
    void setTitle(GameHomeLayer* layer);
    void clearTitle(GameHomeLayer* layer);
    GameHomeLayer* getTitle() const { return m_title; }

    // Battle layer: scene id 3.
    void setBattle(GameLayer* layer);
    void clearBattle(GameLayer* layer);
    GameLayer* getBattle() const { return m_battle; }

    // The battle HUD (no scene id of its own).
    void setHUD(GameHUD* hud);
    void clearHUD(GameHUD* hud);
    GameHUD* getHUD() const { return m_hud; }

    // City map: scene id 1.
    void setCityMap(SysMenu* layer);
    void clearCityMap(SysMenu* layer);
    SysMenu* getCityMap() const { return m_cityMap; }

    // Stage menu: scene id 2.
    void setStageMenu(StageMenu* layer);
    void clearStageMenu(StageMenu* layer);
    StageMenu* getStageMenu() const { return m_stageMenu; }

    // Result screen: scene id 112.
    void setOverScene(COverScene* layer);
    void clearOverScene(COverScene* layer);
    COverScene* getOverScene() const { return m_overScene; }

    // Hero lineup: scene id 4.
    void setHeroSeting(CHeroSetingScene* layer);
    void clearHeroSeting(CHeroSetingScene* layer);
    CHeroSetingScene* getHeroSeting() const { return m_heroSeting; }

    int getSceneId() const { return m_sceneId; }
    void setSceneId(int id) { m_sceneId = id; }

    // Null is ignored; otherwise replaces the entry of that name. Not owned.
    void addAninCache(engine::Animation* animation, const std::string& name);

    // Back to the state right after construction (tests).
    void reset();

private:
    DataModel();
    bool init() { return true; }

    GameHomeLayer* m_title = nullptr;
    GameLayer* m_battle = nullptr;
    GameHUD* m_hud = nullptr;
    SysMenu* m_cityMap = nullptr;
    StageMenu* m_stageMenu = nullptr;
    COverScene* m_overScene = nullptr;
    CHeroSetingScene* m_heroSeting = nullptr;

public:
    // --- stage and battle store. The unit lists do not retain: the battle
    // owns its units and empties the lists when it ends.
    gk_data stageRecord;        // stage record of the chosen city
    game_data battleSetup;      // battle set-up and its waves (reply 100)
    enemy_data enemyTable;      // enemy kinds of the level (reply 23)
    tower_data towerTables;     // the four tower level tables (reply 24)
    engine::Point castlePoint;  // castle end point of the battle map

private:
    int m_sceneId = kSceneNone;

public:
    double waypointSpacing = 0.0;  // third to fourth point of lane 1
    HeroTD* heroTD = nullptr;      // the hero on the battle map
    std::vector<Enemy*> enemies;   // live enemies, in spawn order
    std::vector<Wave*> waves;      // in wave order
    std::vector<Projectile*> projectiles;
    std::vector<Tower*> towers;
    std::vector<engine::Point> pathStarts;            // objects "start_%d"
    std::vector<engine::Point> heroPath;              // the hero's current walking path
    std::vector<Skill*> skills;                       // the battle's three skills
    std::vector<Skill*> otherSkills;                  // read by the HUD for skill source 2; nothing fills it
    std::vector<std::vector<engine::Point>> roads;    // objects "road_%d_%d"
    std::vector<engine::Point> skillPoints;           // objects "skill%d"
    std::map<int, std::vector<engine::Point>> lanes;  // lane number -> waypoints
    std::map<std::string, engine::Animation*> animationCache;

    // VIP level and the daily sweep counters of the campaign.
    int vip = 0;
    int sweep_max = 0;
    int sweep = 0;
    int sweepToken = 0;
    int sweepToken_max = 0;
};
