/*
 * Takes one battle from its loading screen to the result. Server replies arrive in showRecv, the
 * last one starts the picture loads, the last picture runs initGame, and from then on the
 * gameLogic timer spawns enemies once the start button has been pressed. m_phase records how far
 * this has come, so late replies and loads are dropped. Enemies, towers, projectiles, waves and
 * skills are listed in the shared DataModel without ownership, so the reset methods and the
 * destructor must empty those lists. Touches pan, zoom, move the hero or open a ring, and a
 * tutorial can narrow them through tutorialStep and tapLock.
 */
#include "game/battle/scene/GameLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/hero/HeroTD.h"
#include "game/battle/hud/CDDWarnOrPrompt.h"
#include "game/battle/hud/GameHUD.h"
#include "game/battle/map/GameMap.h"
#include "game/battle/scene/Wave.h"
#include "game/battle/skills/Skill.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/battle/towers/Projectile.h"
#include "game/battle/towers/RingParts.h"
#include "game/battle/towers/Tower.h"
#include "game/battle/towers/TowerMenu.h"
#include "game/battle/towers/TowerMenuEdit.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/audio/FFSoundManager.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/CmySQLite.h"
#include "game/core/stores/RubbishBin.h"
#include "game/core/stores/SqlQuery.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/guides/masked_sprite.h"
#include "game/ui/layout/ScreenLayout.h"
#include "game/ui/widgets/GUIButton.h"

using namespace engine;

// Pause in seconds after a spent group. While it is above 0.001 it overrides the wave's own spawn
// rate in gameLogic; the next spawn sets it back to 0.
float GameLayer::fGroupInterval = 0.0f;
// Last random pick, 0 to 2, among the three lanes of an entrance.
int GameLayer::oldwp = 0;
// Time of the last addTarget call in milliseconds; 0 means none yet, which makes gameLogic spawn
// on its next tick without waiting.
double GameLayer::lastSpawnTick = 0.0;

namespace {

// Sums of server values that saturate instead of overflowing.
long long saturatedSum(long long a, long long b) {
    // The builtin reports overflow as true and then the wrapped sum must not be used.
    long long sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Two numbers can overflow only when they share a sign, so the sign of a alone tells which end
    // was passed.
    return a > 0 ? LLONG_MAX : LLONG_MIN;
}

// showHint draws ids from 1 to this number, so it has to match the hints in the database.
constexpr int kHintCount = 28;
constexpr float kDefaultEnemyScale = 1.3f;
// Spawn rate left on a wave once a group is spent. It counts only if the group's own pause is
// about 0, because a longer fGroupInterval wins in gameLogic.
constexpr float kSpentGroupRate = 0.02f;
constexpr int kTextZ = 4;
constexpr int kEnemyZ = 2;
constexpr int kWaitingChildTag = 512;
constexpr int kStartHintMaskTag = 553;
constexpr int kTutorialGuideZ = 60003;
constexpr int kMaxRoadSignFrames = 9;

// The pictures loaded while the battle loads, after the map picture.
const char* const kLoadedPictures[] = {
    "TD_ShengFu_heidi.png", "TD_ShiBai.png",           "TD_ShengLi.png", "JiXu_button.png",  "JiXu_button_click.png",
    "TuiChu_button.png",    "TuiChu_button_click.png", "editRange.png",  "Pause_click.png",  "Pause.png",
    "fastForward_1.png",    "fastForward_2.png",       "Seting.png",     "Seting_click.png", "Display.png",
    "ProgressBar.png",      "YuanKuang.png",           "CD.png",
};
// The + 1 is the map picture, which loadingGame queues apart from this list. Adding or dropping a
// picture needs kTextureCount changed as well, or the build stops here.
static_assert(sizeof kLoadedPictures / sizeof kLoadedPictures[0] + 1 == GameLayer::kTextureCount,
              "the map picture and the others");

// Server values are 64 bits wide and the battle keeps ints. Clamping turns 3000000000 into
// 2147483647, where a plain cast could come out negative.
int clampToInt(long long value) {
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// The pattern must take exactly two ints: "map_%d_%d.tmx" with city 2 and stage 5 gives
// "map_2_5.tmx". Anything past 63 characters is cut off.
std::string mapName(const char* pattern, int city, int stage) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, city, stage);
    return name;
}

// Frames "<pattern with n>" from 1 up to the first missing one (at most `most`).
Animation* framesFrom(const char* pattern, int most, float delay) {
    std::vector<SpriteFrame*> frames;
    for (int n = 1; n <= most; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, n);
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // A gap ends the run: with frames 1, 2 and 4 in the cache, two come back. For a caller
        // that passes INT_MAX this is the way out of the loop.
        if (!frame) break;
        frames.push_back(frame);
    }
    return Animation::createWithSpriteFrames(frames, delay);
}

// Looks the frame up first, so a missing one is logged and comes back as null. The callers here
// then put in an empty sprite and carry on.
Sprite* frameSprite(const char* frame) {
    if (!SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        log("GameLayer: no frame %s", frame);
        return nullptr;
    }
    return Sprite::createWithSpriteFrameName(frame);
}

// Can be null when no HUD is registered, so the result is tested before use throughout this class.
GameHUD* hud() { return DataModel::getModel()->getHUD(); }

}  // namespace

// --- opening

Scene* GameLayer::scene() {
    Scene* scene = Scene::create();
    GameLayer* layer = GameLayer::create();
    // If init fails the caller still gets a scene, only an empty one with nothing registered in
    // the model.
    if (!layer) return scene;
    scene->addChild(layer, 0);
    GameHUD* battleHud = GameHUD::sharedHUD();
    // The HUD is shared and may already hang somewhere; a node can have just one parent. Its order
    // 2 puts it above the battle layer at 0.
    if (!battleHud->getParent()) scene->addChild(battleHud, 2);
    DataModel* model = DataModel::getModel();
    // create() has already run init() at this point, so init() must not count on the battle or the
    // HUD registered here.
    model->setBattle(layer);
    model->setHUD(battleHud);
    return scene;
}

GameLayer* GameLayer::create() { return engine::createWithInit<GameLayer>(); }

// Art is drawn at half size on small windows; positions are not scaled by this.
float GameLayer::artScale() { return ScreenLayout::isSmallWindowInPixels() ? 0.5f : 1.0f; }

// These three are static and outlive a layer. Without the reset a second battle would start with
// the pause and spawn time of the one before.
void GameLayer::resetSpawner() {
    fGroupInterval = 0.0f;
    oldwp = 0;
    lastSpawnTick = 0.0;
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    FFSoundManager::getIntance()->stopBgMu();

    CDDWarnOrPrompt* prompt = CDDWarnOrPrompt::sharedWarnOrPromt();
    // The prompt is shared and may still hang on an earlier battle's layer, so it has to be
    // detached before addChild below.
    if (prompt->getParent()) prompt->removeFromParentAndCleanup(false);
    addChild(prompt);

    // The model's lists are shared between battles; they are emptied before this battle puts
    // anything in them.
    resetLayer();
    // Each battle starts its spawner afresh, so the same seed plays the same battle.
    resetSpawner();
    // Starts from an empty set-up, so nothing is read from an older one until reply 100 fills it.
    setupData = game_data();

    loadingSprite = Sprite::create("loading.png");
    if (loadingSprite) {
        loadingSprite->setPosition(Point(480.0f, 320.0f));
        addChild(loadingSprite, kLoadingZ);
    }
    // Must be 0 before the call below, since LoadingLableAnim starts the spin only when its count
    // reaches 1.
    spinCount = 0;
    LoadingLableAnim();
    showHint();

    // Read this early because the requests sent from showRecv pass it along.
    lv = BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv;
    // First request of the chain that showRecv carries on. A failed send is only logged; the
    // player learns of it through the loading timeout.
    if (!CConnectServer::sharedConnectServer()->InGetTowerDataToServerTD(g_szUserID, lv)) log("[连接错误 接口100]");
    return true;
}

// Puts a random hint on the loading screen. Every failure just leaves the screen without one, as
// loading does not depend on it.
void GameLayer::showHint() {
    // The remainder 0 to 27 becomes id 1 to 28. The spawn lanes come from the same generator, so
    // one draw more or less here shifts the lanes that follow from a seed.
    const int n = static_cast<int>(Random::next() % kHintCount) + 1;
    sqlite3* db = nullptr;
    if (!CmySQLite::getInstance()->openDataBase("Data_Hints.db", &db) || !db) return;
    SqlRows rows;
    const int rc = SqlQuery::select(db, "SELECT Hints_Loading.* FROM Hints_Loading WHERE HintsID=?", {n}, rows);
    // Closed before the result is judged, so both the error path and the good path leave no
    // connection open.
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        log("GameLayer: no loading hint %d (%d)", n, rc);
        return;
    }
    // Cell 3 of the table as the names and then the rows, in one run.
    const int columns = rows.columnCount();
    // The divisions below need at least one column.
    if (columns <= 0) return;
    const int cell = 3;
    // With four or more columns cell 3 is a column name. With two columns it is (3 - 2) / 2 = row
    // 0 and (3 - 2) % 2 = column 1; with three it is row 0, column 0.
    const std::string& text =
        cell < columns ? rows.columnName(cell) : rows.text((cell - columns) / columns, (cell - columns) % columns);
    hintLabel = LabelTTF::create(text, "Arial-BoldMT", 30);
    hintLabel->setPosition(Point(480.0f, 260.0f));
    addChild(hintLabel, kLoadingZ);
}

// Counts its own calls as a clock: init makes the first one, and that one sets up all the others,
// one a second. The call after the last allowed spin decides between a finished load and a
// timeout.
void GameLayer::LoadingLableAnim() {
    ++spinCount;
    if (spinCount == 1) {
        // The half-turns and their calls in one run, so that the 25th call
        // comes 24 s after the first.
        if (loadingSprite) {
            std::vector<FiniteTimeAction*> spins;
            for (int i = 0; i < kSpinsBeforeTimeout; ++i) {
                spins.push_back(RotateBy::create(1.0f, 180.0f));
                spins.push_back(CallFunc::create(this, callfunc_selector(GameLayer::LoadingLableAnim)));
            }
            // loadingCallBack stops this action when the pictures are in, and with it the calls
            // that would lead to the timeout.
            loadingSprite->runAction(Sequence::create(spins));
        } else {
            // Without the picture no sprite can carry the calls, so a timer on the layer makes
            // them at the same pace.
            schedule([this](float) { LoadingLableAnim(); }, "loadingSpin", 1.0f, kSpinsBeforeTimeout - 1, 1.0f);
        }
    }
    // Calls up to kSpinsBeforeTimeout end here; the next one goes on to the verdict.
    if (spinCount <= kSpinsBeforeTimeout) return;
    spinCount = 0;
    if (loadingSprite) loadingSprite->stopAllActions();
    // Loading that ended in time gives no warning. The timer path needs this test, because
    // loadingCallBack stops the sprite's actions and not that timer.
    if (loadedCount == textureCount) {
        if (loadingSprite) loadingSprite->setVisible(false);
        return;
    }
    log("GameLayer: loading timed out (%d of %d)", loadedCount, textureCount);
    if (DDWarningMenu* warning = DDWarningMenu::showOn(this, kTimeoutText, kLoadingZ))
        warning->setMode(DDWarningMenu::kModeLogInAgain);
}

