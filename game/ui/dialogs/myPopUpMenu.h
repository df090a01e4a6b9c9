#pragma once

#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The one confirm box of the game: a message with OK, or OK and Cancel. OK
// calls the confirming operation of the screen that opened it, chosen by the
// kind, then closes. Swallows every touch below it while it is shown. Moved
// from scene to scene; never freed.
class myPopUpMenu : public ModalLayer {
public:
    enum {
        kKindMessage = 0,
        kKindSellEquipment = 1,  // CEquipmentInfomation::doConfirm
        kKindLeaveGame = 2,      // CMyCastle::doConfirm
        kKindRemoveGem = 3,      // CMosaicMenu::doConfirm
        kKindNewVersion = 4,
        kKindSweepToken = 5,  // StageMenu::doUseSweepToken
    };

    static myPopUpMenu* getInstance();

    std::string getClassName() const override { return "myPopUpMenu"; }

    // target: the screen of the kind's class (or null); buttons 1 or 2.
    // Shows the box on the running scene.
    void popUpMenu(void* target, int buttons, int kind);
    void setWarningString(const char* text);

    // OK and Cancel.
    void confirm(engine::Ref* sender);
    void cancle(engine::Ref* sender);
    void removeCover();

    void* getTarget() const { return m_pTarget; }
    int getButtons() const { return m_iButtons; }
    int getKind() const { return m_iKind; }
    // Parts, for the tests (null before the first popUpMenu or where a
    // picture is missing).
    engine::Layer* getContainer() const { return m_pContainer; }
    engine::Sprite* getBox() const { return m_pBox; }
    engine::Sprite* getBackdrop() const { return m_pBackdrop; }
    engine::LabelTTF* getLabel() const { return m_pLabel; }
    engine::MenuItemSprite* getOkItem() const { return m_pOkItem; }
    engine::MenuItemSprite* getCancelItem() const { return m_pCancelItem; }
    engine::Menu* getMenu() const { return m_pMenu; }

protected:
    myPopUpMenu() = default;

private:
    void buildParts();
    void layOutButtons();

    engine::Layer* m_pContainer = nullptr;
    engine::Sprite* m_pBox = nullptr;
    engine::Sprite* m_pBackdrop = nullptr;
    engine::LabelTTF* m_pLabel = nullptr;
    engine::MenuItemSprite* m_pOkItem = nullptr;
    engine::MenuItemSprite* m_pCancelItem = nullptr;
    engine::Menu* m_pMenu = nullptr;
    void* m_pTarget = nullptr;
    int m_iButtons = 1;
    int m_iKind = kKindMessage;
};
