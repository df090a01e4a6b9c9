#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class LabelTTF;
class Layer;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

class Hero_ExpUpView;

// The speed-up confirmation of the timed-experience tab: what the speed-up
// costs in ingots and how much time it saves, counting down once a second.
// Confirm asks the view to speed up, cancel only closes. Swallows every touch
// below it while it is shown. Moved from scene to scene; never freed.
class Hero_AcceleratePopUpMenu : public ModalLayer {
public:
    static constexpr int kCoverZ = 320;
    static constexpr int kLabelZ = 360;
    static constexpr int kBoxZ = 120;
    static constexpr int kMenuZ = 121;

    static Hero_AcceleratePopUpMenu* getInstance();

    std::string getClassName() const override { return "Hero_AcceleratePopUpMenu"; }

    // Opens on the running scene for the view; mode is kept only.
    void popUpMenu(Hero_ExpUpView* view, int cost, int mode, int seconds);
    void setWarningString(const char* text);
    void confirm(engine::Ref* sender);
    void cancle(engine::Ref* sender);
    // Stops the countdown and takes the pop-up off its scene.
    void removeCover();
    void onExit() override;

    // Ingots for that many seconds left.
    static int costOf(int seconds);

    Hero_ExpUpView* getView() const { return m_view.get(); }
    int getCost() const { return m_iCost; }
    int getMode() const { return m_iMode; }
    int getSeconds() const { return m_iSeconds; }
    engine::LabelTTF* getCostLabel() const { return m_pCostLabel; }
    engine::LabelTTF* getTimeLabel() const { return m_pTimeLabel; }
    engine::LabelTTF* getMessageLabel() const { return m_pMessage; }
    engine::MenuItemImage* getConfirmItem() const { return m_pConfirm; }
    engine::MenuItemImage* getCancelItem() const { return m_pCancel; }

protected:
    Hero_AcceleratePopUpMenu() = default;

private:
    void build();
    void countDown(float dt);
    void showValues();

    engine::Layer* m_pCover = nullptr;
    engine::Sprite* m_pBox = nullptr;
    engine::LabelTTF* m_pMessage = nullptr;
    engine::LabelTTF* m_pCostCaption = nullptr;
    engine::LabelTTF* m_pTimeCaption = nullptr;
    engine::LabelTTF* m_pCostLabel = nullptr;
    engine::LabelTTF* m_pTimeLabel = nullptr;
    engine::MenuItemImage* m_pConfirm = nullptr;
    engine::MenuItemImage* m_pCancel = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::Sprite* m_pBackdrop = nullptr;
    // Held while the pop-up is open, so that a confirm never reaches a view
    // that is gone.
    engine::RefPtr<Hero_ExpUpView> m_view;
    int m_iCost = 0;
    int m_iMode = 0;
    int m_iSeconds = 0;
    int m_iHour = 0;
    int m_iMinute = 0;
    int m_iSecond = 0;
};
