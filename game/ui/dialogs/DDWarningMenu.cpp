/*
 * Builds a message box whose parts hang on one cover layer, so they can be shown, faded and
 * removed together. showOn() creates it, sets the text and attaches it; setTarger(), setMode(),
 * setBackupButton() and setAutoRemove() then adapt it. It ends through OK, Cancel or the toast
 * timer, and each of these removes the dialog from its parent. A button tells the listener first,
 * and OK then also carries out the mode's scene change.
 */
#include "game/ui/dialogs/DDWarningMenu.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/title/GameHomeLayer.h"
#include "game/ui/dialogs/DDWarningProp.h"
#include "game/ui/dialogs/DialogParts.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

constexpr int kPartsZ = 50;
// One above the box and text, so the buttons are drawn over them.
constexpr int kButtonsZ = 51;
constexpr int kCoverZ = 320;
// Wait and fade add up to the two seconds a toast lasts.
constexpr float kToastWait = 1.5f;
constexpr float kToastFade = 0.5f;

}  // namespace

DDWarningMenu* DDWarningMenu::create() { return engine::createWithInit<DDWarningMenu>(); }

DDWarningMenu* DDWarningMenu::showOn(Node* parent, const char* text, int zOrder, int tag) {
    if (!parent) return nullptr;
    DDWarningMenu* menu = create();
    if (!menu) return nullptr;
    menu->setPosition(Point(0.0f, 0.0f));
    // The text is in place before the dialog joins the parent, so it is never shown empty first.
    menu->setWarnString(text);
    parent->addChild(menu, zOrder, tag);
    return menu;
}

// The listener is only forgotten, not deleted, and it must outlive the dialog or be reset with
// setTarger(nullptr).
DDWarningMenu::~DDWarningMenu() { m_pListener = nullptr; }

