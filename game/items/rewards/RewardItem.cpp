/*
 * Draws one day of the sign-in board and lets the player claim it. setData picks frame, icon and
 * layers from the type and state, and gives a collectable day a button. The press sends the claim,
 * and a good reply turns the same item into a collected day without rebuilding it. g_iLoginReward
 * goes up when a collectable day is drawn and down when it is claimed.
 */
#include "game/items/rewards/RewardItem.h"

#include <cstdio>

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/model/ItemArt.h"
#include "game/items/popups/PopupSupport.h"
#include "game/items/rewards/RewardParts.h"

using namespace engine;

namespace {
// Layers of a day: the glow of a collectable day lies at 1, under the frame at 110, and that of a
// collected day at 120, over everything.
constexpr int kCellZ = 110;
constexpr int kGlowOverZ = 120;
const char kGlow[] = "MeiRiJiangLi_Kuang_FaGuang.png";
const char kEffect[] = "texiao.png";
}  // namespace

RewardItem* RewardItem::Create(int id, int date, int type, int num, int state) {
    RewardItem* item = createWithInit<RewardItem>();
    if (!item) return nullptr;
    item->setData(id, date, type, num, state);
    item->initView();
    return item;
}

bool RewardItem::init() { return Layer::init(); }

void RewardItem::initView() {
    setContentSize(Size(140, 200));
    setAnchorPoint(Point(0, 0));
}

// Used for drawing and again in releaseTexture, so both work with the same texture key.
const char* RewardItem::frameName() const {
    return m_type == kGoldenChests ? "LianXuDengLuJiangLi_Kuang.png" : "MeiRiJiangLi_Kuang.png";
}

Point RewardItem::iconPosition() const { return m_type == kGoldenChests ? Point(63, 75) : Point(62, 77); }

// Call it once per item: it adds children without removing earlier ones, and a collectable day
// raises the counter on each call.
void RewardItem::setData(int id, int date, int type, int num, int state) {
    m_id = id;
    // Any type other than 2 is taken as knife coins; a type of 7 becomes 1.
    m_type = type == kGoldenChests ? kGoldenChests : kKnifeCoins;
    m_num = num;
    m_state = state;

    // An int needs at most 11 characters and the longest suffix 6 bytes in UTF-8, so 32 bytes are
    // enough for both texts.
    char text[32];
    std::snprintf(text, sizeof text, m_type == kGoldenChests ? "%d个" : "%d刀币", num);
    if (LabelTTF* amount = gemscreen::addLabel(this, text, 20, Point(62, 20), kCellZ))
        amount->setColor(Color3B(255, 255, 0));
    std::snprintf(text, sizeof text, "%d天", date);
    if (LabelTTF* day = gemscreen::addLabel(this, text, 20, Point(62, 132), kCellZ)) day->setColor(Color3B(0, 255, 0));
    gemscreen::addArt(this, frameName(), m_type == kGoldenChests ? Point(-5, -8) : Point(0, 0), kCellZ, true);
    m_icon = m_type == kGoldenChests ? "icon_consumalbe_7651.png" : "icon_DaoBi_1000.png";

    switch (state) {
    case kCollectable: {
        ++g_iLoginReward;
        m_pGlow = gemscreen::addArt(this, kGlow, Point(0, 0), 1, true);
        m_pEffect = gemscreen::addArt(this, kEffect, iconPosition(), kCellZ);
        // Half a second in and half a second out, so the effect blinks once a second for as long
        // as it is shown.
        if (m_pEffect)
            m_pEffect->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f))));
        Sprite* icon = itemart::sprite(m_icon);
        // Here the icon itself is the button. If its sprite cannot be made there is no menu, and
        // the frame and labels still show.
        MenuItemSprite* button =
            icon ? MenuItemSprite::create(icon, nullptr, this, menu_selector(RewardItem::collectReward)) : nullptr;
        if (button) {
            button->setPosition(iconPosition());
            m_pMenu = Menu::create();
            m_pMenu->setPosition(Point(0, 0));
            m_pMenu->addChild(button);
            addChild(m_pMenu, kCellZ);
        }
        break;
    }
    case kCollected:
        m_pGlow = gemscreen::addArt(this, kGlow, Point(0, 0), kGlowOverZ, true);
        gemscreen::addArt(this, m_icon, iconPosition(), kCellZ);
        break;
    // A day still to come, or one with an unknown state, shows its plain icon without glow or
    // button.
    default: gemscreen::addArt(this, m_icon, iconPosition(), kCellZ); break;
    }
}

void RewardItem::collectReward(Ref* /*sender*/) {
    // One claim at a time: a second press waits for the first answer.
    if (m_state != kCollectable || m_bWaiting) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const std::string path = gemscreen::path("/?ct=reward&ac=sign&usersn=%s&id=%ld", m_id);
    if (!rewardparts::send(path, this, httpresponse_selector(RewardItem::onRequestCompleted))) return;
    // Set only after the claim went out, so a failed send does not block the next press.
    m_bWaiting = true;
}

void RewardItem::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    // Cleared for any reply, so a refused claim can be tried again.
    m_bWaiting = false;
    Json::Value root;
    if (!HttpPost::readOkReply(HttpPost::getResponseString(response), kSignReply, root)) return;
    // A day already collected stops here, so the message and the counter change happen once.
    if (m_state != kCollectable) return;
    m_state = kCollected;
    if (m_pMenu) {
        m_pMenu->removeFromParentAndCleanup(true);
        m_pMenu = nullptr;
    }
    if (m_pEffect) {
        m_pEffect->removeFromParentAndCleanup(true);
        m_pEffect = nullptr;
    }
    // The glow is built anew to move it from layer 1 to layer 120, as on a day that was collected
    // from the start.
    if (m_pGlow) m_pGlow->removeFromParentAndCleanup(true);
    m_pGlow = gemscreen::addArt(this, kGlow, Point(0, 0), kGlowOverZ, true);
    char text[64];
    std::snprintf(text, sizeof text, m_type == kGoldenChests ? "获得%d个金色宝箱" : "获得%d刀币", m_num);
    itempopup::showMessage(text);
    // The icon went away with the menu it was the button of, so it is drawn again as a plain
    // picture.
    gemscreen::addArt(this, m_icon, iconPosition(), kCellZ);
    --g_iLoginReward;
}

// Takes the item's textures out of the shared cache by name. The keys depend on the type, state
// and icon, so it has to run after setData.
void RewardItem::releaseTexture() {
    TextureCache* cache = TextureCache::getInstance();
    cache->removeTextureForKey(frameName());
    // A day collected on this board showed the blinking effect too.
    if (m_state == kCollectable || m_state == kCollected) {
        cache->removeTextureForKey(kGlow);
        cache->removeTextureForKey(kEffect);
    }
    cache->removeTextureForKey(m_icon);
}
