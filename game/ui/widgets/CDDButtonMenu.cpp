/*
 * Builds a menu item and keeps its normal picture pulsing through a chain of short actions, each
 * of which ends by starting the next.
 */
#include "game/ui/widgets/CDDButtonMenu.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"

using namespace engine;

namespace {

constexpr float kBigScale = 1.2f;
constexpr float kPulseTime = 0.5f;

// Next direction for every pulsing button.
bool s_bGrow = true;

}  // namespace

CDDButtonMenu* CDDButtonMenu::Create(const char* normalFile, const char* selectedFile, Ref* target,
                                     SEL_MenuHandler selector) {
    CDDButtonMenu* button = new CDDButtonMenu();
    if (!button->initWithNormalImage(normalFile ? normalFile : "", selectedFile ? selectedFile : "", "", target,
                                     selector)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    if (Node* image = button->getNormalImage()) {
        const Size size = button->getContentSize();
        // Scaling works around the anchor, so the picture is anchored and placed at its middle to
        // grow evenly on all sides.
        image->setAnchorPoint(Point(0.5f, 0.5f));
        image->setPosition(Point(size.width / 2, size.height / 2));
        button->pulse();
    }
    return button;
}

void CDDButtonMenu::pulse() {
    Node* image = getNormalImage();
    if (!image) return;
    const float scale = s_bGrow ? kBigScale : 1.0f;
    // Flipped on every call by any button: of two buttons made in a row, the first may head for
    // 1.2 and the second for 1.0.
    s_bGrow = !s_bGrow;
    image->runAction(Sequence::create(ScaleTo::create(kPulseTime, scale),
                                      CallFunc::create(this, callfunc_selector(CDDButtonMenu::pulse))));
}
