/*
 * Shows the first-recharge gift and runs its one button, whose look and action both follow
 * g_iPayReward. Before a payment the button opens the ingot shop through the castle that is this
 * layer's parent; after it, the button sends a claim. The reply writes the new balances to the
 * globals, refreshes the castle, shows a message and closes the layer. Only one claim can be under
 * way at a time.
 */
#include "game/items/rewards/FirstRechargeReward_Scene.h"

#include <cstdio>
#include <utility>

#include "engine/base/Log.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

// Holds the pictures of both button looks, since the list is fixed while the look depends on
// g_iPayReward. A picture added to initUI belongs here too, or it stays cached after closing.
const char* const FirstRechargeReward_Scene::kPictures[] = {
    "ShouChongDaLiBao_Kuang.png", "icon_gold_1000.png",  "icon_DaoBi_1000.png",       "LingJiang_button.png",
    "LingJiang_button_click.png", "ChongZhi_button.png", "ChongZhi_button_click.png", "s_back-hd.png",
    "s_back_click-hd.png"};
const int FirstRechargeReward_Scene::kPictureCount = sizeof kPictures / sizeof kPictures[0];

namespace {

// The point is the picture's lower left corner, unlike the buttons, which keep their default
// anchor. Returns null when the picture cannot be loaded, and nothing is added then.
Sprite* addCorner(Node* parent, const char* name, const Point& at) {
    Sprite* sprite = Sprite::create(name);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(at);
    ScreenLayout::halveOnSmallWindowInPixels({sprite});
    parent->addChild(sprite);
    return sprite;
}

void addCaption(Node* parent, const char* text, const Point& at) {
    LabelTTF* label = LabelTTF::create(text, "Arial-BoldMT", 24);
    label->setColor(Color3B(255, 255, 0));
    // Anchored at the left edge and half height, so the text grows to the right from the given
    // point.
    label->setAnchorPoint(Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label);
}

}  // namespace

FirstRechargeReward_Scene* FirstRechargeReward_Scene::create() { return createWithInit<FirstRechargeReward_Scene>(); }

Scene* FirstRechargeReward_Scene::scene() {
    Scene* scene = Scene::create();
    if (FirstRechargeReward_Scene* layer = create()) scene->addChild(layer);
    return scene;
}

FirstRechargeReward_Scene::~FirstRechargeReward_Scene() = default;

bool FirstRechargeReward_Scene::init() {
    if (!Layer::init()) return false;
    setContentSize(Size(960, 640));
    setAnchorPoint(Point(0, 0));
    initUI();
    setTouchEnabled(true);
    return true;
}

void FirstRechargeReward_Scene::initUI() {
    // Doubles the scale that addCorner left instead of setting 2 outright, so the small-window
    // adjustment is kept.
    if (Sprite* frame = addCorner(this, "ShouChongDaLiBao_Kuang.png", Point(0, 0)))
        frame->setScale(frame->getScale() * 2.0f);
    addCorner(this, "icon_gold_1000.png", Point(367, 215));
    addCorner(this, "icon_DaoBi_1000.png", Point(516, 215));
    addCaption(this, "元宝翻倍", Point(357, 190));
    addCaption(this, "十万刀币", Point(507, 190));

    const bool notPaid = g_iPayReward == kNotPaid;
    const char* normal = notPaid ? "ChongZhi_button.png" : "LingJiang_button.png";
    // With the gift collected both pictures are the same, so a press shows no change, matching
    // recharge, which then does nothing.
    const char* pressed = notPaid                 ? "ChongZhi_button_click.png"
                          : g_iPayReward == kPaid ? "LingJiang_button_click.png"
                                                  : "LingJiang_button.png";
    m_pMainButton = MenuItemImage::create(normal, pressed, this, menu_selector(FirstRechargeReward_Scene::recharge));
    m_pCloseButton = MenuItemImage::create("s_back-hd.png", "s_back_click-hd.png", this,
                                           menu_selector(FirstRechargeReward_Scene::closeLayer));
    Menu* menu = Menu::create();
    menu->setPosition(Point(0, 0));
    if (m_pMainButton) {
        m_pMainButton->setPosition(Point(480, 110));
        ScreenLayout::halveOnSmallWindowInPixels({m_pMainButton});
        menu->addChild(m_pMainButton);
    }
    if (m_pCloseButton) {
        m_pCloseButton->setPosition(Point(783, 545));
        ScreenLayout::halveOnSmallWindowInPixels({m_pCloseButton});
        menu->addChild(m_pCloseButton);
    }
    addChild(menu);
}