// --- the request chain

void GameLayer::showRecv(const char* text) {
    // Carries the request chain: reply 24 sends for the enemy data, reply 23 sends the start of
    // the game, and reply 100 brings the set-up and starts loading. A reply without code 200 is
    // dropped, so the chain halts and the loading timeout shows.
    if (m_left) return;
    int code = 0;
    int id = 0;
    if (!HttpPost::readCodeAndId(text, code, id) || code != 200) return;
    // A second reply 100 would otherwise run loadingGame again and queue and count the pictures
    // twice.
    if (m_phase != Phase::Requesting) {
        log("GameLayer: reply %d after the set-up, ignored", id);
        return;
    }
    CConnectServer* server = CConnectServer::sharedConnectServer();
    switch (id) {
    case 24:
        if (!server->InGetEnemyDataToServerTD(g_szUserID, lv)) log("[连接错误 接口24]");
        break;
    case 23:
        if (!server->InStartGameTD(g_szUserID, lv)) log("[连接错误 接口100]");
        break;
    case 100: {
        // The set-up is read straight from the text (a big reply builds no value tree).
        setupData = game_data();
        // Decodes into the record emptied just above, so a field the reply leaves out keeps its
        // default and not a value from before.
        JsonField::decodeMember(text, text + std::strlen(text), {"data"}, setupData);
        // The store's copy is the same record (the text form round-trips).
        DataModel::getModel()->battleSetup = setupData;
        // Has to come after both copies are filled: loading takes health, money, waves and tower
        // caps from setupData.
        loadingGame();
        break;
    }
    default: log("GameLayer: unexpected reply %d", id); break;
    }
}

// Ids 1 to 999 are places in the table, so id 5 is entry 4 and the record's own id is not
// compared. Other ids are searched by record id. The pointer leads into the model's table and
// holds only until that table changes; null means no record.
const enemy_data::_class_enemy* GameLayer::enemyRecord(long long id) {
    const std::vector<enemy_data::_class_enemy>& table = DataModel::getModel()->enemyTable.enemy;
    if (id >= 1 && id < 1000) {
        if (static_cast<size_t>(id - 1) < table.size()) return &table[static_cast<size_t>(id - 1)];
    } else {
        for (const auto& record : table)
            if (record.id == id) return &record;
    }
    log("GameLayer: no enemy record for id %lld", id);
    return nullptr;
}

void GameLayer::loadingGame() {
    // Set before any picture is queued, because loadingCallBack ignores loads outside this phase.
    m_phase = Phase::Loading;
    FFSoundManager* sound = FFSoundManager::getIntance();
    sound->playBackGoundByName("BGM10003.mp3");
    if (!DDPlayMusic::getIntance()->isMusicOn()) sound->pauseBgMu();
    sound->preloadSoundTower(0);
    if (getChildByTag(kWaitingChildTag)) removeChildByTag(kWaitingChildTag);

    battleData.currentWave = 1;
    battleData.health = clampToInt(setupData.Hp);
    battleData.money = clampToInt(setupData.money);
    // addTarget compares waveNumber, which starts at 1, with this count to tell the last wave.
    battleData.waveCount = static_cast<int>(setupData.wave.size());

    enemyIds.clear();
    // insert reports true only the first time, so ids 3, 5, 3 leave 3, 5 in enemyIds and each
    // animation is made once, in order of first appearance.
    std::set<long long> seen;
    for (const auto& wave : setupData.wave)
        for (const auto& group : wave.enem)
            for (long long id : group.ID)
                if (seen.insert(id).second) enemyIds.push_back(id);

    // Zeroed before the loads below are queued, as each finished one adds 1.
    loadedCount = 0;
    towerBonuses = {};
    const std::vector<gk_data::_class_hero>& lineup = DataModel::getModel()->stageRecord.hero;
    // Entry 0 of the lineup gives no bonus. Entry i fills slot i - 1, which addTower looks up as
    // kind - kTowerArrow, so entry 1 strengthens kTowerArrow. Extra heroes are ignored, and slots
    // without a hero keep their defaults.
    for (size_t i = 1; i < lineup.size() && i - 1 < towerBonuses.size(); ++i) {
        const gk_data::_class_hero& record = lineup[i];
        TowerBonus& bonus = towerBonuses[i - 1];
        bonus.damage = static_cast<float>(record.atk) * 0.8f;
        // Whole quotients of the 64-bit sums, as the server's values are meant.
        const long long speedSum = saturatedSum(record.EVA, record.Hit);
        const long long rangeSum = saturatedSum(record.HP, record.DEF);
        // Integer division comes first: a sum of 40000 gives 2 and so 2.1, while 17999 gives 0 and
        // so 0.1. Dividing as floats would change the balance.
        bonus.attackSpeed = static_cast<float>(speedSum / 18000) + 0.1f;
        // The same whole quotient: a sum of 62720 gives 2 and so 2.24.
        bonus.range = static_cast<float>(rangeSum / 31360) + 0.24f;
    }

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const char* sheet : {"Arrow", "TDChangYong"}) {
        frames->addSpriteFramesWithFile(std::string(sheet) + ".plist");
        // Sheets and pictures are entered in the RubbishBin as they load; quitGame clears it.
        RubbishBin::getInstance()->addPlistToBin(sheet);
    }

    cAnimationStall* stall = cAnimationStall::instance();
    for (long long id : enemyIds) {
        // An id without a record is logged and skipped here, so one bad id does not stop the load.
        if (const enemy_data::_class_enemy* record = enemyRecord(id))
            stall->createAnimationByEnemy(record->texture.c_str(), 0.15f);
    }
    for (const char* name : {"BloodAnim", "poisonAnim", "smogAnim", "GuangAnim", "Shell2Anim"})
        stall->createAnimate(name);
    // Tower levels go up to 5, whatever the caps say.
    const long long hammerLevels = std::min<long long>(setupData.HTM, kHighestTowerLevel);
    // A cap of 7 is cut to 5 by the line above, and a cap of 0 or less makes no pass at all.
    for (long long level = 1; level <= hammerLevels; ++level) {
        char name[64];
        std::snprintf(name, sizeof name, "GiantHammer_Level%lld_Dust", level);
        stall->createAnimate(name);
        std::snprintf(name, sizeof name, "GiantHammer_Level%lld_Wave", level);
        stall->createAnimate(name);
        std::snprintf(name, sizeof name, "GiantHammerLevel%lld", level);
        stall->createAnimationByTower(name, 0.1f, static_cast<int>(level));
    }
    const long long trebuchetLevels = std::min<long long>(setupData.TTM, kHighestTowerLevel);
    for (long long level = 1; level <= trebuchetLevels; ++level) {
        char name[64];
        std::snprintf(name, sizeof name, "Trebuchet_Level%lld", level);
        stall->createAnimationByTower(name, 0.1f, static_cast<int>(level));
    }

    const LevelRecord* record = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    TextureCache* textures = TextureCache::getInstance();
    const std::string picture = mapName("map_%d_%d.jpg", record->city, record->stage);
    // Queued last, since the final callback runs initGame, which relies on the battle data set
    // above. The map picture and the list together make up kTextureCount.
    textures->addImageAsync(picture, this, callfuncO_selector(GameLayer::loadingCallBack));
    RubbishBin::getInstance()->addTexturePathToBin(picture);
    for (const char* name : kLoadedPictures) {
        textures->addImageAsync(name, this, callfuncO_selector(GameLayer::loadingCallBack));
        RubbishBin::getInstance()->addTexturePathToBin(name);
    }
}

// Called once for each finished picture. Only the call that completes the count builds the battle,
// so the count has to match the number of loads exactly.
void GameLayer::loadingCallBack(Ref*) {
    // Loads keep the layer alive; one that has left has nothing to build.
    if (m_left || m_phase != Phase::Loading) return;
    ++loadedCount;
    if (loadedCount != textureCount) return;
    if (loadingSprite) {
        loadingSprite->stopAllActions();
        loadingSprite->setVisible(false);
    }
    // Has to run before the HUD is filled below, because initGame is what calls initGameHUD.
    initGame();
    if (GameHUD* battleHud = hud()) {
        battleHud->initSymbol(battleData);
        battleHud->updateHUD(&battleData);
    }
}

// --- building the battle

