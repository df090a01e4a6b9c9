/*
 * Builds the battle's options panel and carries out its buttons. init makes two tick boxes and
 * three buttons, places them from one table and puts them in a single menu above the background.
 * Resume and restart leave through closePanel, which decides whether the director runs again,
 * while the way to the stage menu removes the panel itself after calling the HUD. The tick boxes
 * take their first state from DDPlayMusic and hand each tap back to it, so the panel keeps no
 * sound settings of its own.
 */
#include "game/battle/hud/SetingLayerTD.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "game/battle/hud/GameHUD.h"
#include "game/battle/scene/GameLayer.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

SetingLayerTD* SetingLayerTD::create() { return engine::createWithInit<SetingLayerTD>(); }

MenuItemToggle* SetingLayerTD::makeCheckBox(bool ticked, SEL_MenuHandler handler) {
    // State 0 ticked (on), state 1 not ticked (off).
    MenuItemImage* on = MenuItemImage::create("check_click.png", "check_click.png");
    MenuItemImage* off = MenuItemImage::create("check.png", "check.png");
    if (!on || !off) return nullptr;
    // The order of on and off fixes their indices, so it must agree with the index chosen below.
    MenuItemToggle* box = MenuItemToggle::createWithTarget(this, handler, on, off);
    if (box) box->setSelectedIndex(ticked ? 0 : 1);
    return box;
}

bool SetingLayerTD::init() {
    if (!ModalLayer::init()) return false;
    const bool small = ScreenLayout::isSmallWindowInPixels();

    // The background is optional: if its picture is missing, init goes on without it.
    m_background = Sprite::create("xuanxiang_bg.png");
    if (m_background) {
        m_background->setAnchorPoint(Point(0.0f, 0.0f));
        m_background->setPosition(Point(0.0f, 0.0f));
        m_background->setScale(small ? 1.0f : 2.0f);
        addChild(m_background, 1);
    }

    DDPlayMusic* music = DDPlayMusic::getIntance();
    m_resumeButton =
        MenuItemImage::create("s_back.png", "s_back_click.png", this, menu_selector(SetingLayerTD::backGame));
    m_effectToggle = makeCheckBox(music->isEffectOn(), menu_selector(SetingLayerTD::soundSwitch));
    m_musicToggle = makeCheckBox(music->isMusicOn(), menu_selector(SetingLayerTD::musicSwitch));
    m_restartButton =
        MenuItemImage::create("resetGame.png", "resetGame_click.png", this, menu_selector(SetingLayerTD::resetGame));
    m_stageMenuButton =
        MenuItemImage::create("backGame.png", "backGame_click.png", this, menu_selector(SetingLayerTD::backMainMenu));

    struct Placed {
        MenuItem* item;
        float x, y;
    };
    const Placed placed[] = {
        {m_effectToggle, 530.0f, 356.0f},    {m_musicToggle, 530.0f, 266.0f},  {m_restartButton, 380.0f, 180.0f},
        {m_stageMenuButton, 578.0f, 180.0f}, {m_resumeButton, 788.0f, 506.0f},
    };
    // Items that could not be created are left out, so a missing picture costs its own button and
    // not the whole panel.
    std::vector<MenuItem*> items;
    for (const Placed& entry : placed) {
        if (!entry.item) continue;
        entry.item->setPosition(ScreenLayout::designPoint(entry.x, entry.y));
        items.push_back(entry.item);
    }
    ScreenLayout::halveOnSmallWindowInPixels(
        {m_effectToggle, m_musicToggle, m_restartButton, m_stageMenuButton, m_resumeButton});
    m_menu = Menu::createWithArray(items);
    if (!m_menu) return false;
    // At the origin, so the item positions set above count from the panel's own corner.
    m_menu->setPosition(Point(0.0f, 0.0f));
    addChild(m_menu, kMenuZ);

    setTouchEnabled(true);
    return true;
}

void SetingLayerTD::closePanel() {
    // If the pause button was already down, closing the panel leaves the battle paused. With no
    // HUD to ask, the director is resumed.
    GameHUD* hud = DataModel::getModel()->getHUD();
    if (!hud || !hud->isPaused()) Director::getInstance()->resume();
    // The menu's call-back is still running on this panel.
    retain();
    // Removal may drop the last other reference. The one taken here is given back by the
    // autorelease pool, after the handler has returned.
    autorelease();
    removeFromParentAndCleanup(true);
}

void SetingLayerTD::backGame(Ref*) { closePanel(); }

void SetingLayerTD::resetGame(Ref*) {
    closePanel();
    if (GameLayer* battle = DataModel::getModel()->getBattle())
        battle->resetGame();
    else
        log("SetingLayerTD: no battle to restart");
}

void SetingLayerTD::backMainMenu(Ref*) {
    // The HUD is called before the panel goes and quitGame comes last. closePanel is not used, so
    // its pause check does not apply on this way out.
    if (GameHUD* hud = DataModel::getModel()->getHUD()) hud->RestartGame(nullptr);
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
    if (GameLayer* battle = DataModel::getModel()->getBattle())
        battle->quitGame(1);
    else
        log("SetingLayerTD: no battle to leave");
}

void SetingLayerTD::soundSwitch(Ref*) { DDPlayMusic::getIntance()->switchEffect(); }

void SetingLayerTD::musicSwitch(Ref*) { DDPlayMusic::getIntance()->switchMusic(); }
