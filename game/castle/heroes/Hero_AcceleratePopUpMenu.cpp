/*
 * Runs one pop-up that is built on first use and then moved from scene to scene. popUpMenu stores
 * the view and the numbers, joins the running scene and starts a one-second countdown that
 * refreshes time and cost together. Confirm and cancel both close through removeCover, and each
 * way out drops the reference to the view, so a closed pop-up keeps no screen alive.
 */
#include "game/castle/heroes/Hero_AcceleratePopUpMenu.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/heroes/Hero_ExpUpItem.h"
#include "game/castle/heroes/Hero_ExpUpView.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/ui/dialogs/DialogParts.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

// Takes design coordinates and converts them with ScreenLayout; callers must not convert them
// first.
LabelTTF* addText(Node* parent, const char* text, const Point& at, const Point& anchor) {
    LabelTTF* label = LabelTTF::create(text, "Arial-BoldMT", 20);
    label->setColor(Color3B(255, 255, 0));
    label->setAnchorPoint(anchor);
    label->setPosition(ScreenLayout::designPoint(at.x, at.y));
    parent->addChild(label, Hero_AcceleratePopUpMenu::kLabelZ);
    return label;
}

}  // namespace

Hero_AcceleratePopUpMenu* Hero_AcceleratePopUpMenu::getInstance() {
    // Owned by this pointer for the whole process.
    static Hero_AcceleratePopUpMenu* s_instance = [] {
        auto* menu = new Hero_AcceleratePopUpMenu();
        menu->init();
        return menu;
    }();
    return s_instance;
}

// One ingot per full hundred seconds, rounded down: 3600 seconds cost 36, 250 cost 2 and 99 cost
// nothing.
int Hero_AcceleratePopUpMenu::costOf(int seconds) { return seconds > 0 ? static_cast<int>(seconds * 0.01) : 0; }

void Hero_AcceleratePopUpMenu::popUpMenu(Hero_ExpUpView* view, int cost, int mode, int seconds) {
    // Taken off first: leaving a scene stops the countdown and lets go of the view.
    if (getParent()) removeFromParentAndCleanup(true);
    unschedule(schedule_selector(Hero_AcceleratePopUpMenu::countDown));
    // Has to follow the removal above, because onExit clears m_view and would wipe a view stored
    // earlier.
    m_view = view;
    m_iCost = cost;
    m_iMode = mode;
    m_iSeconds = seconds;
    // The cover marks the layout as built, so later openings only refresh the values.
    if (!m_pCover) build();
    showValues();

    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("Hero_AcceleratePopUpMenu::popUpMenu: no running scene");
        // Nothing was opened, so the view must not stay held.
        m_view = nullptr;
        return;
    }
    scene->addChild(this);
    // With no time left there is nothing to count and the values stay as given.
    if (m_iSeconds > 0) schedule(schedule_selector(Hero_AcceleratePopUpMenu::countDown), 1.0f);
}

void Hero_AcceleratePopUpMenu::build() {
    m_pCover = Layer::create();
    m_pCover->setAnchorPoint(Point(0, 0));
    m_pCover->setPosition(Point(0, 0));
    setTouchEnabled(true);
    addChild(m_pCover, kCoverZ);

    // Captions are anchored at their right end and values at their left, which keeps the gap from
    // 450 to 500 whatever the length of the text.
    m_pCostCaption = addText(m_pCover, "花费", Point(450, 380), Point(1, 0.5f));
    m_pTimeCaption = addText(m_pCover, "加速时间", Point(450, 350), Point(1, 0.5f));
    m_pCostLabel = addText(m_pCover, "", Point(500, 380), Point(0, 0.5f));
    m_pTimeLabel = addText(m_pCover, "", Point(500, 350), Point(0, 0.5f));

    m_pConfirm = DialogParts::createOkItem(this, menu_selector(Hero_AcceleratePopUpMenu::confirm));
    m_pCancel = MenuItemImage::create("QuXiao_button.png", "QuXiao_button_click.png", this,
                                      menu_selector(Hero_AcceleratePopUpMenu::cancle));
    m_pMenu = Menu::create();
    m_pMenu->setPosition(Point(0, 0));
    // A button that could not be made is left out, and the rest of the pop-up still gets built.
    if (m_pConfirm) {
        m_pConfirm->setPosition(ScreenLayout::designPoint(380, 300));
        m_pConfirm->setScale(0.9f);
        m_pMenu->addChild(m_pConfirm);
    }
    if (m_pCancel) {
        m_pCancel->setPosition(ScreenLayout::designPoint(580, 300));
        m_pCancel->setScale(0.9f);
        m_pMenu->addChild(m_pCancel);
    }
    m_pCover->addChild(m_pMenu, kMenuZ);

    m_pBackdrop = DialogParts::addBackdrop(m_pCover);
    // The box lies one level below the menu and the message (120 against 121), so neither is
    // covered by it.
    m_pBox = DialogParts::addBox(m_pCover, kBoxZ);
    m_pMessage = LabelTTF::create("", "Arial-BoldMT", 20);
    m_pMessage->setPosition(ScreenLayout::designPoint(480, 360));
    m_pCover->addChild(m_pMessage, kMenuZ);
}

void Hero_AcceleratePopUpMenu::showValues() {
    // Clamped first, since the divisions below would give negative parts.
    if (m_iSeconds < 0) m_iSeconds = 0;
    m_iHour = m_iSeconds / 3600;
    m_iMinute = m_iSeconds / 60 % 60;
    m_iSecond = m_iSeconds % 60;
    char text[48];
    std::snprintf(text, sizeof text, "%d元宝", m_iCost);
    if (m_pCostLabel) m_pCostLabel->setString(text);
    if (m_pTimeLabel) m_pTimeLabel->setString(Hero_ExpUpItem::countdownText(m_iSeconds));
}

void Hero_AcceleratePopUpMenu::countDown(float /*dt*/) {
    if (m_iSeconds > 0) --m_iSeconds;
    // The cost handed to popUpMenu holds until the first tick; from then on it follows the time
    // left, so going from 200 to 199 seconds drops it from 2 to 1.
    m_iCost = costOf(m_iSeconds);
    showValues();
    // Only the timer ends at zero; the pop-up stays open until confirm or cancel.
    if (m_iSeconds <= 0) unschedule(schedule_selector(Hero_AcceleratePopUpMenu::countDown));
}

void Hero_AcceleratePopUpMenu::setWarningString(const char* text) {
    // Null is taken as an empty message.
    if (m_pMessage) m_pMessage->setString(text ? text : "");
}

void Hero_AcceleratePopUpMenu::confirm(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Held across the close, which lets go of the view.
    RefPtr<Hero_ExpUpView> view = m_view;
    removeCover();
    if (view) view->doAccelerate();
}

void Hero_AcceleratePopUpMenu::cancle(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    removeCover();
}

void Hero_AcceleratePopUpMenu::removeCover() {
    unschedule(schedule_selector(Hero_AcceleratePopUpMenu::countDown));
    // Cleared here as well, because onExit does not run for a pop-up that is on no scene.
    m_view = nullptr;
    if (getParent()) removeFromParentAndCleanup(true);
}

void Hero_AcceleratePopUpMenu::onExit() {
    // Left with its scene: the view it served goes with that scene.
    m_view = nullptr;
    ModalLayer::onExit();
}
