#pragma once

#include <vector>

#include "engine/director/StandardTouchDelegate.h"
#include "engine/nodes/MenuItemSprite.h"

// Menu button drawn from its normal picture only: it grows to 1.1 while
// pressed and can pulse for attention.
class GUIButton : public engine::MenuItemSprite, public engine::StandardTouchDelegate {
public:
    static constexpr float kPressedScale = 1.1f;

    // Null when the normal picture is missing. The selected and disabled
    // pictures are loaded but never shown.
    static GUIButton* create(const char* normalFile, const char* selectedFile, const char* disabledFile,
                             engine::Ref* target, engine::SEL_MenuHandler selector);
    static GUIButton* create(const char* normalFile, const char* selectedFile, engine::Ref* target,
                             engine::SEL_MenuHandler selector);

    bool initWithFiles(const char* normalFile, const char* selectedFile, const char* disabledFile, engine::Ref* target,
                       engine::SEL_MenuHandler selector);

    std::string getClassName() const override { return "GUIButton"; }

    void selected() override;
    void unselected() override;

    // Pulses for ever around the scale it has now; a second call while it
    // pulses does nothing.
    void keepBigger();
    void stopBigger();
    bool isBigger() const { return m_bBigger; }

    // Only used when registered as a standard delegate (priority 0); the menu
    // holding the button handles the real taps.
    void registerWithTouchDispatcher();
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesCancelled(const std::vector<engine::Touch*>& touches) override;

protected:
    GUIButton() = default;

private:
    bool m_bBigger = false;
};
