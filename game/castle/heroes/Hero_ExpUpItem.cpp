/*
 * Shows one timed training slot and turns its button into requests. A press only posts a
 * notification with the slot number and locks the slot through m_bReady; it is freed again by an
 * answer, by updateView or by restore. The state drives everything shown: below kIdle the button
 * is locked, at kIdle it offers the start, and a positive state is the seconds left to count down.
 * The observers and the timer both call back into this object, so each is registered at most once.
 */
#include "game/castle/heroes/Hero_ExpUpItem.h"

#include <cstdio>

#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/director/NotificationCenter.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const Color3B kYellow(255, 255, 0);

Sprite* addPicture(Node* parent, const std::string& name, const Point& at, int z) {
    // The path is registered before loading, so it is in the bin even when the sprite cannot be
    // made.
    RubbishBin::getInstance()->addTexturePathToBin(name);
    Sprite* sprite = Sprite::create(name);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    ScreenLayout::halveOnSmallWindowInPixels({sprite});
    parent->addChild(sprite, z);
    return sprite;
}

LabelTTF* addText(Node* parent, const std::string& text, const Point& at, const Point& anchor) {
    LabelTTF* label = LabelTTF::create(text, "Arial-BoldMT", 20);
    label->setColor(kYellow);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, Hero_ExpUpItem::kTextZ);
    return label;
}

}  // namespace

Hero_ExpUpItem* Hero_ExpUpItem::create(int slot, int hours, int state, int cost, int exp) {
    return createWithInit<Hero_ExpUpItem>(slot, hours, state, cost, exp);
}

Hero_ExpUpItem::~Hero_ExpUpItem() {
    // The view posts to every slot: a slot that is gone must not be called.
    if (m_bObserving) NotificationCenter::getInstance()->removeAllObservers(this);
}

bool Hero_ExpUpItem::init(int slot, int hours, int state, int cost, int exp) {
    if (!Layer::init()) return false;
    setContentSize(Size(224, 236));
    setAnchorPoint(Point(0, 0));
    // Has to run before initView, which reads the slot, hours, cost, experience and state.
    setData(slot, hours, state, cost, exp);
    initView();
    return true;
}

void Hero_ExpUpItem::setData(int slot, int hours, int state, int cost, int exp) {
    m_iSlot = slot;
    m_iHours = hours;
    m_iState = state;
    m_iCost = cost;
    m_iExp = exp;
    // New data may be set on a slot that already listens; registering again could deliver each
    // notification twice.
    if (m_bObserving) return;
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(Hero_ExpUpItem::onStart), kGetStart);
    centre->addObserver(this, callfuncO_selector(Hero_ExpUpItem::onCancle), kGetCancel);
    m_bObserving = true;
}

void Hero_ExpUpItem::initView() {
    if (Sprite* frame = addPicture(this, "PeiYang_Kuang.png", Point(0, 0), kTextZ)) {
        frame->setAnchorPoint(Point(0, 0));
        // Multiplies the present scale instead of setting 2, so the small-window adjustment made
        // in addPicture is kept.
        frame->setScale(frame->getScale() * 2.0f);
        frame->setColor(kYellow);
    }
    char name[64];
    std::snprintf(name, sizeof name, "PeiYang_LV%d.png", m_iSlot);
    addPicture(this, name, Point(112, 200), kTextZ);
    addPicture(this, m_iSlot == 3 ? "PeiYang_Fu.png" : "DaoBi.png", Point(135, 165), kIconZ);

    m_pHoursLabel = addText(this, std::to_string(m_iHours), Point(40, 165), Point(1, 0.5f));
    addText(this, "小时", Point(60, 165), Point(0.5f, 0.5f));
    m_pCostLabel = addText(this, std::to_string(m_iCost), Point(150, 165), Point(0, 0.5f));
    addText(this, "可获经验", Point(60, 25), Point(0.5f, 0.5f));
    m_pExpLabel = addText(this, std::to_string(m_iExp), Point(155, 25), Point(0.5f, 0.5f));
    m_pCountdownLabel = addText(this, "", Point(100, 60), Point(0.5f, 0.5f));

    RubbishBin* bin = RubbishBin::getInstance();
    const char* const pictures[] = {"PeiYang_PeiYang_button.png", "PeiYang_PeiYang_button_click.png",
                                    "PeiYang_ZhongZhi_button.png"};
    std::vector<MenuItem*> items;
    for (const char* picture : pictures) {
        bin->addTexturePathToBin(picture);
        if (MenuItemImage* item = MenuItemImage::create(picture, picture)) items.push_back(item);
    }
    // The toggle needs all three pictures, as the button indices and the step back in Training
    // count on them. If one is missing the slot has no button, hence the null tests on m_pButton.
    if (items.size() == 3) {
        m_pButton = MenuItemToggle::createWithTarget(this, menu_selector(Hero_ExpUpItem::Training), items);
        m_pButton->setPosition(Point(112, 110));
        ScreenLayout::halveOnSmallWindowInPixels({m_pButton});
        Menu* menu = Menu::createWithItem(m_pButton);
        menu->setPosition(Point(0, 0));
        addChild(menu, kMenuZ);
    } else {
        log("Hero_ExpUpItem: slot %d without its button", m_iSlot);
    }
    updateView(m_iState);
}