void GameLayer::initGame() {
    // From here on late pictures and replies are ignored. The rest builds the field in an order
    // that matters: the map first, then the lanes read from it, then the hero and start button
    // that stand on those lanes.
    m_phase = Phase::Ready;
    const float scale = artScale();
    cAnimationStall::instance();
    if (GameHUD* battleHud = hud()) battleHud->initGameHUD();

    TowerMenu* buildRing = TowerMenu::sharedService();
    buildRing->setAnchorPoint(Point(0.5f, 0.5f));
    // Both rings are parked far left of the screen until a tap on a site or tower calls for them.
    buildRing->setPosition(Point(-1000.0f, 320.0f));
    if (!buildRing->getParent()) addChild(buildRing, 360, kBuildRingTag);
    TowerMenuEdit* upgradeRing = TowerMenuEdit::sharedService();
    upgradeRing->setPosition(Point(-1000.0f, 0.0f));
    if (!upgradeRing->getParent()) addChild(upgradeRing, 360, kUpgradeRingTag);

    const LevelRecord* record = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    battleData.level = lv;
    if (Sprite* picture = Sprite::create(mapName("map_%d_%d.jpg", record->city, record->stage))) {
        picture->setPosition(Point(480.0f, 320.0f));
        // Twice the size on large windows and 1 on small ones, where artScale is 0.5.
        picture->setScale(2.0f * artScale());
        addChild(picture, 0, kMapPictureTag);
    }

    GameMap* map = GameMap::gameMapWithTMXFile(mapName("map_%d_%d.tmx", record->city, record->stage).c_str());
    if (map) {
        if (!map->getParent()) addChild(map, 0, kMapTag);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Building.plist");
        RubbishBin::getInstance()->addPlistToBin("Building");
        const std::vector<Point> sites = map->findTheBuildAndRecords();
        for (size_t i = 0; i < sites.size(); ++i) {
            Sprite* site = frameSprite("Building1.png");
            // An empty sprite still takes its place in buildSites, so the site numbers the
            // tutorial uses do not shift.
            if (!site) site = Sprite::create();
            // The map gives points at half the battlefield's size: (100, 80) becomes (200, 160).
            site->setPosition(sites[i] * 2.0f);
            site->setScale(scale);
            // The tag and the place in buildSites both follow i. A tower gets the same number as
            // its site, and that is how towerOnSite and removerTower pair them.
            map->addChild(site, 0, kBuildSiteTagBase + static_cast<int>(i));
            buildSites.push_back(site);
        }
    }

    createRoadSignAnim();
    // Must come before placeHero and placeStartButton, which both look up points on the lanes.
    getWaypoing();
    addWaves();
    addSkills();
    // The timer already runs, but gameLogic returns at once until startGameButton sets started.
    schedule(schedule_selector(GameLayer::gameLogic), 1.0f / 60.0f);
    placeHero();

    if (g_bTestFlag) {
        LabelTTF* label = LabelTTF::create("佩洛瓦出品，仅供测试", "Arial-BoldMT", 30);
        label->setAnchorPoint(Point(0.0f, 0.0f));
        label->setPosition(Point(360.0f, 540.0f));
        addChild(label, kTextZ);
    }
    if (g_bMMVersion) {
        // The channel build counts down instead of showing the start button.
        LabelAtlas* countdown = LabelAtlas::create("", "Number_CountDown.png", 90, 140, '0');
        countdown->setAnchorPoint(Point(0.5f, 0.5f));
        countdown->setPosition(Point(480.0f, 320.0f));
        addChild(countdown, kTextZ);
    } else {
        placeStartButton();
    }

    battleOver = false;
    resultState = kGameRunning;
    // startHealth stays as the mark for the result screen, while castleHealth follows the damage.
    castleHealth = startHealth = battleData.health;
    difficulty = record->difficulty;
    lv = record->lv;
    city = record->city;
    // Touches come on only now that the sites, the hero and the rings they act on exist.
    setTouchEnabled(true);

    readEnemyScales();

    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    const int secondTD = tutorial->m_mapTutorial[DDGameTutorial::kTowTD];
    log("g_iPlayerLevel:%d, secondTD:%d, _level:%d", g_iPlayerLevel, secondTD, lv);
    // Three guided levels: player level 1 on lv 1, below 3 on lv 2 and below 4 on lv 4. The last
    // two also need their stored flag pending; the first asks for no flag.
    if (g_iPlayerLevel == 1 && lv == 1) {
        newGameHelp(1);
    } else if (secondTD == DDGameTutorial::kFlagPending && g_iPlayerLevel < 3 && lv == 2) {
        newGameHelp(5);
        log("newGameHelp(5)");
    } else if (tutorial->m_mapTutorial[DDGameTutorial::kFourthTD] == DDGameTutorial::kFlagPending &&
               g_iPlayerLevel < 4 && lv == 4) {
        newGameHelp(10);
    }
}

// Makes the hero from the first lineup record with Type 1, or from the first record when none has
// it, and stands him halfway along lane 1.
void GameLayer::placeHero() {
    const std::vector<gk_data::_class_hero>& lineup = DataModel::getModel()->stageRecord.hero;
    if (lineup.empty()) {
        log("GameLayer: a lineup without heroes, no hero on the map");
        return;
    }
    const auto leader =
        std::find_if(lineup.begin(), lineup.end(), [](const gk_data::_class_hero& record) { return record.Type == 1; });
    hero = HeroTD::HeroWithHeroType(leader != lineup.end() ? *leader : lineup.front());
    if (!hero) return;
    const auto lane = DataModel::getModel()->lanes.find(1);
    // Stays at the default point when lane 1 is missing or empty. Otherwise the middle is size /
    // 2, so index 4 for both 8 and 9 points.
    Point spot;
    if (lane != DataModel::getModel()->lanes.end() && !lane->second.empty())
        spot = lane->second[lane->second.size() / 2];
    hero->setPosition(spot);
    hero->setScale(artScale());
    // A lower y gives a higher order, so whoever stands further down is drawn in front: y 200
    // gives 441. gameLogic keeps adjusting this as he walks.
    addChild(hero, static_cast<int>(640.0f - spot.y + 1.0f));
    DataModel::getModel()->heroTD = hero;
    hero->Activation(true);
}

// On a missing lane or index it returns false and leaves out alone, so a caller may put a fallback
// in it beforehand, as placeStartButton does.
bool GameLayer::lanePoint(int lane, int index, Point& out) {
    const std::map<int, std::vector<Point>>& lanes = DataModel::getModel()->lanes;
    const auto found = lanes.find(lane);
    if (found == lanes.end() || index < 0 || static_cast<size_t>(index) >= found->second.size()) return false;
    out = found->second[static_cast<size_t>(index)];
    return true;
}

void GameLayer::placeStartButton() {
    // Can stay null, here and in the build that never calls this method, so the other methods test
    // startButton before use.
    startButton = GUIButton::create("ChuGuai.png", "ChuGuai.png", this, menu_selector(GameLayer::startGameButton));
    if (!startButton) return;
    long long entrance = 1;
    if (!setupData.wave.empty() && !setupData.wave.front().enem.empty())
        entrance = setupData.wave.front().enem.front().waypoint;
    Point spot(480.0f, 320.0f);
    // Each entrance has three lanes, numbered as in addTarget, and this is the middle one:
    // entrance 1 gives lane 2, entrance 2 gives lane 5.
    const long long lane = 3 * entrance - 1;
    if (lane < INT_MIN || lane > INT_MAX || !lanePoint(static_cast<int>(lane), 3, spot))
        log("GameLayer: no point 3 on lane %lld for the start button", lane);
    const float scale = artScale();
    startButton->setScale(scale);
    startButton->setPosition(spot);
    // Pulses without end: one second up to full scale and opacity 225, one second down to 0.2 less
    // and opacity 110.
    startButton->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(FadeTo::create(1.0f, 225), ScaleTo::create(1.0f, scale)),
                         Spawn::create(FadeTo::create(1.0f, 110), ScaleTo::create(1.0f, scale - 0.2f)))));
    startMenu = Menu::createWithItem(startButton);
    startMenu->setPosition(Point(0.0f, 0.0f));
    addChild(startMenu, kTextZ);
}

// Fills enemyScales from the database. Enemies without an entry get kDefaultEnemyScale in
// addTarget, so a failed read changes only their size.
void GameLayer::readEnemyScales() {
    sqlite3* db = nullptr;
    if (!CmySQLite::getInstance()->openDataBase("Scale_List.db", &db) || !db) return;
    SqlRows rows;
    const int rc = SqlQuery::select(db, "SELECT EnemyScale.Scale FROM EnemyScale", {}, rows);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        log("GameLayer: no enemy scales (%d)", rc);
        return;
    }
    // Row 0 belongs to enemy id 1, row 1 to id 2. The query fetches no id, so the order of the
    // rows is what ties a scale to its enemy.
    for (int k = 0; k < rows.rowCount(); ++k) enemyScales[k + 1] = std::strtof(rows.text(k, 0).c_str(), nullptr);
}

// One name serves both the sheet's file and its entry in the RubbishBin, so it is passed without
// ".plist".
void GameLayer::addAnimCache(const char* name) {
    if (!name) return;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(name) + ".plist");
    RubbishBin::getInstance()->addPlistToBin(name);
}

void GameLayer::createRoadSignAnim() {
    AnimationCache* animations = AnimationCache::getInstance();
    // The sheet must be in the frame cache before framesFrom looks for its frames, or the run
    // would end at frame 1.
    addAnimCache("DianJiDiMian");
    animations->addAnimation(framesFrom("DianJiDiMian_%d.png", kMaxRoadSignFrames, 0.07f), "biaozhuLv");
    animations->addAnimation(framesFrom("DianJiDiMianHui_%d.png", kMaxRoadSignFrames, 0.07f), "biaozhuHui");
    addAnimCache("DiBingJinCheng");
    animations->addAnimation(framesFrom("DiBingJinCheng_%d.png", INT_MAX, 0.05f), "JinChengAnim");

    castleMarker = frameSprite("null_8X8.png");
    if (!castleMarker) castleMarker = Sprite::create();
    castleMarker->setPosition(DataModel::getModel()->castlePoint * 2.0f);
    castleMarker->setScale(artScale());
    // Hidden until playJinChengAnim shows it for a hit on the castle.
    castleMarker->setVisible(false);
    addChild(castleMarker, kLoadingZ);
}

// Has the map read its lanes, then measures the gap between the third and fourth points of lane 1.
// For (100, 50) and (130, 90) that is hypot(30, 40) = 50. It stays 0 when the lane is too short.
void GameLayer::getWaypoing() {
    DataModel* model = DataModel::getModel();
    model->waypointSpacing = 0.0;
    if (GameMap::_gameMap) GameMap::_gameMap->getWaypoint();
    Point third;
    Point fourth;
    if (lanePoint(1, 2, third) && lanePoint(1, 3, fourth)) {
        model->waypointSpacing =
            std::hypot(static_cast<double>(fourth.x - third.x), static_cast<double>(fourth.y - third.y));
    } else {
        log("GameLayer: lane 1 has fewer than four points");
    }
}

// m_waves holds the waves and the model's list only points at them, in the same order. The
// pointing list is cleared first so that it never refers to waves already gone.
void GameLayer::addWaves() {
    std::vector<Wave*>& waves = DataModel::getModel()->waves;
    waves.clear();
    m_waves.clear();
    for (const auto& record : setupData.wave) {
        Wave* wave = Wave::initWithCreep(record);
        if (!wave) continue;
        m_waves.emplace_back(wave);
        waves.push_back(wave);
    }
}

