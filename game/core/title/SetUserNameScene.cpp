/*
 * Builds the nickname form and sends the chosen name and sex to the server. The two sex toggles
 * act as a radio pair: setSex keeps their pictures and m_iSex in step, and both the random-name
 * request and the final submit read m_iSex. The server's answers are not handled here, so neither
 * request changes the name box or the visible layer by itself. Leaving for the home layer goes
 * through the title layer.
 */
#include "game/core/title/SetUserNameScene.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/title/GameHomeLayer.h"
#include "game/core/title/LogInRoRegister.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

// State 0 the plain picture (selected), state 1 the "_click" one.
MenuItemToggle* createSexToggle(Ref* target, SEL_MenuHandler handler, const char* plain, const char* clicked) {
    MenuItemImage* selected = MenuItemImage::create(plain, plain);
    MenuItemImage* other = MenuItemImage::create(clicked, clicked);
    // Both pictures are needed for a toggle; if either is missing the result is null and init
    // leaves that toggle out of the menu.
    if (!selected || !other) return nullptr;
    return MenuItemToggle::createWithTarget(target, handler, selected, other);
}

}  // namespace

Scene* SetUserNameScene::scene() {
    Scene* scene = Scene::create();
    if (SetUserNameScene* layer = SetUserNameScene::create()) scene->addChild(layer);
    return scene;
}

SetUserNameScene* SetUserNameScene::create() { return engine::createWithInit<SetUserNameScene>(); }

// Balances the retain in init. The pointer is null when init stopped early or the button could not
// be made.
SetUserNameScene::~SetUserNameScene() {
    if (m_pBackButton) m_pBackButton->release();
}

// Pictures, buttons and toggles that cannot be made are skipped, so the members may be null even
// after init has returned true; the handlers test the ones they use.
bool SetUserNameScene::init() {
    if (!Layer::init()) return false;

    if (Sprite* background = Sprite::create("NiChengDi.png")) {
        background->setPosition(ScreenLayout::windowMiddle());
        ScreenLayout::halveOnSmallFrame({background});
        addChild(background);
    }

    m_pMenu = Menu::create();
    m_pMenu->setPosition(Point(0.0f, 0.0f));

    m_pStartButton = MenuItemImage::create("KaiShiYouXi_button.png", "KaiShiYouXi_button_click.png", this,
                                           menu_selector(SetUserNameScene::startGame));
    if (m_pStartButton) {
        m_pStartButton->setPosition(Point(476, 100));
        ScreenLayout::halveOnSmallFrame({m_pStartButton});
        m_pMenu->addChild(m_pStartButton);
    }
    m_pRandomButton =
        MenuItemImage::create("ShaiZi.png", "ShaiZi.png", this, menu_selector(SetUserNameScene::getNewName));
    if (m_pRandomButton) {
        m_pRandomButton->setPosition(Point(694, 204));
        ScreenLayout::halveOnSmallFrame({m_pRandomButton});
        m_pMenu->addChild(m_pRandomButton);
    }
    m_pManToggle =
        createSexToggle(this, menu_selector(SetUserNameScene::setSex), "ZhuGong_men.png", "ZhuGong_men_click.png");
    if (m_pManToggle) {
        m_pManToggle->setTag(kManTag);
        m_pManToggle->setPosition(Point(260, 426));
        // Index 1 is the unselected picture: the form opens with man at 1 and woman at 0.
        m_pManToggle->setSelectedIndex(1);
        ScreenLayout::halveOnSmallFrame({m_pManToggle});
        m_pMenu->addChild(m_pManToggle);
    }
    m_pWomanToggle =
        createSexToggle(this, menu_selector(SetUserNameScene::setSex), "ZhuGong_women.png", "ZhuGong_women_click.png");
    if (m_pWomanToggle) {
        m_pWomanToggle->setTag(kWomanTag);
        m_pWomanToggle->setPosition(Point(668, 430));
        m_pWomanToggle->setSelectedIndex(0);
        ScreenLayout::halveOnSmallFrame({m_pWomanToggle});
        m_pMenu->addChild(m_pWomanToggle);
    }
    // Must agree with the toggle indexes set above, because no handler runs to set it before the
    // first press. A different default means changing both indexes and this value together.
    m_iSex = kSexWoman;
    addChild(m_pMenu, 4);

    // Made, but in no menu: it never shows.
    m_pBackButton =
        MenuItemImage::create("FanHui.png", "FanHui_click.png", this, menu_selector(SetUserNameScene::backGame));
    if (m_pBackButton) {
        m_pBackButton->retain();
        m_pBackButton->setPosition(Point(50, 40));
    }

    m_pNameBox = LogInRoRegister::createNameBox(Point(508, 208), this);
    if (m_pNameBox) addChild(m_pNameBox, LogInRoRegister::kEditBoxZ);
    return true;
}

// Sets both toggles to unselected, then the pressed one back to selected, so the outcome does not
// depend on the index the press left behind. Pressing man while woman is selected gives man 0,
// woman 1 and m_iSex = 1; pressing the selected toggle again leaves it selected. The tag, not the
// pointer, decides the sex, so the tags given in init must stay distinct.
void SetUserNameScene::setSex(Ref* toggle) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    if (m_pManToggle) m_pManToggle->setSelectedIndex(1);
    if (m_pWomanToggle) m_pWomanToggle->setSelectedIndex(1);
    auto* pressed = dynamic_cast<MenuItemToggle*>(toggle);
    if (!pressed) return;
    pressed->setSelectedIndex(0);
    if (pressed->getTag() == kManTag) {
        m_iSex = kSexMan;
    } else if (pressed->getTag() == kWomanTag) {
        m_iSex = kSexWoman;
    }
}

// Sends the request and nothing more; the name box is not filled here. It identifies the player by
// getSN(), while startGame uses usersn of the login record.
void SetUserNameScene::getNewName(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    CConnectServer* server = CConnectServer::sharedConnectServer();
    server->InGetUserNameToServer(server->getSN().c_str(), m_iSex);
}

// An empty or missing name box stops here with a warning and no request. Otherwise the name goes
// out as typed, with its length limited only by the box (20 characters). The layer stays visible
// after sending.
void SetUserNameScene::startGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const std::string name = m_pNameBox ? m_pNameBox->getText() : std::string();
    if (name.empty()) {
        LogInRoRegister::showWarning(this, "亲，请设置昵称");
        return;
    }
    CConnectServer* server = CConnectServer::sharedConnectServer();
    server->InSetUserName(server->loginRecord().usersn.c_str(), name.c_str(), m_iSex);
}

// Shows the home layer and hides this one through the title, and does nothing beyond the sound
// when no title is registered.
void SetUserNameScene::backGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    GameHomeLayer* title = DataModel::getModel()->getTitle();
    if (!title) return;
    title->showHomeLayer();
    title->visiblePetNameLayer();
}
