#pragma once

#include "engine/base/Create.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class DDWarningProp;

// Modal message box with an OK button (and an optional Cancel button). It
// swallows every touch below it while it is shown (targeted at -128); its own
// buttons still work.
// The node it is added to owns it; OK and Cancel remove it.
class DDWarningMenu : public ModalLayer {
public:
    // What OK does besides telling the listener and closing.
    enum {
        kModePlain = 0,
        kModeLogInAgain = 1,  // fresh server number, login, castle hub
        kModeTitle = 2,       // title screen
    };

    static DDWarningMenu* create();
    // A new dialog with the text, added to parent at (0, 0); null when
    // there is no parent or it cannot be made.
    static DDWarningMenu* showOn(engine::Node* parent, const char* text, int zOrder,
                                 int tag = engine::Node::kInvalidTag);
    ~DDWarningMenu() override;

    bool init() override;
    std::string getClassName() const override { return "DDWarningMenu"; }

    void setWarnString(const char* text);
    // Not owned; hears action(1) for OK and action(2) for Cancel.
    void setTarger(DDWarningProp* listener);
    // true: adds a Cancel button beside OK.
    void setBackupButton(bool backup);
    // true: no backdrop; fades out and removes itself after 2 s.
    void setAutoRemove(bool autoRemove);
    void setMode(int mode) { m_iMode = mode; }
    int getMode() const { return m_iMode; }

    // OK and Cancel.
    void transToLoginMenu(engine::Ref* sender);
    void transToButtonTow(engine::Ref* sender);

    // Parts, for the owner and the tests (null where a picture is missing).
    engine::Layer* getCoverLayer() const { return m_pCoverLayer; }
    engine::Sprite* getBox() const { return m_pBox; }
    engine::LabelTTF* getLabel() const { return m_pLabel; }
    engine::Sprite* getBackdrop() const { return m_pBackdrop; }
    engine::Menu* getOkMenu() const { return m_pOkMenu; }
    engine::Menu* getCancelMenu() const { return m_pCancelMenu; }
    engine::MenuItemSprite* getOkItem() const { return m_pOkItem; }
    engine::MenuItemSprite* getCancelItem() const { return m_pCancelItem; }

protected:
    friend struct engine::Factory;
    DDWarningMenu() = default;

private:
    // End of the toast.
    void removeWarning();

    DDWarningProp* m_pListener = nullptr;
    engine::Sprite* m_pBox = nullptr;
    engine::LabelTTF* m_pLabel = nullptr;
    engine::Menu* m_pOkMenu = nullptr;
    engine::Menu* m_pCancelMenu = nullptr;
    engine::Layer* m_pCoverLayer = nullptr;
    engine::Sprite* m_pBackdrop = nullptr;
    engine::MenuItemSprite* m_pOkItem = nullptr;
    engine::MenuItemSprite* m_pCancelItem = nullptr;
    int m_iMode = kModePlain;
};
