#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemToggle;
}  // namespace engine

// One slot of the timed-experience tab: hours, cost and experience of the
// training, its state (-1 locked, 0 idle, a positive count of seconds while
// it runs) and the start / stop button. The slot asks its view to start or
// stop by notification and counts the remaining time down once a second.
class Hero_ExpUpItem : public engine::Layer {
public:
    // Posted by a slot with its number, observed by the view.
    static constexpr const char* kAskStart = "askStartTraining";
    static constexpr const char* kAskCancel = "askCancleTraining";
    // Observed by every slot; posted by the view with a slot number.
    static constexpr const char* kGetStart = "getStartTraining";
    static constexpr const char* kGetCancel = "getCancleTraining";
    static constexpr int kSlotCount = 3;
    static constexpr int kLocked = -1;
    static constexpr int kIdle = 0;
    // Button pictures.
    enum { kButtonStart = 0, kButtonPressed = 1, kButtonStop = 2 };
    static constexpr int kTextZ = 5;
    static constexpr int kIconZ = 6;
    static constexpr int kMenuZ = 20;

    static Hero_ExpUpItem* create(int slot, int hours, int state, int cost, int exp);
    ~Hero_ExpUpItem() override;

    std::string getClassName() const override { return "Hero_ExpUpItem"; }

    // Stores the values and observes the slots' notifications.
    void setData(int slot, int hours, int state, int cost, int exp);
    void initView();
    // A new state from the server: button, countdown, ready again.
    void updateView(int state);
    // The slot button.
    void Training(engine::Ref* sender);
    // "getStartTraining" and "getCancleTraining", with a slot number.
    void onStart(engine::Ref* object);
    void onCancle(engine::Ref* object);
    // After a request that got no reply: ready again, the button back to
    // its picture before the press, the countdown left as it is.
    void restore();

    // "h:m:s" without leading zeros.
    static std::string countdownText(int seconds);

    int getSlot() const { return m_iSlot; }
    int getHours() const { return m_iHours; }
    int getState() const { return m_iState; }
    int getCost() const { return m_iCost; }
    int getExp() const { return m_iExp; }
    int getRemainingSeconds() const { return m_iRemaining; }
    bool isReady() const { return m_bReady; }
    bool isCounting() const { return m_bCounting; }
    engine::MenuItemToggle* getButton() const { return m_pButton; }
    engine::LabelTTF* getHoursLabel() const { return m_pHoursLabel; }
    engine::LabelTTF* getCountdownLabel() const { return m_pCountdownLabel; }
    engine::LabelTTF* getCostLabel() const { return m_pCostLabel; }
    engine::LabelTTF* getExpLabel() const { return m_pExpLabel; }

protected:
    Hero_ExpUpItem() = default;
    friend struct engine::Factory;
    using engine::Layer::init;
    bool init(int slot, int hours, int state, int cost, int exp);

private:
    void countDown(float dt);
    void startCountdown(int seconds);
    void stopCountdown();
    void showCountdown();
    // Button picture and enabled state for the state.
    void showState();
    static int slotOf(engine::Ref* object);

    int m_iSlot = 0;
    int m_iHours = 0;
    int m_iState = kLocked;
    int m_iCost = 0;
    int m_iExp = 0;
    int m_iHour = 0;
    int m_iMinute = 0;
    int m_iSecond = 0;
    int m_iRemaining = 0;
    bool m_bReady = true;
    bool m_bCounting = false;
    bool m_bObserving = false;
    unsigned m_iShownBeforePress = 0;
    engine::MenuItemToggle* m_pButton = nullptr;
    engine::LabelTTF* m_pHoursLabel = nullptr;
    engine::LabelTTF* m_pCountdownLabel = nullptr;
    engine::LabelTTF* m_pCostLabel = nullptr;
    engine::LabelTTF* m_pExpLabel = nullptr;
};