// Makes skills from the first three records at most. Those still listed are taken off their parent
// first, since clearing the list alone would leave them on screen.
void GameLayer::addSkills() {
    DataModel* model = DataModel::getModel();
    for (Skill* skill : model->skills) skill->removeFromParentAndCleanup(true);
    model->skills.clear();
    const std::vector<gk_data::_class_Skill>& records = model->stageRecord.Skill;
    for (size_t i = 0; i < records.size() && i < 3; ++i) {
        Skill* skill = Skill::SkillWithSkillType(records[i]);
        if (!skill) continue;
        addChild(skill, 1, kSkillTag);
        model->skills.push_back(skill);
        FFSoundManager::getIntance()->preloadSoundSkill(clampToInt(records[i].ID));
        skillAssetNames.push_back(skill->getAssetName());
    }
}

// --- the battle input

namespace {

constexpr int kDarkScale = 8;
constexpr float kBobHeight = 10.0f;
constexpr float kBobTime = 1.0f;
constexpr float kTutorialDelay = 0.1f;
constexpr float kUpgradeCheckInterval = 0.25f;
// An index, so the walking hint uses the third skill point and needs at least three.
constexpr int kSecondSkillPoint = 2;
const char* const kBuildHere = "点击这里建造一个防御塔";

// Measures from the first finger to the last: with three fingers the middle one does not count,
// and a single finger gives 0.
float fingerDistance(const std::vector<Touch*>& touches) {
    return touches.front()->getLocation().distance(touches.back()->getLocation());
}

// A tap step of a tutorial: only `site` counts, and its mask goes.
struct TapStep {
    int step;
    int site;
    int mask;
};
// The row {4, 4, 557} means that in step 4 only a tap on site 4 counts and that it takes mask 557
// away. In a step without a row all sites answer.
const TapStep kTapSteps[] = {{1, 2, 551},  {4, 4, 557},  {11, 0, 561}, {21, 1, 571}, {51, 1, 601},
                             {61, 0, 611}, {63, 2, 621}, {65, 7, 631}, {71, 0, 701}, {73, 0, 703}};

// The hint over the build ring's button, once the ring opened in a tap step.
struct RingStep {
    // Value of tutorialStep in which showRingHint picks this row.
    int step;
    int site;
    // dx and dy lead from the site's centre to the ring button, before ringparts::offset is
    // applied.
    float dx;
    float dy;
    const char* text;
    float labelOffset;
    int mask;
    // Becomes tutorialStep as soon as the hint is up; a row of kBuildSteps then waits for it.
    int next;
};
// Follow the first row: the ring opens on site 2 in step 2, the hint sits at (-60, 60) from the
// site with mask 555, and the step turns to 3.
const RingStep kRingSteps[] = {
    {2, 2, -60, 60, "箭塔具有快速攻击的特点，请主公先建立一个箭塔", -140, 555, 3},
    {4, 4, -60, 60, "弯角使箭塔有更大的攻击范围，发挥更大的伤害。", -140, 558, 5},
    {11, 0, 60, 60, "毒塔给敌兵造成持续性地大量伤害，置于前列，战斗效果更好。", 140, 562, 12},
    {21, 1, 60, 60, "最短时间消灭敌兵是制胜的关键。多塔组合同时攻击是很好的策略。", 140, 572, 22},
    {51, 1, 60, -60, "锤塔具有击晕减速的特点，请主公建立一个锤塔。", -140, 602, 52},
    {61, 0, -60, -60, "炮塔是群体攻击的利器，请主公建立一个炮塔。", -140, 612, 62},
    {63, 2, -60, -60, "锤塔减速，炮塔强攻，造成更大伤害。", 140, 622, 64},
    {65, 7, -60, 60, "在此处建造射速快的箭塔，捕杀漏网之鱼。", -140, 632, 66},
    {71, 0, -60, 60, "在此处建造射速快的箭塔。", -100, 702, 72},
};

// What a build does in a build step: the mask that goes and what follows.
enum class AfterBuild { Scheduled, WalkHint, Guide35 };
struct BuildStep {
    int step;
    int mask;
    AfterBuild then;
    // Used only with AfterBuild::Scheduled and null in the other rows.
    SEL_SCHEDULE next;
};
// The three tables interlock. Level 1 runs through steps 1, 2, 3, 4, 5, 11, 12, 21, 22 and 30;
// level 2 through 51, 52, 61 to 66 and 67; level 4 through 71, 72, 73, 74 and 75. A step or mask
// number changed in one table must change in the others and in the hint methods too.
const BuildStep kBuildSteps[] = {
    {3, 555, AfterBuild::Scheduled, schedule_selector(GameLayer::RangeTutorial)},
    {5, 558, AfterBuild::Scheduled, schedule_selector(GameLayer::PoisonTowerTutorial)},
    {12, 562, AfterBuild::Scheduled, schedule_selector(GameLayer::HintsTutorial)},
    {22, 572, AfterBuild::WalkHint, nullptr},
    {52, 602, AfterBuild::Scheduled, schedule_selector(GameLayer::TrebuchetTowerTutorial)},
    {62, 612, AfterBuild::Scheduled, schedule_selector(GameLayer::secondTrebuchetTowerTutorial)},
    {64, 622, AfterBuild::Scheduled, schedule_selector(GameLayer::ArrowCatchTutorial)},
    {66, 632, AfterBuild::Guide35, nullptr},
    {72, 702, AfterBuild::Scheduled, schedule_selector(GameLayer::upgradeTowerGuide)},
};

}  // namespace

bool GameLayer::skillIconTakesTouch(const Point& screenPoint) const {
    const GameHUD* battleHud = hud();
    return battleHud && battleHud->isTouchToSkill(screenPoint);
}

// Tag 0 stands for no skill selected; without a HUD the answer is also no.
bool GameLayer::hudHasSkillSelected() const {
    const GameHUD* battleHud = hud();
    return battleHud && battleHud->getSelectedSkillTag() != 0;
}

Point GameLayer::toScreen(const Point& point) const { return convertToWorldSpace(point); }

// Decides who owns the touch: a locked tutorial may refuse it, a skill icon may take it, and
// otherwise it may begin a pinch. g_isTouch and skillTouch carry that choice to the moves and the
// end.
void GameLayer::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    g_isTouch = true;
    Touch* first = touches.front();
    // Kept in layer coordinates, the same as the end point it is compared with in
    // tapOnBattlefield.
    touchStart = convertTouchToNodeSpace(first);
    // tapRect is in screen coordinates, so it is tested against the raw location and not against
    // touchStart.
    if (tapLock) {
        if (!tapRect.containsPoint(first->getLocation())) {
            // The whole touch, its moves and end included, is ignored.
            g_isTouch = false;
            return;
        }
        // One touch inside the hole opens the lock; the next hint sets it again.
        tapLock = false;
        if (tutorialArrow) tutorialArrow->setVisible(false);
        if (tutorialLabel) tutorialLabel->setVisible(false);
    }
    const Point screen = GameMap::_gameMap ? GameMap::_gameMap->convertToWorldSpace(touchStart) : first->getLocation();
    skillTouch = skillIconTakesTouch(screen);
    if (skillTouch) {
        if (GameHUD* battleHud = hud()) battleHud->ccTouchesBegan(touches);
        return;
    }
    if (touches.size() >= 2) pinchStart = fingerDistance(touches);
}

void GameLayer::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (!g_isTouch || touches.empty()) return;
    // Cleared on each accepted move and set again only when two fingers are down, so it always
    // tells of the latest move.
    pinchNow = 0.0f;
    if (!skillTouch) touchesMovedAndDrag(touches);
}

// Two fingers record their distance for the zoom at the end of the touch; one finger drags the
// layer.
void GameLayer::touchesMovedAndDrag(const std::vector<Touch*>& touches) {
    if (touches.size() >= 2) {
        pinchNow = fingerDistance(touches);
        return;
    }
    if (touches.size() != 1) return;
    const Touch* touch = touches.front();
    const Point next = getPosition() + (touch->getLocation() - touch->getPreviousLocation());
    // The new position is taken whole or not at all, so a diagonal drag that would cross one edge
    // does not slide along it.
    if (boundLayerPos(next)) setPosition(next);
}

// Allows only positions that keep the scaled layer over the whole window. With a 960 by 640 window
// and scale 1.5, x may run from -240 to 240 and y from -160 to 160. At scale 1 nothing but (0, 0)
// passes.
bool GameLayer::boundLayerPos(const Point& p) const {
    const Size window = Director::getInstance()->getWinSize();
    const float s = getScale();
    const float w = window.width;
    const float h = window.height;
    return (w - w * s) / 2.0f <= p.x && p.x <= (w * s - w) / 2.0f && (h - h * s) / 2.0f <= p.y &&
           p.y <= (h * s - h) / 2.0f;
}

void GameLayer::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (!g_isTouch || touches.empty()) return;
    const Point p = convertTouchToNodeSpace(touches.front());
    // With a skill selected the end of the touch belongs to the HUD, and the field sees no tap, so
    // the hero does not walk there.
    if (hudHasSkillSelected()) {
        if (GameHUD* battleHud = hud()) battleHud->ccTouchesEnded(touches);
    } else if (touches.size() == 1) {
        tapOnBattlefield(p);
    }
    // A spread gesture zooms in; a drag (its moves leave 0) or a tap after one zooms out.
    if (pinchNow != pinchStart) {
        // Ends a zoom still running, so two scalings do not pull against each other. Fingers going
        // from 100 to 180 apart lead to kZoomedScale, from 100 to 60 back to scale 1.
        stopActionByTag(kZoomActionTag);
        Action* zoom = ScaleTo::create(kZoomTime, pinchNow < pinchStart ? 1.0f : kZoomedScale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
        // Back to the centre, the one position that boundLayerPos accepts at every scale from 1
        // up.
        setPosition(Point(0.0f, 0.0f));
    }
}

// Handles a tap in layer coordinates: it shows the road sign, may send the hero walking, and then
// sees to the rings. Walking and the rings are judged separately, so one tap can do both.
void GameLayer::tapOnBattlefield(const Point& p) {
    bool locked = false;
    bool walkable = false;
    if (hero) {
        // Without a hero both flags stay false: the sign plays as not walkable and nobody moves.
        locked = hero->containsTouchLocation(p);
        walkable = hero->canMoveOnTilePosition(p);
    }
    if (!locked) playRoadSignAnim(walkable, p);
    // The start and end of the touch must lie within kTapDistance of each other, and a paused game
    // takes no walking orders.
    if (hero && touchStart.distance(p) < kTapDistance && walkable && !Director::getInstance()->isPaused()) {
        // During the first guide this walk is what the walking hint asked for, so the start hint
        // follows and the walking mask goes.
        if (buildGuide) {
            newGameHelp(3);
            removeHudChild(kWalkHintMaskTag);
        }
        hero->setHeroState(kHeroWalking);
        hero->setAttacking(false);
        hero->move(p);
        // A tap on the hero himself still goes through move, but the state set last is the one
        // that stays: fighting.
        if (locked) hero->setHeroState(kHeroFighting);
    }
    // More than a question: this call may open or close the upgrade ring, set upgradeRingOpen and
    // move the tutorial on. Call it once per tap, before the branches below read upgradeRingOpen.
    if (canBuildOnTilePosition(touchStart, p)) {
        isShowTowerMenu(p);
        // Runs after the ring is open, because the hint points at one of its buttons.
        showRingHint();
    } else if (!upgradeRingOpen) {
        if (TowerMenu* ring = TowerMenu::current()) ring->hide();
    } else if (tutorialStep == 73) {
        // In step 73 the tap has just opened the upgrade ring on the tower, so the hint for its
        // button comes next.
        showUpgradeHint();
    }
}