// Null when the parent is no castle, as when scene() shows the layer by itself, or after the layer
// has been removed.
CMyCastle* FirstRechargeReward_Scene::castle() const { return dynamic_cast<CMyCastle*>(getParent()); }

// Without a castle as parent the press is ignored, because both branches work through it.
void FirstRechargeReward_Scene::recharge(Ref* /*sender*/) {
    CMyCastle* hub = castle();
    if (!hub) return;
    if (g_iPayReward == kNotPaid) {
        hub->enterGoldShop();
        // The null sender closes without the button sound.
        closeLayer(nullptr);
        return;
    }
    // The second test keeps repeated presses from sending another claim while one is unanswered.
    if (g_iPayReward != kPaid || m_bClaiming) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    hub->hidePayRewardItem();
    char path[HttpPost::kPathBufferSize];
    std::snprintf(path, sizeof path, "/?ct=reward&ac=first_pay&usersn=%s",
                  HttpPost::encodeQueryValue(g_szUserID).c_str());
    // The flag follows send's result, so a request that was not sent leaves the button usable.
    m_bClaiming = HttpPost::getInstance()->send(
                      path, this, httpresponse_selector(FirstRechargeReward_Scene::onRequestCompleted), "td") != 0;
    if (m_bClaiming) m_claimFrom = hub;
}

void FirstRechargeReward_Scene::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    // Answered or lost, the button takes a press again.
    m_bClaiming = false;
    // Moved into a local, which empties the member for the next claim and keeps the castle alive
    // until this method ends.
    const RefPtr<CMyCastle> from = std::move(m_claimFrom);
    const char* text = HttpPost::getResponseString(response);
    if (!text) return;
    if (!HttpPost::readOkReply(text, kClaimReplyId, m_reply)) return;
    if (const Json::Value* data = HttpPost::dataOrLog(m_reply, kClaimReplyId)) {
        // Each balance is read by itself, so a reply with only one of the two fields still updates
        // that one.
        if (const Json::Value* knife = JsonField::member(*data, "knife")) HttpPost::readNumber(*knife, g_iDaoBi);
        if (const Json::Value* money = JsonField::member(*data, "money")) HttpPost::readNumber(*money, g_iYuanBao);
    }
    // Prefers the castle the claim came from, since the layer may have lost its parent by now;
    // castle() would then give null.
    if (CMyCastle* hub = from ? from.get() : castle()) hub->updateMoney();
    myPopUpMenu* box = myPopUpMenu::getInstance();
    box->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
    box->setWarningString("领取成功");
    // Harmless if the player closed the layer meanwhile: closeLayer returns when there is no
    // parent.
    closeLayer(nullptr);
}

void FirstRechargeReward_Scene::closeLayer(Ref* sender) {
    // A real press passes its button as sender and gets the sound; calls from code pass null.
    if (sender) DDPlayMusic::getIntance()->playMenuMusic(4);
    if (!getParent()) return;
    TextureCache* textures = TextureCache::getInstance();
    for (int k = 0; k < kPictureCount; ++k) textures->removeTextureForKey(kPictures[k]);
    // Comes last because losing the parent's reference can destroy this layer.
    removeFromParentAndCleanup(true);
}
