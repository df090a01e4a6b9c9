/*
 * Shows the sign-in reward board and keeps it in step with the server. setData asks for the board,
 * and onRequestCompleted turns each day record into a RewardItem; in test builds a further request
 * moves the count on, and its reply clears the cells and loads the board again. Replies to both
 * requests arrive in the same handler and are told apart by their id. m_cells holds its own
 * reference to each cell, and closing passes the result on to the castle.
 */
#include "game/items/rewards/LoginReward_Scene.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemLabel.h"
#include "engine/resources/TextureCache.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/rewards/RewardItem.h"
#include "game/items/rewards/RewardParts.h"

using namespace engine;

namespace {
constexpr int kCellZ = 110;
}  // namespace

LoginReward_Scene* LoginReward_Scene::create() { return createWithInit<LoginReward_Scene>(); }

LoginReward_Scene::~LoginReward_Scene() {
    // Gives back the reference taken when the cell was stored; clearCells empties the list, so no
    // cell is released twice.
    for (RewardItem* cell : m_cells) cell->release();
}

bool LoginReward_Scene::init() {
    if (!ModalLayer::init()) return false;
    setContentSize(Size(960, 640));
    setAnchorPoint(Point(0, 0));
    initUI();
    // With a delay of 0 the request goes out from the scheduler after init has returned, not
    // during construction.
    scheduleOnce(schedule_selector(LoginReward_Scene::setData), 0.0f);
    setTouchEnabled(true);
    return true;
}

void LoginReward_Scene::initUI() {
    gemscreen::addArt(this, "DengLuJiangLi_Kuang.png", Point(0, 0), 100, true);
    Menu* menu = rewardparts::closeMenu(this, menu_selector(LoginReward_Scene::closeLayer));
    // The test build's button that moves the server's sign-in count on.
    if (g_bTestVersion) {
        if (LabelTTF* text = LabelTTF::create("增加一天", "HeiTi", 30)) {
            m_pAddDay = MenuItemLabel::create(text, this, menu_selector(LoginReward_Scene::addLoginDays));
            m_pAddDay->setPosition(Point(783, 485));
            menu->addChild(m_pAddDay);
        }
    }
    addChild(menu, 110);
}

void LoginReward_Scene::setData(float /*dt*/) {
    // Reset before asking, so closing before an answer does not act on a count from an earlier
    // board.
    g_iLoginReward = 0;
    const std::string path = gemscreen::path("/?ct=reward&usersn=%s");
    rewardparts::send(path, this, httpresponse_selector(LoginReward_Scene::onRequestCompleted));
}

// Leaves the list empty and may run at any time, also before the first board.
void LoginReward_Scene::clearCells() {
    for (RewardItem* cell : m_cells) {
        // Removal drops the parent's reference; the one held by m_cells keeps the cell valid until
        // the release that follows.
        cell->removeFromParentAndCleanup(true);
        cell->release();
    }
    m_cells.clear();
}

void LoginReward_Scene::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Json::Value root;
    int id = 0;
    if (!HttpPost::readOkEnvelope(HttpPost::getResponseString(response), root, id)) return;
    // This reply only confirms the change, so the days are fetched anew with a second request.
    if (id == kAddDayReply) {
        clearCells();
        setData();
        return;
    }
    if (id != kBoardReply) {
        log("http unexpected id: %d", id);
        return;
    }
    const Json::Value* data = JsonField::member(root, "data");
    if (!data || !data->isArray()) {
        log("sign-in board without days");
        return;
    }
    // A second board reply replaces the days instead of stacking them.
    clearCells();
    g_iLoginReward = 0;
    // Takes the smaller of the two counts: a short board shows fewer cells, and a long one is cut
    // at kDays.
    const unsigned n = data->size() < static_cast<unsigned>(kDays) ? data->size() : static_cast<unsigned>(kDays);
    for (unsigned i = 0; i < n; ++i) {
        const Json::Value& day = (*data)[i];
        if (!day.isObject()) {
            log("sign-in day %u is no record", i + 1);
            // The slot stays empty, since positions follow the index i and not the number of cells
            // made.
            continue;
        }
        // These starting values are what the cell gets for a field that numberMember does not
        // fill, so a day without a state counts as still to come.
        int dayId = 0, date = 0, type = 0, num = 0, state = RewardItem::kToCome;
        gemscreen::numberMember(day, "id", dayId);
        gemscreen::numberMember(day, "date", date);
        gemscreen::numberMember(day, "type", type);
        gemscreen::numberMember(day, "num", num);
        gemscreen::numberMember(day, "state", state);
        RewardItem* cell = RewardItem::Create(dayId, date, type, num, state);
        if (!cell) continue;
        // The first six days form a row 130 apart, from x 90 to 90 + 130 * 5 = 740; the next one
        // stands apart at (567, 300).
        cell->setPosition(i < 6 ? Point(90 + 130 * static_cast<float>(i), 100) : Point(567, 300));
        addChild(cell, kCellZ);
        // Needed because m_cells stores plain pointers: without it a cell removed from the layer
        // could be freed while still listed.
        cell->retain();
        m_cells.push_back(cell);
    }
    if (data->size() > static_cast<unsigned>(kDays)) log("sign-in board: %u days, %d shown", data->size(), kDays);
}

void LoginReward_Scene::addLoginDays(Ref* /*sender*/) {
    // A request of the test server only: never sent from a player's build.
    if (!g_bTestVersion) {
        log("sign-in board: adding a day is for test builds only");
        return;
    }
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const std::string path = gemscreen::path("/?ct=test&ac=check_in&usersn=%s");
    rewardparts::send(path, this, httpresponse_selector(LoginReward_Scene::onRequestCompleted));
}

void LoginReward_Scene::closeLayer(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Holds the layer until the method ends, so removal from the parent cannot destroy it while
    // its own code runs.
    RefPtr<LoginReward_Scene> keep(this);
    TextureCache* cache = TextureCache::getInstance();
    for (const char* name : {"DengLuJiangLi_Kuang.png", "s_back-hd.png", "s_back_click-hd.png"})
        cache->removeTextureForKey(name);
    // Done while the cells are still in the list and attached, before the layer is taken down.
    for (RewardItem* cell : m_cells) cell->releaseTexture();
    if (CMyCastle* castle = dynamic_cast<CMyCastle*>(getParent())) {
        castle->updateMoney();
        castle->hideRewardTutorial();
        // The castle's animation keeps running while g_iLoginReward is 1 or more.
        if (g_iLoginReward < 1) castle->stopLoginRewardAnimation();
    }
    removeFromParentAndCleanup(true);
}
