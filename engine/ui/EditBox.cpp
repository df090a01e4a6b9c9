/*
 * A one-field text input made of a background and two labels, one for the text and one for the
 * placeholder, of which one is visible at a time. A touch that begins and ends inside the box
 * attaches it to the input method, whose text then arrives through insertText() and
 * deleteBackward(). These change m_text, refresh the labels and then tell the delegate. m_text
 * holds the real content; masking for passwords happens only on the way to the label. Touch
 * registration and input both end when the box leaves the running tree.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

TouchDispatcher* touchDispatcher() { return Director::getInstance()->getTouchDispatcher(); }

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    EditBox* box = new EditBox();
    if (!box->initWithSizeAndBackgroundSprite(size, background)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

EditBox::~EditBox() = default;

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!Node::init()) return false;
    // addChild() would merely log and refuse such a sprite, leaving m_background pointing at a
    // child of another node.
    if (background && background->getParent()) {
        log("EditBox: the background already has a parent");
        return false;
    }
    m_background = background ? background : Scale9Sprite::create();
    m_textLabel = LabelTTF::create("", m_fontName, m_fontSize);
    m_placeholderLabel = LabelTTF::create("", m_fontName, m_fontSize);
    if (!m_background || !m_textLabel || !m_placeholderLabel) return false;

    setAnchorPoint(Point(0.5f, 0.5f));
    m_background->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(m_background, 0);
    for (LabelTTF* label : {m_textLabel, m_placeholderLabel}) {
        // Anchored at the left middle, so text grows to the right from the padding that
        // layoutLabels() applies.
        label->setAnchorPoint(Point(0.0f, 0.5f));
        addChild(label, 1);
    }
    m_textLabel->setColor(m_fontColor);
    m_placeholderLabel->setColor(m_placeholderColor);
    // Comes after the children are created, because the override sizes the background and places
    // the labels along with the box.
    setContentSize(size);
    refreshLabels();
    return true;
}

std::string EditBox::describeExtra() const {
    if (isShowingPlaceHolder()) return "placeholder=\"" + m_placeholder + "\"";
    return "text=\"" + getDisplayedText() + "\"";
}

void EditBox::onEnter() {
    Node::onEnter();
    // The flag keeps the box to one registration and tells setTouchPriority() whether there is an
    // entry to update.
    if (!m_touchRegistered) {
        touchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
        m_touchRegistered = true;
    }
}

void EditBox::onExit() {
    // Input ends first, while the box is still running and registered.
    detachWithIME();
    if (m_touchRegistered) {
        touchDispatcher()->removeDelegate(this);
        m_touchRegistered = false;
    }
    Node::onExit();
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (m_background) {
        m_background->setContentSize(size);
        m_background->setPosition(size.width / 2.0f, size.height / 2.0f);
    }
    layoutLabels();
}

void EditBox::setText(const std::string& text) {
    // Replaces the text without applying m_maxLength and without calling the delegate; both belong
    // to typed input.
    m_text = text;
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& placeholder) {
    m_placeholder = placeholder;
    refreshLabels();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
    setPlaceholderFont(fontName, fontSize);
}

void EditBox::setFontName(const std::string& fontName) {
    m_fontName = fontName;
    if (m_textLabel) m_textLabel->setFontName(fontName);
}

void EditBox::setFontSize(float fontSize) {
    m_fontSize = fontSize;
    if (m_textLabel) m_textLabel->setFontSize(fontSize);
}

void EditBox::setFontColor(const Color3B& color) {
    m_fontColor = color;
    if (m_textLabel) m_textLabel->setColor(color);
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    if (!m_placeholderLabel) return;
    m_placeholderLabel->setFontName(fontName);
    m_placeholderLabel->setFontSize(fontSize);
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    m_placeholderColor = color;
    if (m_placeholderLabel) m_placeholderLabel->setColor(color);
}

std::string EditBox::getDisplayedText() const {
    // The placeholder is returned unmasked even for a password box.
    if (m_text.empty()) return m_placeholder;
    return isPassword() ? utf8::maskChars(m_text) : m_text;
}

void EditBox::setInputFlag(InputFlag flag) {
    m_inputFlag = flag;
    refreshLabels();
}

void EditBox::setTouchPriority(int priority) {
    m_touchPriority = priority;
    if (m_touchRegistered) touchDispatcher()->setPriority(priority, this);
}

void EditBox::setEnabled(bool enabled) {
    m_enabled = enabled;
    // Disabling also ends editing in progress; canAttachWithIME() then refuses until the box is
    // enabled again.
    if (!enabled) detachWithIME();
}

bool EditBox::ccTouchBegan(Touch* touch) {
    // Visibility is tested here because touches come from the dispatcher, not through visit(),
    // which skips hidden nodes.
    return m_enabled && isRunning() && isShownOnScreen() && containsTouch(touch);
}

void EditBox::ccTouchEnded(Touch* touch) {
    // Checked again at the end, so sliding the finger off the box before lifting it cancels the
    // tap.
    if (m_enabled && containsTouch(touch)) attachWithIME();
}

bool EditBox::canAttachWithIME() { return m_enabled; }

void EditBox::didAttachWithIME() {
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::didDetachWithIME() {
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& text) {
    // Holds a reference for the whole call, since a delegate may remove the box and further
    // members are used afterwards.
    RefPtr<EditBox> self(this);
    if (m_inputMode == InputMode::Any) {
        if (appendText(text) && m_delegate) m_delegate->editBoxTextChanged(this, m_text);
        return;
    }
    const size_t lineBreak = text.find_first_of("\r\n");
    // Outside InputMode::Any a line break means return. "ab\ncd" appends "ab", reports the change,
    // then detaches and calls editBoxReturn(); "cd" is dropped. A lone "\n" appends nothing and
    // goes straight to the return. Without a break, npos makes substr take the whole text.
    if (appendText(text.substr(0, lineBreak)) && m_delegate) m_delegate->editBoxTextChanged(this, m_text);
    if (lineBreak == std::string::npos) return;
    detachWithIME();
    if (m_delegate) m_delegate->editBoxReturn(this);
}

void EditBox::deleteBackward() {
    if (m_text.empty()) return;
    // Removes a whole UTF-8 character, not a byte, so the text stays valid.
    m_text = utf8::dropLastChar(m_text);
    refreshLabels();
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

bool EditBox::containsTouch(const Touch* touch) const {
    const Size& size = getContentSize();
    // The touch is converted into the box's own space, so the plain rectangle test also holds for
    // a moved, scaled or rotated box.
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool EditBox::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Returns true only if the text grew, which is what insertText() uses to decide on the change
// callback.
bool EditBox::appendText(const std::string& text) {
    if (text.empty()) return false;
    std::string added = text;
    if (m_maxLength > 0) {
        const size_t count = utf8::countChars(m_text);
        const size_t limit = static_cast<size_t>(m_maxLength);
        // setText() can leave more characters than the limit, so this test also keeps the unsigned
        // subtraction below from wrapping. With a limit of 5 and "abc" present, inserting "defg"
        // adds the first 2 characters and gives "abcde".
        if (count >= limit) return false;
        added = utf8::firstChars(text, limit - count);
    }
    if (added.empty()) return false;
    m_text += added;
    refreshLabels();
    return true;
}

void EditBox::refreshLabels() {
    if (!m_textLabel || !m_placeholderLabel) return;
    // The empty case is split off because getDisplayedText() would return the placeholder, which
    // has its own label.
    m_textLabel->setString(m_text.empty() ? std::string() : getDisplayedText());
    m_textLabel->setVisible(!m_text.empty());
    m_placeholderLabel->setString(m_placeholder);
    m_placeholderLabel->setVisible(m_text.empty());
}

void EditBox::layoutLabels() {
    const Point at(kTextPadding, getContentSize().height / 2.0f);
    // The labels do not exist until initialisation has created them, so each is tested before use.
    if (m_textLabel) m_textLabel->setPosition(at);
    if (m_placeholderLabel) m_placeholderLabel->setPosition(at);
}

}  // namespace engine