bool DDWarningMenu::init() {
    if (!ModalLayer::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    // The toast fades everything it shows.
    setCascadeOpacityEnabled(true);

    m_pCoverLayer = Layer::create();
    if (!m_pCoverLayer) return false;
    // Opacity passes down one level at a time, so the cover layer and the menus need the flag too;
    // without it the toast's fade would stop above the pictures.
    m_pCoverLayer->setCascadeOpacityEnabled(true);

    m_pBox = DialogParts::addBox(m_pCoverLayer, kPartsZ);

    m_pLabel = LabelTTF::create("", "Arial-BoldMT", 20, Size(360, 82), TextHAlignment::LEFT, TextVAlignment::TOP);
    if (m_pLabel) {
        m_pLabel->setPosition(ScreenLayout::designPoint(480, 360));
        m_pCoverLayer->addChild(m_pLabel, kPartsZ);
    }

    m_pOkItem = DialogParts::createOkItem(this, menu_selector(DDWarningMenu::transToLoginMenu));
    m_pOkMenu = Menu::create();
    // Required, unlike the pictures: setBackupButton() uses the OK menu and the cover layer
    // without a null check.
    if (!m_pOkMenu) return false;
    m_pOkMenu->setCascadeOpacityEnabled(true);
    m_pOkMenu->setPosition(Point(0, 0));
    if (m_pOkItem) {
        m_pOkItem->setCascadeOpacityEnabled(true);
        m_pOkItem->setPosition(ScreenLayout::designPoint(480, 300));
        m_pOkMenu->addChild(m_pOkItem);
    }
    m_pCoverLayer->addChild(m_pOkMenu, kButtonsZ);

    // Added last but at z-order 0, so it still lies behind the box, text and buttons.
    m_pBackdrop = DialogParts::addBackdrop(m_pCoverLayer);

    addChild(m_pCoverLayer, kCoverZ);
    setTouchEnabled(true);

    // The window in pixels decides here, not the frame.
    ScreenLayout::halveOnSmallWindowInPixels({m_pBox, m_pOkItem, m_pBackdrop});
    return true;
}

void DDWarningMenu::setWarnString(const char* text) {
    // A null text shows as an empty message.
    if (m_pLabel) m_pLabel->setString(text ? text : "");
}

void DDWarningMenu::setTarger(DDWarningProp* listener) { m_pListener = listener; }

void DDWarningMenu::setBackupButton(bool backup) {
    // Passing false doesn't take away a Cancel button that was added earlier.
    if (!backup) return;
    // The Cancel parts are built on first use, so a plain message box never creates them.
    if (!m_pCancelMenu) {
        m_pCancelItem = MenuItemImage::create("QuXiao.png", "QuXiao_click.png", this,
                                              menu_selector(DDWarningMenu::transToButtonTow));
        m_pCancelMenu = Menu::create();
        if (!m_pCancelMenu) return;
        m_pCancelMenu->setCascadeOpacityEnabled(true);
        m_pCancelMenu->setPosition(Point(0, 0));
        if (m_pCancelItem) {
            m_pCancelItem->setCascadeOpacityEnabled(true);
            m_pCancelItem->setPosition(ScreenLayout::designPoint(570, 302));
            m_pCancelMenu->addChild(m_pCancelItem);
        }
        m_pCoverLayer->addChild(m_pCancelMenu, kButtonsZ);
    }
    if (m_pCancelItem) {
        m_pCancelItem->setVisible(true);
        m_pCancelItem->setScale(0.9f);
    }
    m_pOkMenu->setScale(0.9f);
    // Shifting the whole menu from (0, 0) to (-90, 0) makes room for Cancel on the right and
    // leaves the item's own position alone.
    m_pOkMenu->setPosition(m_pOkMenu->getPosition() - Point(90, 0));
}

void DDWarningMenu::setAutoRemove(bool autoRemove) {
    if (!autoRemove) return;
    if (m_pBackdrop) m_pBackdrop->setVisible(false);
    // The steps run in order, so removal comes only after the opacity has reached 0. The action
    // runs on the dialog itself, so removing the dialog early with cleanup also cancels it.
    runAction(Sequence::create(DelayTime::create(kToastWait), FadeTo::create(kToastFade, 0),
                               CallFunc::create(this, callfunc_selector(DDWarningMenu::removeWarning))));
}

void DDWarningMenu::removeWarning() { removeFromParentAndCleanup(true); }

void DDWarningMenu::transToLoginMenu(Ref* /*sender*/) {
    // The listener hears of the press before any scene change, while the dialog is still attached.
    if (m_pListener) m_pListener->action(DDWarningProp::kButtonOK);

    if (m_iMode == kModeLogInAgain) {
        // The old user id is emptied before the new login starts.
        setGlobalText(g_szUserID, "");
        // The new server object is created before either login path runs, and the direct path then
        // fetches the shared one.
        CConnectServer::create();
        if (g_b360Version) {
            // The channel build logs in through the channel, as a 401 does.
            Q360SDKController::getInstance()->logInGame();
        } else {
            CConnectServer* server = CConnectServer::sharedConnectServer();
            server->LogIn(server->getTypedAccount().c_str(), server->getTypedPassword().c_str());
        }
        // The castle opens without waiting here for the login's result. If no scene can be made,
        // the current one stays and the dialog still closes.
        if (Scene* castle = CMyCastle::scene()) Director::getInstance()->replaceScene(castle);
    } else if (m_iMode == kModeTitle) {
        if (Scene* title = GameHomeLayer::scene()) Director::getInstance()->replaceScene(title);
    }
    // Comes last because the dialog may be destroyed by it.
    removeFromParentAndCleanup(true);
}

void DDWarningMenu::transToButtonTow(Ref* /*sender*/) {
    // Cancel ignores the mode, so it never logs in or changes the scene.
    if (m_pListener) m_pListener->action(DDWarningProp::kButtonCancel);
    removeFromParentAndCleanup(true);
}