// Gives a site's box in this layer's coordinates. It returns false past the last site, which is
// what ends the loops that count i upwards without a limit.
bool GameLayer::siteBox(int index, Rect& box) const {
    if (index < 0 || static_cast<size_t>(index) >= buildSites.size()) return false;
    const Sprite* site = buildSites[static_cast<size_t>(index)];
    box = site->boundingBox();
    // The map stands at the origin at scale 1; its transform is taken all the same.
    if (const Node* map = site->getParent()) {
        if (map != this) box = map->nodeToParentTransform().apply(box);
    }
    return true;
}

// The first site whose box holds the point wins; -1 means no site.
int GameLayer::siteAt(const Point& point) const {
    Rect box;
    for (int i = 0; siteBox(i, box); ++i)
        if (box.containsPoint(point)) return i;
    return -1;
}

// The parent test matters because the list is shared: a tower of another layer could carry the
// same tag.
Tower* GameLayer::towerOnSite(int index) const {
    for (Tower* tower : DataModel::getModel()->towers)
        if (tower->getTag() == kBuildSiteTagBase + index && tower->getParent() == this) return tower;
    return nullptr;
}

// A bad index gives the default point, so callers that need a real site check the number first.
Point GameLayer::sitePoint(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buildSites.size()) return Point();
    Rect box;
    siteBox(index, box);
    return Point(box.getMidX(), box.getMidY());
}

// Answers whether a build ring may open at end: the point must lie on a site that the tutorial
// step allows, the site must be free, and no tower's box may cover the point. On the way it closes
// or opens the upgrade ring. The start point is not used.
bool GameLayer::canBuildOnTilePosition(const Point&, const Point& end) {
    // Stays null outside the tap steps, and then no site is excluded.
    const TapStep* rule = nullptr;
    for (const TapStep& step : kTapSteps)
        if (step.step == tutorialStep) rule = &step;
    bool counted = false;
    bool result = false;
    Rect box;
    for (int i = 0; siteBox(i, box); ++i) {
        if (!box.containsPoint(end)) continue;
        if (rule && rule->site != i) continue;
        if (rule) {
            if (tutorialArrow) tutorialArrow->setVisible(false);
            removeHudChild(rule->mask);
            // Only step 1 moves on here, to the row of kRingSteps that waits in step 2. The other
            // tap steps share their number with their ring row.
            if (tutorialStep == 1) tutorialStep = 2;
        }
        // An occupied site counts as well, so a tap on it does not close the upgrade ring below.
        counted = true;
        // A site that carries a tower opens no build ring.
        result = towerOnSite(i) == nullptr;
        break;
    }
    // A tap away from the sites closes the open ring. This comes before the tower loop, which may
    // open it again for another tower.
    if (!counted && upgradeRingOpen) {
        if (TowerMenuEdit* ring = TowerMenuEdit::current()) ring->hide();
        upgradeRingOpen = false;
    }
    for (Tower* tower : DataModel::getModel()->towers) {
        if (tower->getParent() != this) continue;
        const Sprite* body = tower->getBody();
        const Size size = body ? body->getContentSize() : Size();
        // The box is centred on the tower and takes the body picture's size before scaling.
        const Rect towerBox(tower->getPositionX() - size.width / 2.0f, tower->getPositionY() - size.height / 2.0f,
                            size.width, size.height);
        if (!towerBox.containsPoint(end)) continue;
        TowerMenuEdit::sharedService()->MenuEditToTower(tower);
        upgradeRingOpen = true;
        // A tower under the finger wins over a free site that overlaps it, so the two rings do not
        // open on one tap.
        result = false;
        break;
    }
    return result;
}

// Opens the build ring over the centre of the free site under the point, not at the finger, and
// hides the upgrade ring.
void GameLayer::isShowTowerMenu(const Point& point) {
    Rect box;
    for (int i = 0; siteBox(i, box); ++i) {
        if (!box.containsPoint(point) || towerOnSite(i)) continue;
        // The ring is drawn by this layer, so it stands over the site at every zoom.
        TowerMenu::sharedService()->show(Point(box.getMidX(), box.getMidY()));
        if (TowerMenuEdit* ring = TowerMenuEdit::current()) ring->hide();
        return;
    }
}

// Shows a short sign where the player tapped, with one animation for walkable ground and another
// for the rest. The sprite is made for this tap and removes itself through doneRoadSignAnim.
void GameLayer::playRoadSignAnim(bool walkable, const Point& point) {
    Sprite* sign = frameSprite("DianJiDiMian_1.png");
    if (!sign) sign = Sprite::create();
    sign->setPosition(point);
    addChild(sign, kRoadSignZ);
    Animation* animation = AnimationCache::getInstance()->animationByName(walkable ? "biaozhuLv" : "biaozhuHui");
    if (!animation) {
        // Without an animation no callback would ever remove the sign, so it goes at once.
        doneRoadSignAnim(sign);
        return;
    }
    sign->runAction(Sequence::create(Animate::create(animation),
                                     CallFuncN::create(this, callfuncN_selector(GameLayer::doneRoadSignAnim))));
}

