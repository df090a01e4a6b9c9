/*
 * Keeps one process-wide record of which screens are alive, which scene id is current, and the
 * data of the running stage. Each set call stores a pointer, and all but the HUD's also switch the
 * scene id; the matching clear drops the pointer only if it is still the registered one. The model
 * holds plain pointers and never deletes what they point to.
 */
#include "game/core/app/DataModel.h"

DataModel* DataModel::getModel() {
    // The lambda runs once, on the first call, so init is done before any caller sees the model.
    static DataModel* model = [] {
        auto* created = new DataModel();
        created->init();
        return created;
    }();
    return model;
}

DataModel::DataModel() = default;

void DataModel::setTitle(GameHomeLayer* layer) {
    m_title = layer;
    m_sceneId = kSceneTitle;
}

void DataModel::clearTitle(GameHomeLayer* layer) {
    // If the battle has registered meanwhile, the id is 3 and stays 3; only an id still at 111
    // goes back to 0.
    if (!layer || layer != m_title) return;
    m_title = nullptr;
    if (m_sceneId == kSceneTitle) m_sceneId = kSceneNone;
}

void DataModel::setBattle(GameLayer* layer) {
    m_battle = layer;
    m_sceneId = kSceneBattle;
}

void DataModel::clearBattle(GameLayer* layer) {
    // The scene id is left alone here and in the clears below. When the stage menu replaces the
    // city map, the id is already 2 by the time the old map clears itself, and it must stay so.
    if (layer && layer == m_battle) m_battle = nullptr;
}

void DataModel::setHUD(GameHUD* hud) { m_hud = hud; }

void DataModel::clearHUD(GameHUD* hud) {
    if (hud && hud == m_hud) m_hud = nullptr;
}

void DataModel::setCityMap(SysMenu* layer) {
    m_cityMap = layer;
    m_sceneId = kSceneCityMap;
}

void DataModel::clearCityMap(SysMenu* layer) {
    if (layer && layer == m_cityMap) m_cityMap = nullptr;
}

void DataModel::setStageMenu(StageMenu* layer) {
    m_stageMenu = layer;
    m_sceneId = kSceneStageMenu;
}

void DataModel::clearStageMenu(StageMenu* layer) {
    if (layer && layer == m_stageMenu) m_stageMenu = nullptr;
}

void DataModel::setOverScene(COverScene* layer) {
    m_overScene = layer;
    m_sceneId = kSceneResult;
}

void DataModel::clearOverScene(COverScene* layer) {
    if (layer && layer == m_overScene) m_overScene = nullptr;
}

void DataModel::setHeroSeting(CHeroSetingScene* layer) {
    m_heroSeting = layer;
    m_sceneId = kSceneHeroLineup;
}

void DataModel::clearHeroSeting(CHeroSetingScene* layer) {
    if (layer && layer == m_heroSeting) m_heroSeting = nullptr;
}

void DataModel::addAninCache(engine::Animation* animation, const std::string& name) {
    if (!animation) return;
    animationCache[name] = animation;
}

// Empties the containers without deleting the units or animations they point to; whoever owns
// those must still release them. A new field has to be added here too, or its value survives the
// reset.
void DataModel::reset() {
    m_title = nullptr;
    m_battle = nullptr;
    m_hud = nullptr;
    m_cityMap = nullptr;
    m_stageMenu = nullptr;
    m_overScene = nullptr;
    m_heroSeting = nullptr;
    stageRecord = gk_data();
    battleSetup = game_data();
    enemyTable = enemy_data();
    towerTables = tower_data();
    castlePoint = engine::Point();
    m_sceneId = kSceneNone;
    waypointSpacing = 0.0;
    heroTD = nullptr;
    enemies.clear();
    waves.clear();
    projectiles.clear();
    towers.clear();
    pathStarts.clear();
    heroPath.clear();
    skills.clear();
    otherSkills.clear();
    roads.clear();
    skillPoints.clear();
    lanes.clear();
    animationCache.clear();
    vip = sweep_max = sweep = sweepToken = sweepToken_max = 0;
}
