/*
 * Opens the level reward list, asks the server for the milestones and shows the answer in a table.
 * The decoded records form one list shared with the table and its rows, so a collect made in a row
 * changes the same record everywhere. g_iLevelReward counts the collectable records: it is set
 * here, lowered by the rows, and read on closing to decide whether the castle's animation stops.
 */
#include "game/items/rewards/PlayerLvReward_Scene.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/resources/TextureCache.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/rewards/PlayerLvReward_Table.h"
#include "game/items/rewards/RewardParts.h"

using namespace engine;

PlayerLvReward_Scene* PlayerLvReward_Scene::create() { return createWithInit<PlayerLvReward_Scene>(); }

bool PlayerLvReward_Scene::init() {
    if (!ModalLayer::init()) return false;
    initUI();
    // Scheduled instead of called, so the request goes out after init is done.
    scheduleOnce(schedule_selector(PlayerLvReward_Scene::setData), 0.0f);
    setTouchEnabled(true);
    return true;
}

void PlayerLvReward_Scene::initUI() {
    setContentSize(Size(960, 640));
    setAnchorPoint(Point(0, 0));
    gemscreen::addArt(this, "ZhuGongShengJiJiangLi_Kuang.png", Point(0, 0), 0, true);
    Menu* menu = rewardparts::closeMenu(this, menu_selector(PlayerLvReward_Scene::closeLayer));
    addChild(menu, 1);
}

void PlayerLvReward_Scene::setData(float /*dt*/) {
    g_iLevelReward = 0;
    const std::string path = gemscreen::path("/?ct=reward&ac=lvlist&usersn=%s");
    rewardparts::send(path, this, httpresponse_selector(PlayerLvReward_Scene::onRequestCompleted));
}

void PlayerLvReward_Scene::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Json::Value root;
    // A failed or foreign reply ends here and leaves a table that is already shown as it is.
    if (!HttpPost::readOkReply(HttpPost::getResponseString(response), kListReply, root)) return;
    const Json::Value* data = JsonField::member(root, "data");
    if (!data || !data->isArray()) {
        log("level reward list without records");
        return;
    }
    // A second list replaces the first.
    if (m_pTable) {
        m_pTable->removeFromParentAndCleanup(true);
        m_pTable = nullptr;
    }
    // Counted afresh for each list; without the reset, two replies with three collectable records
    // would give 6.
    g_iLevelReward = 0;
    auto records = std::make_shared<PlayerLvRewardArray>();
    // Stops at the end of the data or at the limit. Of 250 records sent, 200 are decoded, and the
    // other 50 are neither shown nor counted.
    for (unsigned i = 0; i < data->size() && records->size() < kMaxRecords; ++i) {
        RefPtr<PlayerLvRewardVO> record(PlayerLvRewardVO::create());
        record->decode((*data)[i]);
        if (record->state == 0) ++g_iLevelReward;
        records->push_back(record);
    }
    if (data->size() > kMaxRecords) log("level rewards: %u records, %zu shown", data->size(), kMaxRecords);
    m_records = records;
    m_pTable = PlayerLvReward_Table::create(records);
    if (!m_pTable) return;
    // One row height per record: 10 records give 900, while the visible window of the table view
    // stays 400 high.
    m_pTable->setContentSize(
        Size(PlayerLvReward_Table::kWidth, PlayerLvReward_Table::kRowHeight * static_cast<float>(records->size())));
    m_pTable->setPosition(Point(130, 100));
    addChild(m_pTable, 1);
}

void PlayerLvReward_Scene::closeLayer(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Removal from the parent may drop the last reference, so this one keeps the scene alive until
    // the method returns.
    RefPtr<PlayerLvReward_Scene> keep(this);
    TextureCache* cache = TextureCache::getInstance();
    for (const char* name :
         {"ZhuGongShengJiLingQu_Kuang.png", "Collect_Button.png", "Collect_Button_click.png",
          "Collect_Button_black.png", "ZhuGongShengJiJiangLi_Kuang.png", "s_back-hd.png", "s_back_click-hd.png"})
        cache->removeTextureForKey(name);
    m_records.reset();
    // Must come before the removal, since it finds the castle through getParent. Under another
    // kind of parent these steps are skipped.
    if (CMyCastle* castle = dynamic_cast<CMyCastle*>(getParent())) {
        castle->updateMoney();
        castle->showRewardTutorial();
        // With even one milestone left to collect, the animation goes on.
        if (g_iLevelReward < 1) castle->stopLevelRewardAnimation();
    }
    removeFromParentAndCleanup(true);
}