void GameLayer::doneRoadSignAnim(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// Builds a tower on the site at point and pays for it. A guided step is moved on first; after that
// a point off the sites, an occupied site or a failed creation ends the call with the money
// untouched.
void GameLayer::addTower(const Point& point, _TowerType kind) {
    for (const BuildStep& step : kBuildSteps) {
        if (step.step != tutorialStep) continue;
        if (tutorialArrow) tutorialArrow->setVisible(false);
        removeHudChild(step.mask);
        if (tutorialStep != 3 && tutorialLabel) tutorialLabel->setVisible(false);
        // The build the hint waited for: its hole is done with.
        tapLock = false;
        switch (step.then) {
        case AfterBuild::Scheduled: scheduleOnce(step.next, kTutorialDelay); break;
        case AfterBuild::WalkHint:
            newGameHelp(2);
            tutorialStep = 30;
            break;
        case AfterBuild::Guide35:
            showGuideEntry(35);
            tutorialStep = 67;
            break;
        }
        break;
    }

    const int money = battleData.money;
    const int site = siteAt(point);
    if (site < 0) {
        log("GameLayer: no build site at %.0f,%.0f, nothing built", static_cast<double>(point.x),
            static_cast<double>(point.y));
        return;
    }
    if (towerOnSite(site)) {
        log("GameLayer: site %d already has a tower, nothing built", site);
        return;
    }
    Tower* tower = Tower::TowerWithTowerType(kind);
    if (!tower) return;
    // The tower stands at the centre of its site, wherever inside the box the point was.
    const Point at = sitePoint(site);
    tower->setPosition(at);
    if (artScale() < 1.0f) tower->setScale(tower->getScale() * 0.5f);
    // A lower y is drawn in front, and the tag ties the tower to its site.
    addChild(tower, static_cast<int>(640.0f - at.y), kBuildSiteTagBase + site);
    if (SpriteFrame* built = SpriteFrameCache::getInstance()->getSpriteFrameByName("Building2.png"))
        buildSites[static_cast<size_t>(site)]->setDisplayFrame(built);
    const TowerBonus& bonus = towerBonuses[static_cast<size_t>(kind - kTowerArrow)];
    // Slots are filled in loadingGame from the lineup, so kind must lie between kTowerArrow and
    // the last slot.
    tower->setBonuses(bonus.damage, bonus.attackSpeed, bonus.range);
    tower->addExtraData();
    DataModel::getModel()->towers.push_back(tower);
    ++towersBuilt;
    // Subtracted in 64 bits and then clamped. The price is not compared with the money here, so
    // that is up to the caller: 50 less a price of 70 leaves -20.
    battleData.money = clampToInt(static_cast<long long>(money) - tower->getPrice());
    if (GameHUD* battleHud = hud()) battleHud->updateHUD(&battleData);
}

// Only gives the site its empty picture back. Taking the tower off the list and off the layer is
// the caller's part, and its tag must still be the one addTower gave it.
void GameLayer::removerTower(Tower* tower) {
    if (!tower) return;
    const int index = tower->getTag() - kBuildSiteTagBase;
    if (index < 0 || static_cast<size_t>(index) >= buildSites.size()) return;
    if (SpriteFrame* empty = SpriteFrameCache::getInstance()->getSpriteFrameByName("Building1.png"))
        buildSites[static_cast<size_t>(index)]->setDisplayFrame(empty);
}

// Must be called once per upgrade: UpgradeCheck waits for the count to be exactly 1.
void GameLayer::countUpgrade(bool branch) {
    ++upgrades;
    if (branch) ++branches;
    // The upgrade the tutorial's hole waited for.
    if (tutorialStep == 74) tapLock = false;
}

// --- tutorials

void GameLayer::removeHudChild(int tag) {
    if (GameHUD* battleHud = hud())
        if (battleHud->getChildByTag(tag)) battleHud->removeChildByTag(tag, true);
}

void GameLayer::showGuideEntry(int n) {
    GameHUD* battleHud = hud();
    if (!battleHud) return;
    DDGameGuide* guide = DDGameGuide::getIntance();
    // The guide is shared, so it is added only while it has no parent; its dialog can then be
    // changed in place.
    if (!guide->getParent()) battleHud->addChild(guide, kTutorialGuideZ);
    guide->setPosition(Point(0.0f, 0.0f));
    guide->showDialogBox(n);
}

void GameLayer::removeGameGuide() {
    DDGameGuide* guide = DDGameGuide::getIntance();
    // Leaves the guide alone when it hangs on anything but the current HUD.
    if (guide->getParent() && guide->getParent() == hud()) guide->removeFromParentAndCleanup(true);
}

// Points the player at one spot and locks touches to it. target is in layer coordinates and
// becomes a screen point, since the arrow, label and mask are children of the HUD. Arrow::New
// makes a fresh arrow, Again reuses the old one if there is one, and None leaves it alone. hole is
// the side of the square that takes touches.
void GameLayer::showTutorialHint(const Point& target, const char* text, const Point& labelOffset, float hole,
                                 int maskTag, Arrow arrow, bool freshHole) {
    GameHUD* battleHud = hud();
    if (!battleHud || !tutorialLabel) return;
    const Point at = toScreen(target);
    float arrowHeight = 0.0f;
    if (arrow == Arrow::New || (arrow == Arrow::Again && !tutorialArrow)) {
        if (tutorialArrow) tutorialArrow->removeFromParentAndCleanup(true);
        tutorialArrow = Sprite::create("JianTou.png");
        if (!tutorialArrow) tutorialArrow = Sprite::create();
        tutorialArrow->setAnchorPoint(Point(0.5f, 0.0f));
        if (artScale() < 1.0f) tutorialArrow->setScale(0.5f);
        battleHud->addChild(tutorialArrow, kArrowZ);
    }
    if (arrow != Arrow::None) {
        // Drops the bobbing of the last hint, which would otherwise go on moving the arrow away
        // from its new place.
        tutorialArrow->stopAllActions();
        tutorialArrow->setVisible(true);
        tutorialArrow->setPosition(Point(at.x, at.y + kHoleSize / 2.0f));
        arrowHeight = tutorialArrow->getContentSize().height;
    }
    tutorialLabel->setString(text);
    // For a target at (300, 200), an arrow 50 high and an offset of (5, 60), the label lands at
    // (305, 310). Without an arrow the height counts as 0.
    tutorialLabel->setPosition(Point(at.x + labelOffset.x, at.y + arrowHeight + labelOffset.y));
    tutorialLabel->setVisible(true);
    tapLock = true;
    // A square around the target: with (300, 200) and a hole of 80 it begins at (260, 160).
    // ccTouchesBegan tests it.
    tapRect = Rect(at.x - hole / 2.0f, at.y - hole / 2.0f, hole, hole);

    Sprite* stencil = holePicture.get();
    // The hole picture is normally kept and shared between hints. With freshHole a new one is made
    // and not stored.
    if (freshHole || !stencil) {
        stencil = Sprite::create("canClick.png");
        if (!stencil) stencil = Sprite::create();
        if (artScale() < 1.0f) stencil->setScale(0.5f);
        if (!freshHole) holePicture = stencil;
    }
    // A mask left with the same tag goes first; otherwise two would lie on each other and only one
    // would be found for removal.
    removeHudChild(maskTag);
    if (Sprite* mask = masked_sprite(darkPicture.get(), stencil, at)) {
        mask->setAnchorPoint(Point(0.0f, 0.0f));
        mask->setPosition(Point(0.0f, 0.0f));
        battleHud->addChild(mask, kMaskZ, maskTag);
    }
}

// Starts or continues a guide: 1, 5 and 10 open the guided levels with their first build hint, 2
// asks for a walk and 3 for the start button. The label, tutorial layer and pictures are made on
// first use and reused after that.
void GameLayer::newGameHelp(int n) {
    GameHUD* battleHud = hud();
    if (!battleHud) {
        log("GameLayer::newGameHelp(%d): no HUD", n);
        return;
    }
    if (!tutorialLabel) {
        tutorialLabel = LabelTTF::create("", "Arial-BoldMT", 20, Size(160.0f, 160.0f), TextHAlignment::CENTER,
                                         TextVAlignment::CENTER);
        tutorialLabel->setAnchorPoint(Point(0.5f, 0.5f));
        tutorialLabel->setVisible(false);
        battleHud->addChild(tutorialLabel, kTutorialLabelZ);
    }
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    if (!tutorial->getParent()) {
        tutorial->setAnchorPoint(Point(0.0f, 0.0f));
        tutorial->setPosition(Point(0.0f, 0.0f));
        battleHud->addChild(tutorial, kTutorialLayerZ);
        // Sits inside the parent test, so it runs when the tutorial is added and not for each
        // hint.
        tutorial->getEnemyData();
    }
    tutorial->removeTipButtons();
    if (!darkPicture) {
        darkPicture = Sprite::create("Image001.png");
        if (!darkPicture) darkPicture = Sprite::create();
        darkPicture->setScale(static_cast<float>(kDarkScale));
    }
    if (!holePicture) {
        holePicture = Sprite::create("canClick.png");
        if (!holePicture) holePicture = Sprite::create();
        if (artScale() < 1.0f) holePicture->setScale(0.5f);
    }

    // A map without the site a hint points at gets no hint (and no lock).
    const int site = n == 1 ? 2 : n == 5 ? 1 : 0;
    // The site numbers match those passed to sitePoint in the cases below. Leaving here keeps
    // tutorialStep and tapLock as they were, so play stays free.
    if ((n == 1 || n == 5 || n == 10) && static_cast<size_t>(site) >= buildSites.size()) {
        log("GameLayer: no build site %d for the tutorial", site);
        return;
    }
    switch (n) {
    case 1:
        tutorialStep = 1;
        showTutorialHint(sitePoint(2), kBuildHere, Point(5.0f, 60.0f), kHoleSize, 551, Arrow::New);
        tutorial->showNewbieTutorialView();
        tutorial->m_mapTutorial[DDGameTutorial::kFirstBuilding] = DDGameTutorial::kFlagDone;
        // Marks the first guide as running: a walk then brings up the start hint, and
        // startGameButton stores the guide as done and clears the mark.
        buildGuide = true;
        break;
    case 2: {
        const std::vector<Point>& points = DataModel::getModel()->skillPoints;
        if (points.size() <= static_cast<size_t>(kSecondSkillPoint)) {
            log("GameLayer: no skill point %d for the walking hint", kSecondSkillPoint);
            return;
        }
        showTutorialHint(points[kSecondSkillPoint], "点击路面可移动你的武将", Point(5.0f, 60.0f), kHoleSize,
                         kWalkHintMaskTag, Arrow::Again);
        break;
    }
    case 3: {
        // With no start button on the field the hint falls back to the centre of the screen.
        const Point at = startButton ? startButton->getPosition() : Point(480.0f, 320.0f);
        showTutorialHint(at, "点击这里开始游戏", Point(15.0f, 30.0f), kHoleSize * 0.8f, kStartHintMaskTag,
                         Arrow::Again);
        break;
    }
    case 5:
        tutorialStep = 51;
        showTutorialHint(sitePoint(1), kBuildHere, Point(5.0f, 20.0f), kHoleSize, 601, Arrow::New);
        break;
    case 10:
        tutorialStep = 71;
        showTutorialHint(sitePoint(0), kBuildHere, Point(5.0f, 20.0f), kHoleSize, 701, Arrow::New);
        break;
    // Other numbers leave before the arrow is given a second bobbing action.
    default: return;
    }
    if (tutorialArrow && tutorialArrow->isVisible()) {
        // Up 10 and down 10 over two seconds, so the arrow ends each round where it began and does
        // not drift.
        tutorialArrow->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(kBobTime, Point(0.0f, kBobHeight)), MoveBy::create(kBobTime, Point(0.0f, -kBobHeight)))));
    }
}

// Common part of the timed hints below. A missing site leaves tutorialStep unchanged, so the
// tables do not wait for a tap that cannot come.
void GameLayer::siteHint(int site, const char* text, int maskTag, int step) {
    if (static_cast<size_t>(site) >= buildSites.size()) {
        log("GameLayer: no build site %d for the tutorial", site);
        return;
    }
    showTutorialHint(sitePoint(site), text, Point(5.0f, 20.0f), kHoleSize, maskTag, Arrow::New);
    tutorialStep = step;
}

// Site, mask and step here and in the next six methods must equal a row of kTapSteps, in this case
// {4, 4, 557}; otherwise the tap would be refused or the mask would stay. The unused float is what
// the scheduler's callback type asks for.
void GameLayer::RangeTutorial(float) { siteHint(4, kBuildHere, 557, 4); }

void GameLayer::PoisonTowerTutorial(float) { siteHint(0, kBuildHere, 561, 11); }

void GameLayer::HintsTutorial(float) { siteHint(1, kBuildHere, 571, 21); }

void GameLayer::TrebuchetTowerTutorial(float) { siteHint(0, kBuildHere, 611, 61); }

void GameLayer::secondTrebuchetTowerTutorial(float) { siteHint(2, kBuildHere, 621, 63); }

void GameLayer::ArrowCatchTutorial(float) { siteHint(7, kBuildHere, 631, 65); }

// Site 0 carries the tower built in step 72, so this tap opens no build ring but the upgrade ring,
// and tapOnBattlefield goes on with showUpgradeHint.
void GameLayer::upgradeTowerGuide(float) { siteHint(0, "点击选择防御塔", 703, 73); }

// Looks for a row for the current step and does nothing without one, which is the normal case
// outside the guides. Moving the step on keeps a second tap from showing the same hint.
void GameLayer::showRingHint() {
    for (const RingStep& step : kRingSteps) {
        if (step.step != tutorialStep) continue;
        const Point target = sitePoint(step.site) + ringparts::offset(step.dx, step.dy);
        showTutorialHint(target, step.text, Point(step.labelOffset, 0.0f), kHoleSize, step.mask, Arrow::None);
        tutorialStep = step.next;
        return;
    }
}

// Points 60 above the centre of site 0, where the upgrade ring was just opened, and then polls for
// the upgrade.
void GameLayer::showUpgradeHint() {
    const Point target = sitePoint(0) + ringparts::offset(0.0f, 60.0f);
    showTutorialHint(target, "主公，您可以升级这个箭塔到二级，让它拥有更大的攻击能力。", Point(-140.0f, 0.0f),
                     kHoleSize, kUpgradeHintMaskTag, Arrow::None, true);
    tutorialStep = 74;
    schedule(schedule_selector(GameLayer::UpgradeCheck), kUpgradeCheckInterval);
}

// Polls four times a second until the first upgrade is counted. Setting step 75 at the end makes
// each later call return at once.
void GameLayer::UpgradeCheck(float) {
    if (tutorialStep != 74 || upgrades != 1) return;
    if (tutorialArrow) tutorialArrow->setVisible(false);
    removeHudChild(kUpgradeHintMaskTag);
    if (tutorialLabel) tutorialLabel->setVisible(false);
    showGuideEntry(41);
    tutorialStep = 75;
}

// --- restart, leaving, going

