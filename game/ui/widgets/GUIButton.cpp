/*
 * Makes a menu item from a single picture and shows its state by scale instead of by other images.
 * The factories build it through initWithFiles, the menu calls selected and unselected around a
 * press, and keepBigger runs an endless pulse until stopBigger ends it.
 */
#include "game/ui/widgets/GUIButton.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"

using namespace engine;

namespace {

constexpr float kPulseStep = 0.1f;
constexpr float kGrowTime = 0.8f;
constexpr float kShrinkTime = 0.5f;

}  // namespace

GUIButton* GUIButton::create(const char* normalFile, const char* selectedFile, const char* disabledFile, Ref* target,
                             SEL_MenuHandler selector) {
    GUIButton* button = new GUIButton();
    if (button->initWithFiles(normalFile, selectedFile, disabledFile, target, selector)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

GUIButton* GUIButton::create(const char* normalFile, const char* selectedFile, Ref* target, SEL_MenuHandler selector) {
    return create(normalFile, selectedFile, nullptr, target, selector);
}

bool GUIButton::initWithFiles(const char* normalFile, const char* selectedFile, const char* disabledFile, Ref* target,
                              SEL_MenuHandler selector) {
    Sprite* normal = normalFile ? Sprite::create(normalFile) : nullptr;
    // These go only into the texture cache; null and empty names are skipped. It happens even when
    // the normal picture turns out to be missing.
    for (const char* file : {selectedFile, disabledFile}) {
        if (file && *file) TextureCache::getInstance()->addImage(file);
    }
    if (!normal) {
        log("Assert failed: %s, line %d of %s", "initFromNormalSprite", 65, "jni/../../Classes/UI/GUIButton");
        return false;
    }
    // No selected or disabled sprite is passed on, which leaves the normal one for every state.
    return initWithNormalSprite(normal, nullptr, nullptr, target, selector);
}

void GUIButton::selected() {
    setScale(kPressedScale);
    MenuItemSprite::selected();
}

void GUIButton::unselected() {
    setScale(1.0f);
    MenuItemSprite::unselected();
}

void GUIButton::keepBigger() {
    // A second endless pulse would fight the first over the scale.
    if (m_bBigger) return;
    m_bBigger = true;
    // Read once, so the pulse doesn't drift: from 1.0 it grows to 1.1 in 0.8 seconds, then shrinks
    // to 0.9 in 0.5 seconds.
    const float scale = getScale();
    runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kGrowTime, scale + kPulseStep),
                                                     ScaleTo::create(kShrinkTime, scale - kPulseStep))));
}

void GUIButton::stopBigger() {
    m_bBigger = false;
    // Ends every action on the button, moves included, and leaves the scale where the pulse had
    // brought it. A later keepBigger pulses around that scale.
    stopAllActions();
}

void GUIButton::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addStandardDelegate(this, 0);
}

// The four touch handlers only log; none of them presses the button.
void GUIButton::ccTouchesBegan(const std::vector<Touch*>& /*touches*/) { log("GUIButton::ccTouchesBegan"); }

void GUIButton::ccTouchesMoved(const std::vector<Touch*>& /*touches*/) { log("GUIButton::ccTouchesMoved"); }

void GUIButton::ccTouchesEnded(const std::vector<Touch*>& /*touches*/) { log("GUIButton::ccTouchesEnded"); }

void GUIButton::ccTouchesCancelled(const std::vector<Touch*>& /*touches*/) { log("GUIButton::ccTouchesCancelled"); }
