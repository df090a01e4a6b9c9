/*
 * Puts a single back button in a menu on its own layer, and a tap on it runs quitGame, which swaps
 * the scene. If the button's pictures give no item, the menu is still added, only empty.
 */
#include "game/battle/campaign/HUD.h"

#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

HUD* HUD::create() { return createWithInit<HUD>(); }

bool HUD::init() {
    if (!Layer::init()) return false;
    Menu* menu = Menu::create();
    menu->setPosition(Point(0.0f, 0.0f));
    m_pBackButton = MenuItemImage::create("HuiCheng.png", "HuiCheng_click.png", this, menu_selector(HUD::quitGame));
    if (m_pBackButton) {
        m_pBackButton->setPosition(ScreenLayout::designPoint(66, 42));
        ScreenLayout::halveOnSmallWindowInPixels({m_pBackButton});
        menu->addChild(m_pBackButton);
    }
    addChild(menu, 20);
    return true;
}

void HUD::quitGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // The map pointer may be null, and the map's textures are dropped before the castle scene is
    // made and takes over.
    if (SysMenu* map = DataModel::getModel()->getCityMap()) map->clearTextureCache();
    if (Scene* castle = CMyCastle::scene()) Director::getInstance()->replaceScene(castle);
}