void GameLayer::resetLayer() {
    // Empties the shared lists of whatever battle filled them. Each list is copied and cleared
    // before its nodes are removed, so code that runs during a removal finds no dying node and
    // cannot change the list being walked.
    unschedule(schedule_selector(GameLayer::gameLogic));
    DataModel* model = DataModel::getModel();
    const std::vector<Enemy*> enemies = model->enemies;
    model->enemies.clear();
    for (Enemy* enemy : enemies) {
        enemy->setEnemyState(kEnemyDead);
        enemy->removeFromParentAndCleanup(true);
    }
    const std::vector<Tower*> towers = model->towers;
    model->towers.clear();
    for (Tower* tower : towers) tower->removeFromParentAndCleanup(true);
    // The ring may still point at a tower removed just above, so it has to let go.
    if (TowerMenuEdit* upgradeRing = TowerMenuEdit::current()) upgradeRing->dropTower();
    upgradeRingOpen = false;
    const std::vector<Projectile*> projectiles = model->projectiles;
    model->projectiles.clear();
    for (Projectile* projectile : projectiles) projectile->removeFromParentAndCleanup(true);
    // The pointers go before m_waves drops the waves they lead to.
    model->waves.clear();
    m_waves.clear();
    // The hero's target was among the enemies removed above.
    if (hero) hero->setClosestEnemy(nullptr);
    for (Skill* skill : model->skills) skill->removeFromParentAndCleanup(true);
    model->skills.clear();
}

// Replays the same battle on the same layer: counters, money and health start again and enemies,
// towers and projectiles go, while the map, lanes, waves, skills and hero stay. The waves can be
// reused because the place within them is kept in waveIndex, groupIndex and enemyIndex.
void GameLayer::resetGame() {
    waveIndex = 0;
    waveNumber = 1;
    groupIndex = enemyIndex = 0;
    started = false;
    waitingForWave = false;
    kills = eliteKills = skillsUsed = towersBuilt = upgrades = branches = 0;
    upgradeRingOpen = false;
    TowerMenu::sharedService()->hide();
    // The towers go below: the upgrade ring lets go of its own.
    TowerMenuEdit::sharedService()->dropTower();
    if (startButton && !g_bMMVersion) startButton->setVisible(true);
    resetSpawner();

    DataModel* model = DataModel::getModel();
    const std::vector<Projectile*> projectiles = model->projectiles;
    model->projectiles.clear();
    for (Projectile* projectile : projectiles) projectile->removeFromParentAndCleanup(true);
    const std::vector<Enemy*> enemies = model->enemies;
    model->enemies.clear();
    for (Enemy* enemy : enemies) {
        // Done while the enemy is still whole and on the layer, so whatever aims at it lets go
        // before it is removed.
        enemy->releaseAimers();
        enemy->setEnemyState(kEnemyDead);
        enemy->removeFromParentAndCleanup(true);
    }
    const std::vector<Tower*> towers = model->towers;
    model->towers.clear();
    for (Tower* tower : towers) tower->removeFromParentAndCleanup(true);

    battleData.currentWave = 1;
    battleData.health = clampToInt(setupData.Hp);
    battleData.money = clampToInt(setupData.money);
    battleData.waveCount = static_cast<int>(setupData.wave.size());
    castleHealth = startHealth = battleData.health;
    battleOver = false;
    resultState = kGameRunning;
    // During loading the phase is left alone; setting Ready there would make loadingCallBack
    // ignore the remaining pictures.
    if (m_phase == Phase::Running || m_phase == Phase::Over) m_phase = Phase::Ready;
    if (GameHUD* battleHud = hud()) {
        battleHud->initSymbol(battleData);
        battleHud->updateHUD(&battleData);
        battleHud->cd1Update(0.0f);
        battleHud->cd2Update(0.0f);
        battleHud->cd3Update(0.0f);
        battleHud->battleRestarted();
    }

    SpriteFrame* empty = SpriteFrameCache::getInstance()->getSpriteFrameByName("Building1.png");
    for (Sprite* site : buildSites)
        if (empty) site->setDisplayFrame(empty);

    if (hero) {
        Point spot;
        const auto lane = model->lanes.find(1);
        if (lane != model->lanes.end() && !lane->second.empty()) spot = lane->second[lane->second.size() / 2];
        hero->setPosition(spot);
        // The same depth rule as in gameLogic: 640 less y.
        hero->setZOrder(static_cast<int>(640.0f - spot.y));
    }
    // A wait left over from the old run would raise waveNumber in the new one and skip its first
    // wave.
    unschedule(schedule_selector(GameLayer::waveWait));
}

// Type 1 leads to the stage menu and type 2 to the system menu; other values do nothing.
void GameLayer::quitGame(int type) {
    if (type != 1 && type != 2) return;
    // The registry is emptied before the next screen loads its own pictures.
    RubbishBin::getInstance()->clearBin();
    Scene* next = type == 1 ? StageMenu::scene() : SysMenu::scene();
    if (next) Director::getInstance()->replaceScene(next);
}

// Takes this layer out of the model only while it is still the registered battle, so a newer
// battle keeps its place. Both onExit and the destructor call it, and the second call finds
// nothing to do.
void GameLayer::leaveRouting() {
    DataModel* model = DataModel::getModel();
    if (model->getBattle() != this) return;
    model->clearBattle(this);
    if (model->getSceneId() == DataModel::kSceneBattle) model->setSceneId(DataModel::kSceneNone);
}

void GameLayer::onExit() {
    // Replies and pictures that come in from now on find no battle.
    m_left = true;
    leaveRouting();
    Layer::onExit();
}

// Hands back the shared parts and cleans this battle out of the model. It has to happen in this
// body: the children are still attached here, and the parent tests below depend on that.
GameLayer::~GameLayer() {
    m_left = true;
    leaveRouting();
    // The shared parts go only when they are still this battle's.
    if (CDDWarnOrPrompt::intance &&
        (!CDDWarnOrPrompt::intance->getParent() || CDDWarnOrPrompt::intance->getParent() == this))
        CDDWarnOrPrompt::removePrompt();
    if (GameMap::_gameMap && (!GameMap::_gameMap->getParent() || GameMap::_gameMap->getParent() == this)) {
        // Taken off the layer first, so no child pointer is left to a map that onDelete gives up.
        if (GameMap::_gameMap->getParent()) GameMap::_gameMap->removeFromParentAndCleanup(true);
        GameMap::onDelete();
    }
    TowerMenu::onDelete();
    TowerMenuEdit::onDelete();
    GameHUD::closedHUD();

    FFSoundManager* sound = FFSoundManager::getIntance();
    sound->stopBgMu();
    sound->playBackGoundByName("BGM10002.mp3");
    if (!DDPlayMusic::getIntance()->isMusicOn()) sound->pauseBgMu();
    sound->removSoundCacheTower(0);
    for (const auto& record : DataModel::getModel()->stageRecord.Skill)
        sound->removSoundCacheSkill(clampToInt(record.ID));

    DataModel* model = DataModel::getModel();
    // Another battle may have put its own hero there by now.
    if (model->heroTD == hero) model->heroTD = nullptr;
    // The lists keep no reference: take out what this battle made.
    if (!m_waves.empty() && !model->waves.empty() && model->waves.front() == m_waves.front().get())
        model->waves.clear();
    std::vector<Skill*>& skills = model->skills;
    // Removes only skills whose parent is this layer and keeps those of a newer battle. Towers and
    // projectiles are treated the same way below.
    skills.erase(
        std::remove_if(skills.begin(), skills.end(), [this](Skill* skill) { return skill->getParent() == this; }),
        skills.end());
    std::vector<Tower*>& towers = model->towers;
    towers.erase(
        std::remove_if(towers.begin(), towers.end(), [this](Tower* tower) { return tower->getParent() == this; }),
        towers.end());
    std::vector<Projectile*>& projectiles = model->projectiles;
    projectiles.erase(std::remove_if(projectiles.begin(), projectiles.end(),
                                     [this](Projectile* shell) { return shell->getParent() == this; }),
                      projectiles.end());
    enemyScales.clear();
}

// --- the loop

void GameLayer::startGameButton(Ref*) {
    // A lock at this point means the start hint is up, so its mask goes with the press.
    if (tapLock) {
        if (GameHUD* battleHud = hud()) battleHud->removeChildByTag(kStartHintMaskTag);
    }
    // This is what lets gameLogic past its first line; the next tick spawns the first enemy, as
    // lastSpawnTick is still 0.
    started = true;
    m_phase = Phase::Running;
    tapLock = false;
    if (startButton) startButton->setVisible(false);
    if (tutorialLabel) tutorialLabel->setVisible(false);
    if (buildGuide) {
        // Stores the first guide as done, and the next line sets the same flag in memory.
        DDGameTutorial::getIntance()->updateTutorialDB(DDGameTutorial::kFirstBuilding);
        DDGameTutorial::getIntance()->m_mapTutorial[DDGameTutorial::kFirstBuilding] = DDGameTutorial::kFlagDone;
        if (tutorialArrow) tutorialArrow->setVisible(false);
    }
    buildGuide = false;
}

int64_t GameLayer::millisecondNow() { return Clock::timeOfDayMillis(); }

// Runs 60 times a second. It calls addTarget whenever the current interval has passed, keeps the
// drawing order in line with the positions, and brings up the first skill guide.
void GameLayer::gameLogic(float) {
    if (!started) return;
    Wave* wave = getCurrentWave();
    // A pause after a spent group goes before the wave's spawn rate. Without a wave the interval
    // is 0 and addTarget is asked on each tick.
    const float interval = std::fabs(fGroupInterval) > 0.001f ? fGroupInterval : (wave ? wave->getSpawnRate() : 0.0f);
    const double now = static_cast<double>(millisecondNow());
    float timeScale = Director::getInstance()->getScheduler()->getTimeScale();
    // Written this way round so that NaN is caught along with 0 and negatives; the division below
    // needs a positive scale.
    if (!(timeScale > 0.0f)) timeScale = 1.0f;
    // The clock is real time, so fast play has to shorten the wait itself: 2 seconds at time scale
    // 2 are 1000 ms.
    if (lastSpawnTick == 0.0 || now - lastSpawnTick >= static_cast<double>(interval) * 1000.0 / timeScale) {
        addTarget();
        lastSpawnTick = now;
    }

    // Whoever stands lower on the screen is drawn in front: y 200 gives order 440, y 400 gives
    // 240.
    if (hero && hero->getParent())
        hero->getParent()->reorderChild(hero, static_cast<int>(640.0f - hero->getPositionY()));
    DataModel* model = DataModel::getModel();
    for (Enemy* enemy : model->enemies) {
        if (enemy->getEnemyState() != kEnemyDead && enemy->getParent())
            enemy->getParent()->reorderChild(enemy, static_cast<int>(640.0f - enemy->getPositionY()));
    }
    // Skill guide for a level 1 player: it comes in wave 2 when the first listed enemy is at
    // waypoint 3. If another guide is still open it waits, and the flag keeps it from coming
    // twice.
    if (waveNumber == 2 && g_iPlayerLevel == 1 && !model->enemies.empty() &&
        model->enemies.front()->getCurWaypoint() == 3) {
        DDGameTutorial* tutorial = DDGameTutorial::getIntance();
        DDGameGuide* guide = DDGameGuide::getIntance();
        GameHUD* battleHud = hud();
        if (tutorial->m_mapTutorial[DDGameTutorial::kFirstSkill] == DDGameTutorial::kFlagPending && battleHud &&
            !guide->getParent()) {
            battleHud->addChild(guide, kTutorialGuideZ);
            guide->setPosition(Point(0.0f, 0.0f));
            guide->showDialogBox(4);
            tutorial->updateTutorialDB(DDGameTutorial::kFirstSkill);
            tutorial->m_mapTutorial[DDGameTutorial::kFirstSkill] = DDGameTutorial::kFlagDone;
        }
    }
}

