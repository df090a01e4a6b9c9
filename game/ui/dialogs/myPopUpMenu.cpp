/*
 * Reuses one modal box for each question. popUpMenu stores the target, button count and kind,
 * builds the parts on its first call, lays out the buttons and hangs the box on the running scene.
 * OK runs confirm, which uses the stored kind to choose the target's class, and both buttons end
 * in removeCover. The label is made during the first popUpMenu, so setWarningString has an effect
 * only after that call.
 */
#include "game/ui/dialogs/myPopUpMenu.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/gems/CMosaicMenu.h"
#include "game/ui/dialogs/DialogParts.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

constexpr int kContainerZ = 320;
constexpr int kBoxZ = 120;
constexpr int kLabelZ = 121;
constexpr int kMenuZ = 121;

}  // namespace

myPopUpMenu* myPopUpMenu::getInstance() {
    // Owned by this pointer for the whole process.
    static myPopUpMenu* s_instance = [] {
        myPopUpMenu* box = new myPopUpMenu();
        box->init();
        return box;
    }();
    return s_instance;
}

void myPopUpMenu::popUpMenu(void* target, int buttons, int kind) {
    m_iKind = kind;
    m_pTarget = target;
    m_iButtons = buttons;

    // Built once: later calls find the container and only change the button layout.
    if (!m_pContainer) {
        m_pContainer = Layer::create();
        m_pContainer->setAnchorPoint(Point(0, 0));
        m_pContainer->setPosition(Point(0, 0));
        setTouchEnabled(true);
        addChild(m_pContainer, kContainerZ);
        buildParts();
    }
    layOutButtons();

    // A node hangs under one parent only, and the box may still be on an earlier scene. Removal
    // does not free it, because the reference from new is still held.
    if (getParent()) removeFromParentAndCleanup(true);
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        scene->addChild(this);
    } else {
        log("myPopUpMenu::popUpMenu: no running scene");
    }
}

void myPopUpMenu::buildParts() {
    m_pBox = DialogParts::addBox(m_pContainer, kBoxZ);

    m_pLabel = LabelTTF::create("", "Arial-BoldMT", 20);
    if (m_pLabel) {
        m_pLabel->setPosition(ScreenLayout::designPoint(480, 360));
        m_pContainer->addChild(m_pLabel, kLabelZ);
    }

    m_pOkItem = DialogParts::createOkItem(this, menu_selector(myPopUpMenu::confirm));
    m_pCancelItem =
        MenuItemImage::create("QuXiao_button.png", "QuXiao_button_click.png", this, menu_selector(myPopUpMenu::cancle));
    if (m_pCancelItem) {
        m_pCancelItem->setPosition(ScreenLayout::designPoint(580, 300));
        m_pCancelItem->setScale(0.9f);
    }
    m_pMenu = Menu::create();
    if (m_pMenu) {
        m_pMenu->setPosition(Point(0, 0));
        if (m_pOkItem) m_pMenu->addChild(m_pOkItem);
        if (m_pCancelItem) m_pMenu->addChild(m_pCancelItem);
        m_pContainer->addChild(m_pMenu, kMenuZ);
    }

    m_pBackdrop = DialogParts::addBackdrop(m_pContainer);
}

void myPopUpMenu::layOutButtons() {
    // Parts are reused, so each branch sets everything the other one changes. Two buttons stand
    // 100 design units either side of 480, at 380 and 580; any count other than 2 gives a single
    // full-size OK in the middle.
    if (m_iButtons == 2) {
        if (m_pOkItem) {
            m_pOkItem->setPosition(ScreenLayout::designPoint(380, 300));
            m_pOkItem->setScale(0.9f);
        }
        if (m_pCancelItem) m_pCancelItem->setVisible(true);
    } else {
        if (m_pOkItem) {
            m_pOkItem->setPosition(ScreenLayout::designPoint(480, 300));
            m_pOkItem->setScale(1.0f);
        }
        if (m_pCancelItem) m_pCancelItem->setVisible(false);
    }
}

void myPopUpMenu::setWarningString(const char* text) {
    // The text outlives a closing of the box: popUpMenu does not reset it, so the last message
    // stays until this is called again.
    if (m_pLabel) m_pLabel->setString(text ? text : "");
}

void myPopUpMenu::confirm(Ref* /*sender*/) {
    if (m_pTarget) {
        // A cast from void* checks nothing, so the pointer handed to popUpMenu must be of exactly
        // the class that belongs to the kind, and still alive when OK is tapped.
        switch (m_iKind) {
        case kKindSellEquipment: static_cast<CEquipmentInfomation*>(m_pTarget)->doConfirm(); break;
        case kKindLeaveGame: static_cast<CMyCastle*>(m_pTarget)->doConfirm(); break;
        case kKindRemoveGem: static_cast<CMosaicMenu*>(m_pTarget)->doConfirm(); break;
        case kKindSweepToken: static_cast<StageMenu*>(m_pTarget)->doUseSweepToken(); break;
        default: break;
        }
    }
    removeCover();
}

void myPopUpMenu::cancle(Ref* /*sender*/) { removeCover(); }

void myPopUpMenu::removeCover() {
    if (getParent()) removeFromParentAndCleanup(true);
}
