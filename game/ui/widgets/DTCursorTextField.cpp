/*
 * Adds a cursor, tap handling, a length limit and starred text to the engine's text field. The
 * field is its own text delegate and touch delegate: taps attach or detach the keyboard, and those
 * events show or hide the cursor. Each text change goes through the base class first, then the
 * cursor is moved to the new end.
 */
#include "game/ui/widgets/DTCursorTextField.h"

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

constexpr int kTouchPriority = -128;
constexpr int kCursorWidth = 4;
constexpr float kBlinkTime = 0.25f;

}  // namespace

DTCursorTextField* DTCursorTextField::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                               float fontSize) {
    DTCursorTextField* field = new DTCursorTextField();
    // The cursor comes second because its height is taken from the font size set here.
    if (!field->initWithPlaceHolder(placeholder ? placeholder : "", Size(), TextHAlignment::LEFT,
                                    fontName ? fontName : "", fontSize) ||
        !field->initCursor()) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool DTCursorTextField::initCursor() {
    setDelegate(this);
    // A plain bar: 4 pixels wide, as high as the font.
    const int height = static_cast<int>(getFontSize() + 0.5f);
    // Font size 23.6 gives 24 pixels; a size that rounds to zero still gives a bar 1 pixel high.
    Texture2D* bar = Texture2D::create("DTCursorTextField.cursor", kCursorWidth, height > 0 ? height : 1);
    m_pCursorSprite = bar ? Sprite::createWithTexture(bar) : nullptr;
    if (!m_pCursorSprite) return false;
    // The negative anchor lifts the bar by 0.4 of its height: 8 units for a height of 20.
    m_pCursorSprite->setAnchorPoint(Point(0.0f, -0.4f));
    m_pCursorSprite->setVisible(false);
    addChild(m_pCursorSprite);
    placeCursor();
    return true;
}

void DTCursorTextField::onEnter() {
    TextFieldTTF::onEnter();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void DTCursorTextField::onExit() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // Leaving the scene also closes the keyboard, so it doesn't stay attached to a field that is
    // off screen.
    closeIME();
    TextFieldTTF::onExit();
}

bool DTCursorTextField::ccTouchBegan(Touch* touch) {
    m_beginPos = touch->getLocation();
    // Claims touches outside the field too, since a tap elsewhere has to reach ccTouchEnded to
    // close the keyboard.
    return true;
}

void DTCursorTextField::ccTouchEnded(Touch* touch) {
    const Point end = touch->getLocation();
    // A move of exactly 20 still counts as a tap.
    if (end.distance(m_beginPos) > kTapSlop) return;
    if (isInTextField(touch)) {
        openIME();
    } else {
        closeIME();
    }
}

bool DTCursorTextField::isInTextField(Touch* touch) const {
    const Point local = convertTouchToNodeSpace(touch);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

void DTCursorTextField::openIME() { attachWithIME(); }

void DTCursorTextField::closeIME() {
    if (isAttachedWithIME()) detachWithIME();
}

void DTCursorTextField::setIsPsw(bool psw) {
    // Set before the text is given again, because textForDisplay reads it.
    m_bPsw = psw;
    // Shows the text again in the new look.
    TextFieldTTF::setString(getString());
    placeCursor();
}

std::string DTCursorTextField::textForDisplay() const {
    // Counted in bytes: a character of three UTF-8 bytes shows three stars.
    if (m_bPsw) return std::string(getString().size(), '*');
    return TextFieldTTF::textForDisplay();
}

void DTCursorTextField::insertText(const std::string& text) {
    TextFieldTTF::insertText(text);
    placeCursor();
}

void DTCursorTextField::deleteBackward() {
    TextFieldTTF::deleteBackward();
    placeCursor();
}

// True refuses the whole piece. With limit 30 and 28 bytes held, 2 more bytes pass and 3 are
// refused. A line break is not measured, and a negative limit counts as 0 so that the cast can't
// turn it into a huge number.
bool DTCursorTextField::onTextFieldInsertText(TextFieldTTF* /*sender*/, const std::string& text) {
    if (text == "\n") return false;
    // Refused when the text would go over the limit.
    return getString().size() + text.size() > static_cast<size_t>(m_limitNum > 0 ? m_limitNum : 0);
}

void DTCursorTextField::didAttachWithIME() {
    if (!m_pCursorSprite) return;
    m_pCursorSprite->setVisible(true);
    // A blink cut short may have left the bar partly faded, so it starts again from full opacity.
    m_pCursorSprite->setOpacity(255);
    m_pCursorSprite->stopAllActions();
    m_pCursorSprite->runAction(
        RepeatForever::create(Sequence::create(FadeOut::create(kBlinkTime), FadeIn::create(kBlinkTime))));
}

void DTCursorTextField::didDetachWithIME() {
    if (!m_pCursorSprite) return;
    m_pCursorSprite->stopAllActions();
    m_pCursorSprite->setVisible(false);
}

void DTCursorTextField::placeCursor() {
    if (!m_pCursorSprite) return;
    // While the placeholder shows there is no typed text, so the cursor stands at the left edge.
    const float x = isShowingPlaceHolder() ? 0.0f : getContentSize().width;
    m_pCursorSprite->setPosition(Point(x, 0.0f));
}
