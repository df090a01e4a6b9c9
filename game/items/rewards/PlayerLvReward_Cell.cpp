/*
 * Builds one row of the level reward list from its record and runs the collect request for it. The
 * record's state decides between a button, a greyed picture and a label, and the gifts follow from
 * left to right. A press sends the request; a good reply then changes the record, the row and the
 * global counters together. The record is shared with the list, so a row built later from it shows
 * the new state.
 */
#include "game/items/rewards/PlayerLvReward_Cell.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/model/ItemArt.h"
#include "game/items/popups/PopupSupport.h"
#include "game/items/rewards/PlayerLvReward_Item.h"
#include "game/items/rewards/RewardParts.h"

using namespace engine;

namespace {
const Point kButtonAt(613, 41);

// The collect button's menu: it takes a touch only where the table view's
// clip lets the row show, so a row half out of sight cannot be collected
// by a tap beside the list.
class ViewClippedMenu : public Menu {
public:
    static ViewClippedMenu* create() { return createWithInit<ViewClippedMenu>(); }

    // Climbs to the nearest ScrollView above the menu and refuses a touch outside its visible
    // rectangle. Without such a parent it acts as a plain Menu.
    bool ccTouchBegan(Touch* touch) override {
        for (Node* node = getParent(); node; node = node->getParent()) {
            if (auto* view = dynamic_cast<ScrollView*>(node)) {
                if (!view->getViewRect().containsPoint(touch->getLocation())) return false;
                break;
            }
        }
        return Menu::ccTouchBegan(touch);
    }

protected:
    friend struct engine::Factory;
    ViewClippedMenu() = default;
};

}  // namespace

PlayerLvReward_Cell* PlayerLvReward_Cell::create(PlayerLvRewardVO* record) {
    PlayerLvReward_Cell* cell = createWithInit<PlayerLvReward_Cell>();
    if (!cell) return nullptr;
    cell->setData(record);
    cell->initView();
    return cell;
}

void PlayerLvReward_Cell::initView() {
    setContentSize(Size(702, 82));
    setAnchorPoint(Point(0, 0));
}

// Call it once per row, as it adds children and removes none. A null record leaves the row empty.
void PlayerLvReward_Cell::setData(PlayerLvRewardVO* record) {
    m_record = record;
    if (!record) return;
    m_level = record->level;
    m_state = record->state;
    m_daoBi = record->DaoBi;
    m_yuanBao = record->YuanBao;

    gemscreen::addArt(this, "ZhuGongShengJiLingQu_Kuang.png", Point(0, 0), 0, true);
    // In UTF-8 the fixed text takes 16 bytes and a long long at most 20 characters, so 64 bytes
    // hold any level.
    char text[64];
    std::snprintf(text, sizeof text, "升级到%lld级 送", m_level);
    m_pLevel = LabelTTF::create(text, "Arial-BoldMT", 20, Size(146, 77), TextHAlignment::RIGHT, TextVAlignment::CENTER);
    if (m_pLevel) {
        m_pLevel->setPosition(Point(73, 41));
        addChild(m_pLevel);
    }
    // The default branch takes state 1 and also any unknown value, so an unexpected state never
    // offers a button.
    switch (m_state) {
    case 0:
        RubbishBin::getInstance()->addTexturePathToBin("Collect_Button.png");
        RubbishBin::getInstance()->addTexturePathToBin("Collect_Button_click.png");
        if (MenuItemImage* button = MenuItemImage::create("Collect_Button.png", "Collect_Button_click.png", this,
                                                          menu_selector(PlayerLvReward_Cell::collectReward))) {
            button->setPosition(kButtonAt);
            itemart::fitWindow(button);
            m_pMenu = ViewClippedMenu::create();
            m_pMenu->setPosition(Point(0, 0));
            m_pMenu->addChild(button);
            addChild(m_pMenu, 0);
        }
        break;
    case 2: m_pGrey = gemscreen::addArt(this, "Collect_Button_black.png", kButtonAt, 0); break;
    default: showCollected(); break;
    }

    // The first gift stands at x 171 and each created one moves the next by 70: coins, ingots and
    // one further gift land at 171, 241 and 311. A gift that is left out leaves no gap.
    float x = 171;
    auto add = [&](long long type, long long amount, const std::string& description) {
        PlayerLvReward_Item* item = PlayerLvReward_Item::create(type, amount, description);
        if (!item) return item;
        item->setPosition(Point(x, 0));
        addChild(item);
        m_gifts.push_back(item);
        x += 70;
        return item;
    };
    // An amount below 1 shows no icon. Coins and ingots have no description, so they go into
    // m_gifts but not into m_items.
    if (m_daoBi >= 1) m_pDaoBi = add(PlayerLvReward_Item::kKnifeCoins, m_daoBi, "");
    if (m_yuanBao >= 1) m_pYuanBao = add(PlayerLvReward_Item::kIngots, m_yuanBao, "");
    for (const PlayerLvRewardVO::_class_rewardItems& gift : record->rewardItems)
        if (PlayerLvReward_Item* item = add(gift.type, gift.amount, gift.Description)) m_items.push_back(item);
}

// Reached from setData and from the collect reply; the check keeps a second label from being laid
// over the first.
void PlayerLvReward_Cell::showCollected() {
    if (m_pCollected) return;
    m_pCollected = gemscreen::addLabel(this, "已领取", 20, kButtonAt, 0);
}

void PlayerLvReward_Cell::collectReward(Ref* /*sender*/) {
    // The server decides: the row turns collected on its answer, and a second
    // press waits for that answer.
    if (!m_record || m_record->state != 0 || m_record->collecting) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const std::string path = gemscreen::path("/?ct=reward&ac=receive&usersn=%s&lv=%ld", static_cast<long>(m_level));
    if (!rewardparts::send(path, this, httpresponse_selector(PlayerLvReward_Cell::onRequestCompleted))) return;
    // Set only once the request is out, so a failed send leaves the button usable. The flag sits
    // on the record, so a row rebuilt from it while the answer is pending refuses a press too.
    m_record->collecting = true;
}

void PlayerLvReward_Cell::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    // Cleared before the reply is judged, so after a refused or broken reply the player can press
    // again.
    if (m_record) m_record->collecting = false;
    Json::Value root;
    if (!HttpPost::readOkReply(HttpPost::getResponseString(response), kCollectReply, root)) return;
    // A record that is no longer collectable stops here, so its amounts are added and the counter
    // lowered only once.
    if (!m_record || m_record->state != 0) return;
    m_record->state = 1;
    m_state = 1;
    itempopup::showMessage("领取成功，请在仓库查收");
    // The label takes the button's place at the same point, so the menu goes first.
    if (m_pMenu) {
        m_pMenu->removeFromParentAndCleanup(true);
        m_pMenu = nullptr;
    }
    showCollected();
    itempopup::addClamped(g_iDaoBi, m_daoBi);
    itempopup::addClamped(g_iYuanBao, m_yuanBao);
    // The scene counted this record when the list arrived; with three collectable milestones, one
    // collect leaves 2.
    --g_iLevelReward;
}

void PlayerLvReward_Cell::highlight() {
    for (PlayerLvReward_Item* item : m_items) item->touchItem();
}

void PlayerLvReward_Cell::unHighlight() {
    for (PlayerLvReward_Item* item : m_items) item->touchRelease();
}
