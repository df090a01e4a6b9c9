/*
 * Builds the registration form, checks its three boxes locally and sends the new account to the
 * server. The boxes and warnings come from LogInRoRegister, so input limits and looks stay the
 * same as on the login form. After sending, the account and password are handed to the server
 * object and this layer stays as it is; the handler does not wait for a reply or switch layers.
 * Going back is done through the title layer.
 */
#include "game/core/title/RegisterScene.h"

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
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

// A box that could not be made reads as empty, so raoidGame stops at its empty check instead of
// using a null pointer.
std::string textOf(const EditBox* box) { return box ? box->getText() : std::string(); }

}  // namespace

Scene* RegisterScene::scene() {
    Scene* scene = Scene::create();
    if (RegisterScene* layer = RegisterScene::create()) scene->addChild(layer);
    return scene;
}

RegisterScene* RegisterScene::create() { return engine::createWithInit<RegisterScene>(); }

// Only a failing base init makes this fail; a missing picture or box is skipped and its member, if
// it has one, stays null. The menu has z-order 4 and the boxes 256, so the boxes are ordered above
// the buttons.
bool RegisterScene::init() {
    if (!Layer::init()) return false;

    if (Sprite* frame = Sprite::create("ZhuCe_Kuang.png")) {
        frame->setPosition(ScreenLayout::windowMiddle());
        ScreenLayout::halveOnSmallFrame({frame});
        addChild(frame);
    }

    m_pMenu = Menu::create();
    m_pMenu->setPosition(Point(0.0f, 0.0f));
    if (MenuItemImage* item = MenuItemImage::create("ZhuCeZhangHao_button.png", "ZhuCeZhangHao_button_click.png", this,
                                                    menu_selector(RegisterScene::raoidGame))) {
        item->setPosition(Point(478, 200));
        ScreenLayout::halveOnSmallFrame({item});
        m_pMenu->addChild(item);
    }
    if (MenuItemImage* item = MenuItemImage::create("s_back_click.png", "s_back_click.png", this,
                                                    menu_selector(RegisterScene::backButton))) {
        item->setPosition(Point(764, 472));
        ScreenLayout::halveOnSmallFrame({item});
        m_pMenu->addChild(item);
    }
    addChild(m_pMenu, 4);

    m_pAccountBox = LogInRoRegister::createNameBox(Point(550, 416), this);
    if (m_pAccountBox) addChild(m_pAccountBox, LogInRoRegister::kEditBoxZ);
    m_pPasswordBox = LogInRoRegister::createPasswordBox(Point(550, 350), this);
    if (m_pPasswordBox) addChild(m_pPasswordBox, LogInRoRegister::kEditBoxZ);
    m_pPasswordAgainBox = LogInRoRegister::createPasswordBox(Point(550, 290), this);
    if (m_pPasswordAgainBox) addChild(m_pPasswordAgainBox, LogInRoRegister::kEditBoxZ);
    return true;
}

void RegisterScene::raoidGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const std::string account = textOf(m_pAccountBox);
    const std::string password = textOf(m_pPasswordBox);
    const std::string again = textOf(m_pPasswordAgainBox);
    // Emptiness is checked before equality, so two empty password boxes give the "empty" warning
    // rather than passing as a match.
    if (account.empty() || password.empty() || again.empty()) {
        engine::log("输入框为空");
        LogInRoRegister::showWarning(this, "输入框不能为空");
        return;
    }
    // The comparison is exact, including case: "Abc1" and "abc1" are refused.
    if (password != again) {
        engine::log("密码不一致");
        LogInRoRegister::showWarning(this, "密码不一致");
        return;
    }
    CConnectServer* server = CConnectServer::sharedConnectServer();
    server->Register(account.c_str(), password.c_str());
    // Hands over the same pair that was just sent. It is set without knowing the outcome, so it
    // must not be read as proof that the registration succeeded.
    server->setRegisteredAccount(account, password);
}

// Shows the login layer and hides this one; without a registered title only the sound plays.
void RegisterScene::backButton(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    GameHomeLayer* title = DataModel::getModel()->getTitle();
    if (!title) return;
    title->showLoginLayer();
    title->visibleRegisterLayer();
}