// waveIndex counts from 0 while waveNumber counts from 1; waveWait moves both together. Null means
// the waves have run out.
Wave* GameLayer::getCurrentWave() {
    const std::vector<Wave*>& waves = DataModel::getModel()->waves;
    if (waveIndex < 0 || static_cast<size_t>(waveIndex) >= waves.size()) return nullptr;
    return waves[static_cast<size_t>(waveIndex)];
}

Wave* GameLayer::getNextWave() {
    ++waveIndex;
    return getCurrentWave();
}

// Does one thing per call. For a group of three ids, calls 1 to 3 spawn an enemy each, call 4
// closes the group and sets its pause, and the next call begins the following group. When all
// groups are spent it checks for victory or for the next wave.
void GameLayer::addTarget() {
    if (waveNumber > static_cast<int>(setupData.wave.size())) return;
    Wave* wave = getCurrentWave();
    if (!wave) return;
    const std::vector<game_data::_class_wave::_class_enem>& groups = wave->waveData().enem;
    if (static_cast<size_t>(groupIndex) < groups.size()) {
        battleData.currentWave = waveNumber;
        if (GameHUD* battleHud = hud()) battleHud->updateHUD(&battleData);
        const game_data::_class_wave::_class_enem& group = groups[static_cast<size_t>(groupIndex)];
        if (static_cast<size_t>(enemyIndex) < group.ID.size()) {
            oldwp = static_cast<int>(Random::next() % 3);
            const long long entrance = group.waypoint;
            // Entrances 1 to 4 own three lanes each: entrance 2 with pick 1 gives 1 + 1 + 3 = lane
            // 5, and the highest is 12. Any other entrance uses the bare pick, 0 to 2.
            const int lane = entrance >= 1 && entrance <= 4 ? oldwp + 1 + 3 * static_cast<int>(entrance - 1) : oldwp;
            // Ends the pause of the previous group, so that the group's own time set on the next
            // line paces the enemies after this one.
            fGroupInterval = 0.0f;
            wave->setSpawnRate(static_cast<float>(group.time));
            const long long id = group.ID[static_cast<size_t>(enemyIndex)];
            DDGameTutorial::getIntance()->showNewEnemyInfoView(clampToInt(id));
            // The same border as in enemyRecord: ids from 1000 up get the boss warning.
            if (id > 999) CDDWarnOrPrompt::sharedWarnOrPromt()->popUpBossWarn(Point(480.0f, 320.0f));
            Enemy* enemy = Enemy::EnemyWithEnemyType(id, lane);
            // Moved on before the null test, so an enemy that cannot be made is passed over and
            // not tried again for ever.
            ++enemyIndex;
            // An enemy that cannot be made (no record, no lane) is left out.
            if (!enemy) return;
            enemy->setPosition(enemy->getStPoint());
            enemy->FollowPathMove();
            addChild(enemy, kEnemyZ);
            enemy->setEntranceGroup(clampToInt(entrance));
            const auto scaled = enemyScales.find(id);
            // A scale from the database is used as it stands; only the default is adjusted to the
            // window.
            enemy->setScale(scaled != enemyScales.end() ? scaled->second : kDefaultEnemyScale * artScale());
            DataModel::getModel()->enemies.push_back(enemy);
        } else {
            // After the last group this pause stays in force, so the checks for victory or the
            // next wave also come at this interval.
            fGroupInterval = static_cast<float>(group.wtime);
            ++groupIndex;
            enemyIndex = 0;
            wave->setSpawnRate(kSpentGroupRate);
        }
    } else if (waveNumber == battleData.waveCount) {
        // The last wave is won only when the field is empty. battleOver keeps a lost battle from
        // being won afterwards and a won one from ending twice.
        if (DataModel::getModel()->enemies.empty() && !battleOver) endBattle(kGameWon);
    } else if (!waitingForWave) {
        checkTarget();
    }
}

// Starts the wait for the next wave once the field is empty. waitingForWave keeps addTarget from
// starting a second wait while this one runs.
void GameLayer::checkTarget() {
    if (!DataModel::getModel()->enemies.empty() || waveNumber >= battleData.waveCount) return;
    if (waveNumber < 1 || static_cast<size_t>(waveNumber) > setupData.wave.size()) return;
    waitingForWave = true;
    // waveNumber counts from 1, so this is the wait of the wave just cleared, not of the one to
    // come.
    const double wait = setupData.wave[static_cast<size_t>(waveNumber - 1)].w_time;
    scheduleOnce(schedule_selector(GameLayer::waveWait), static_cast<float>(wait));
}

// Moves on to the next wave. The group and enemy places go back to 0 along with the number, since
// they refer to the wave in hand.
void GameLayer::waveWait(float) {
    ++waveNumber;
    if (GameHUD* battleHud = hud()) battleHud->updateSymbol(waveNumber);
    groupIndex = enemyIndex = 0;
    waitingForWave = false;
    unschedule(schedule_selector(GameLayer::waveWait));
    getNextWave();
}

// Mode 0 adds the amount and any other mode takes it away; a nonzero enemyId also counts a kill,
// an elite one above 99. The sum is done in 64 bits and clamped, so it cannot wrap.
void GameLayer::updateGameMoney(int amount, int mode, int enemyId) {
    const long long money =
        static_cast<long long>(battleData.money) + (mode == 0 ? amount : -static_cast<long long>(amount));
    battleData.money = clampToInt(money);
    if (GameHUD* battleHud = hud()) battleHud->updateHUD(&battleData);
    if (enemyId != 0) {
        ++kills;
        if (enemyId > 99) ++eliteKills;
    }
    // The open ring is refreshed after the change of money; the build ring is asked first and the
    // upgrade ring only if that one is not showing.
    TowerMenu* buildRing = TowerMenu::sharedService();
    if (buildRing->isVisible() && buildRing->getParent()) {
        buildRing->RefreshUI(1);
    } else {
        TowerMenuEdit* upgradeRing = TowerMenuEdit::sharedService();
        if (upgradeRing->isVisible() && upgradeRing->getParent()) upgradeRing->updateDisplay();
    }
}

// Does nothing while isVisibleCastle is set. Otherwise health drops but not below 0, so 3 less 5
// gives 0, and reaching 0 loses the battle unless it is already over.
void GameLayer::takeDamageToCastle(int damage) {
    if (isVisibleCastle) return;
    const long long health = static_cast<long long>(battleData.health) - damage;
    playJinChengAnim();
    battleData.health = clampToInt(std::max(0LL, health));
    if (GameHUD* battleHud = hud()) battleHud->updateHUD(&battleData);
    // endBattle hands castleHealth to the result screen, so it must be up to date before the call
    // below.
    castleHealth = battleData.health;
    if (battleData.health == 0 && !battleOver) endBattle(kGameLost);
}

// startHealth is no upper limit here; only the range of an int is.
void GameLayer::addCastleHealth(int amount) {
    battleData.health = clampToInt(static_cast<long long>(battleData.health) + amount);
    if (GameHUD* battleHud = hud()) battleHud->updateHUD(&battleData);
}

void GameLayer::addCountersToTotals() {
    totalKills += kills;
    totalEliteKills += eliteKills;
    totalSkillsUsed += skillsUsed;
    totalTowersBuilt += towersBuilt;
    totalUpgrades += upgrades;
}

// Adds up the totals, hands the result to the HUD and closes the battle. It does not look at
// battleOver itself, so callers test it first; otherwise the totals would grow twice.
void GameLayer::endBattle(GAME_STATE state) {
    addCountersToTotals();
    resultState = state;
    GAME_STATE_STRUCT values;
    values.castleHealth = castleHealth;
    values.startHealth = startHealth;
    values.difficulty = difficulty;
    values.lv = lv;
    values.city = city;
    if (GameHUD* battleHud = hud()) battleHud->showGameOverScene(state, values);
    battleOver = true;
    m_phase = Phase::Over;
}

// Shows the marker at the castle for one run of the animation and has doneplayJinChengAnim hide
// it.
void GameLayer::playJinChengAnim() {
    if (!castleMarker) return;
    castleMarker->setVisible(true);
    Animation* entering = AnimationCache::getInstance()->animationByName("JinChengAnim");
    if (!entering) {
        castleMarker->setVisible(false);
        return;
    }
    // A second hit during the animation starts it afresh. The old run's closing callback goes too,
    // as it would hide the marker in the middle of the new run.
    castleMarker->stopAllActions();
    castleMarker->runAction(Sequence::create(
        Animate::create(entering), CallFuncN::create(this, callfuncN_selector(GameLayer::doneplayJinChengAnim))));
}

void GameLayer::doneplayJinChengAnim(Node* node) {
    if (node) node->setVisible(false);
}

void GameLayer::showAchievementInfo() {
    addCountersToTotals();
    // A missing picture leaves the panel without that part and does not stop it from being shown.
    Layer* layer = Layer::create();
    if (Sprite* back = Sprite::create("弹出底_bg.png")) {
        back->setPosition(Point(240.0f, 266.0f));
        layer->addChild(back);
    }
    if (Sprite* title = Sprite::create("出神入化.png")) {
        title->setPosition(Point(155.0f, 265.0f));
        layer->addChild(title);
    }
    addChild(layer, 360);
}