// Also ends the wait for an answer, so the slot accepts presses again whatever the new state is.
void Hero_ExpUpItem::updateView(int state) {
    m_iState = state;
    m_bReady = true;
    showState();
    if (state > 0) {
        startCountdown(state);
    } else {
        stopCountdown();
        if (m_pCountdownLabel) m_pCountdownLabel->setString("");
    }
}

void Hero_ExpUpItem::showState() {
    if (!m_pButton) return;
    // A locked slot shows the pressed picture and takes no presses; the return keeps the lines
    // below from enabling it again.
    if (m_iState < kIdle) {
        m_pButton->setSelectedIndex(kButtonPressed);
        m_pButton->setEnabled(false);
        return;
    }
    m_pButton->setEnabled(true);
    m_pButton->setSelectedIndex(m_iState > 0 ? kButtonStop : kButtonStart);
}

void Hero_ExpUpItem::restore() {
    // Only a press still waiting for its answer is undone; otherwise the picture already matches
    // the state.
    if (!m_bReady && m_pButton) m_pButton->setSelectedIndex(m_iShownBeforePress);
    m_bReady = true;
}

void Hero_ExpUpItem::Training(Ref* /*sender*/) {
    // The toggle has already moved on to its next picture.
    const unsigned before = m_pButton ? (m_pButton->getSelectedIndex() + 2) % 3 : 0;
    if (!m_bReady) {
        // Keep the picture of the press still waiting for its answer.
        if (m_pButton) m_pButton->setSelectedIndex(before);
        return;
    }
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Set before posting: an observer may answer during the post, and clearing the flag afterwards
    // would lose that answer.
    m_bReady = false;
    // Kept so that restore can put this picture back if the request fails.
    m_iShownBeforePress = before;
    Integer* slot = Integer::create(m_iSlot);
    if (m_iState == kIdle) {
        NotificationCenter::getInstance()->postNotification(kAskStart, slot);
    } else if (m_iState > 0) {
        NotificationCenter::getInstance()->postNotification(kAskCancel, slot);
    }
}

int Hero_ExpUpItem::slotOf(Ref* object) {
    // A null or any object that is not an Integer yields 0 instead of a slot number.
    auto* number = dynamic_cast<Integer*>(object);
    return number ? number->getValue() : 0;
}

void Hero_ExpUpItem::onStart(Ref* object) {
    // Only unlocks the button; the countdown starts when updateView brings a positive state.
    if (slotOf(object) == m_iSlot) m_bReady = true;
}

void Hero_ExpUpItem::onCancle(Ref* object) {
    // Stands before the slot test, so a cancel answer for any slot unlocks this one, while a start
    // answer unlocks just the slot it names.
    m_bReady = true;
    if (slotOf(object) != m_iSlot) return;
    stopCountdown();
    // A slot below kIdle keeps its locked picture.
    if (m_pButton && m_iState >= kIdle) m_pButton->setSelectedIndex(kButtonStart);
    if (m_pCountdownLabel) m_pCountdownLabel->setString("");
}

std::string Hero_ExpUpItem::countdownText(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[48];
    // The parts are not padded with zeros: 3725 seconds read "1:2:5".
    std::snprintf(text, sizeof text, "%d:%d:%d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void Hero_ExpUpItem::startCountdown(int seconds) {
    m_iRemaining = seconds;
    m_bCounting = true;
    showState();
    // Shows the full time at once; the first tick comes a second later.
    showCountdown();
    // Removes a timer still running from an earlier start, so a restart leaves a single countdown.
    unschedule(schedule_selector(Hero_ExpUpItem::countDown));
    schedule(schedule_selector(Hero_ExpUpItem::countDown), 1.0f);
}

void Hero_ExpUpItem::stopCountdown() {
    m_bCounting = false;
    unschedule(schedule_selector(Hero_ExpUpItem::countDown));
}

void Hero_ExpUpItem::showCountdown() {
    m_iHour = m_iRemaining / 3600;
    m_iMinute = m_iRemaining / 60 % 60;
    m_iSecond = m_iRemaining % 60;
    if (m_pCountdownLabel) m_pCountdownLabel->setString(countdownText(m_iRemaining));
}

void Hero_ExpUpItem::countDown(float /*dt*/) {
    if (m_iRemaining > 0) --m_iRemaining;
    showCountdown();
    // Stops the timer but leaves "0:0:0" on the label until updateView or a cancel empties it.
    if (m_iRemaining <= 0) stopCountdown();
}
